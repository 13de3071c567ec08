#include "stock/lot_lines.h"

#include "card/entry_rules.h"
#include "common/formats.h"
#include "common/text.h"

#include <QHash>

#include <cmath>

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

qint64 stockOf(const TSchedaProdotto& card)
{
    const std::optional<double> stock = readNumber(card.field(Field::Giacenza));
    if (!stock || !std::isfinite(*stock) || std::fabs(*stock) > 1e15)
        return 0;
    return std::llround(*stock);
}

Lot lotOf(const CardAt& lot)
{
    return {.index = lot.index,
            .expiry = readDate(lot.card.field(Field::DataSca)).value_or(QDate()),
            .stock = stockOf(lot.card)};
}

QList<CardAt> inFefoOrder(const QList<CardAt>& lots)
{
    QList<Lot> plain;
    QHash<int, qsizetype> position;
    for (qsizetype i = 0; i < lots.size(); ++i) {
        plain.append(lotOf(lots[i]));
        position.insert(lots[i].index, i);
    }
    QList<CardAt> ordered;
    for (const Lot& lot : fefoOrder(plain))
        ordered.append(lots[position.value(lot.index)]);
    return ordered;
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
    const QString count = lots.size() == 1 ? QStringLiteral("1 lotto")
                                           : QStringLiteral("%1 lotti").arg(lots.size());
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

// "2 dal lotto in scadenza il ..., 1 dal lotto del ...": each line's quantity and lot.
QString takenFrom(const QList<Movement>& written)
{
    QStringList parts;
    for (const Movement& line : written) {
        parts.append(QStringLiteral("%1 dal %2")
                         .arg(std::llabs(line.quantity))
                         .arg(lotText(line, parts.isEmpty())));
    }
    return parts.join(QStringLiteral(", "));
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
        return QStringLiteral("Venduti %1: %2.").arg(pieces, takenFrom(written));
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
        return QStringLiteral("Annullato l'ultimo movimento: %1 %2 %3.")
            .arg(pieces,
                 first.quantity > 0 ? (one ? QStringLiteral("tornato nel")
                                           : QStringLiteral("tornati nel"))
                                    : (one ? QStringLiteral("tolto dal")
                                           : QStringLiteral("tolti dal")),
                 lotText(first, true));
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
