#include "stock/lot_lines.h"

#include "card/entry_rules.h"
#include "common/formats.h"
#include "common/text.h"
#include "stock/stock_actions.h"

LotState lotState(const QString& expiry, QDate today)
{
    const std::optional<QDate> date = readDate(expiry);
    if (!date)
        return LotState::Valid;
    if (*date < today)
        return LotState::Expired;
    return today.daysTo(*date) <= kExpiringDays ? LotState::Expiring : LotState::Valid;
}

QString lotStateText(LotState state)
{
    switch (state) {
    case LotState::Expired:
        return QStringLiteral("scaduto");
    case LotState::Expiring:
        return QStringLiteral("in scadenza");
    case LotState::Valid:
        break;
    }
    return {};
}

QString piecesText(qint64 pieces)
{
    return pieces == 1 ? QStringLiteral("1 pezzo") : QStringLiteral("%1 pezzi").arg(pieces);
}

QString lotsTotalText(const QList<CardAt>& lots)
{
    qint64 pieces = 0;
    for (const CardAt& lot : lots)
        pieces += std::max<qint64>(0, stockOf(lot.card));
    const QString count =
        lots.size() == 1 ? QStringLiteral("1 lotto") : QStringLiteral("%1 lotti").arg(lots.size());
    return QStringLiteral("Totale: %1 in %2").arg(piecesText(pieces), count);
}

namespace {

// "lotto in scadenza il 05/01/2027" the first time, "lotto del 12/01/2027" after it.
QString lotText(const Movement& line, bool first)
{
    const QString expiry = trimText(line.expiry);
    if (expiry.isEmpty())
        return QStringLiteral("lotto senza scadenza");
    return (first ? QStringLiteral("lotto in scadenza il %1") : QStringLiteral("lotto del %1"))
        .arg(expiry);
}

// "2 dal lotto in scadenza il ..., 1 dal lotto del ...": each line's quantity and lot, with
// `preposition` ("dal", "nel") before the lot.
QString perLot(const QList<Movement>& written, const QString& preposition)
{
    QStringList parts;
    for (const Movement& line : written) {
        parts.append(QStringLiteral("%1 %2 %3")
                         .arg(std::llabs(line.quantity))
                         .arg(preposition, lotText(line, parts.isEmpty())));
    }
    return parts.join(QStringLiteral(", "));
}

// The reverse of a step: the units back in (or out again), lot by lot when there are several.
QString undoneText(const QList<Movement>& written, qint64 total)
{
    const bool back = written.first().quantity > 0;
    const bool one = total == 1;
    const QString moved = back ? (one ? QStringLiteral("tornato") : QStringLiteral("tornati"))
                               : (one ? QStringLiteral("tolto") : QStringLiteral("tolti"));
    const QString preposition = back ? QStringLiteral("nel") : QStringLiteral("dal");
    if (written.size() == 1) {
        return QStringLiteral("Annullato l'ultimo movimento: %1 %2 %3 %4.")
            .arg(piecesText(total), moved, preposition, lotText(written.first(), true));
    }
    return QStringLiteral("Annullato l'ultimo movimento (%1 %2): %3.")
        .arg(piecesText(total), moved, perLot(written, preposition));
}

QString discardReason(MovementReason reason)
{
    switch (reason) {
    case MovementReason::ScartoScaduto:
        return QStringLiteral("scaduto");
    case MovementReason::ScartoDanneggiato:
        return QStringLiteral("danneggiato");
    default:
        return QStringLiteral("altro");
    }
}

} // namespace

QString outcomeText(const QList<Movement>& written)
{
    if (written.isEmpty())
        return {};
    qint64 total = 0;
    for (const Movement& line : written)
        total += std::llabs(line.quantity);
    const Movement& first = written.first();
    const bool one = total == 1;
    const QString pieces = piecesText(total);
    switch (first.reason) {
    case MovementReason::Vendita:
        if (written.size() == 1) {
            return QStringLiteral("%1 %2 dal %3.")
                .arg(one ? QStringLiteral("Venduto") : QStringLiteral("Venduti"), pieces,
                     lotText(first, true));
        }
        return QStringLiteral("Venduti %1: %2.")
            .arg(pieces, perLot(written, QStringLiteral("dal")));
    case MovementReason::Carico:
        return QStringLiteral("%1 %2 nel %3 (giacenza del lotto: %4).")
            .arg(one ? QStringLiteral("Caricato") : QStringLiteral("Caricati"), pieces,
                 lotText(first, true))
            .arg(first.stockAfter);
    case MovementReason::ScartoScaduto:
    case MovementReason::ScartoDanneggiato:
    case MovementReason::ScartoAltro:
        return QStringLiteral("%1 %2 dal %3 (%4).")
            .arg(one ? QStringLiteral("Scartato") : QStringLiteral("Scartati"), pieces,
                 lotText(first, true), discardReason(first.reason));
    case MovementReason::Annullamento:
        return undoneText(written, total);
    default:
        return QStringLiteral("Giacenza aggiornata: %1 nel %2.").arg(pieces, lotText(first, true));
    }
}

QString optionalMoneyRule(const QString& text)
{
    return trimText(text).isEmpty() ? QString() : moneyRule(text);
}

QString optionalQuantityRule(const QString& text)
{
    return trimText(text).isEmpty() ? QString() : quantityRule(text);
}
