#include "stock/stock_actions.h"

#include "archive/archive.h"
#include "card/entry_rules.h"
#include "common/clock.h"
#include "common/formats.h"
#include "common/text.h"
#include "stock/movement_log.h"
#include "stock/stock_texts.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

QDate expiryOf(const TSchedaProdotto& card)
{
    return dayMonthYearDate(card.field(Field::DataSca)).value_or(QDate());
}

Lot lotOf(const CardAt& at)
{
    return {at.index, expiryOf(at.card), stockOf(at.card)};
}

QList<Lot> lotsOf(const QList<CardAt>& cards)
{
    QList<Lot> lots;
    for (const CardAt& at : cards)
        lots.append(lotOf(at));
    return lots;
}

} // namespace

QList<CardAt> inFefoOrder(const QList<CardAt>& cards)
{
    QList<CardAt> ordered;
    for (const Lot& lot : fefoOrder(lotsOf(cards))) {
        for (const CardAt& at : cards) {
            if (at.index == lot.index)
                ordered.append(at);
        }
    }
    return ordered;
}

namespace {

// The product's lots as they are under the batch's lock: the cards found before it that still
// carry the code, and any card with it added since (by another copy).
QList<CardAt> lotsUnderLock(const LockedArchive& locked, const QString& code,
                            const QList<CardAt>& found, int countBefore)
{
    const QString wanted = trimText(code);
    QList<CardAt> lots;
    const int count = locked.CardCount();
    for (const CardAt& at : found) {
        if (at.index >= count)
            continue;
        TSchedaProdotto card = locked.ReadCard(at.index);
        if (trimText(card.field(Field::Codice)) == wanted)
            lots.append({at.index, card});
    }
    for (int index = countBefore; index < count; ++index) {
        const bool known = std::any_of(lots.cbegin(), lots.cend(),
                                       [index](const CardAt& at) { return at.index == index; });
        if (known)
            continue;
        TSchedaProdotto card = locked.ReadCard(index);
        if (trimText(card.field(Field::Codice)) == wanted)
            lots.append({index, card});
    }
    return lots;
}

// What the search before the lock found: the lots and the archive's size then.
struct Found
{
    QList<CardAt> lots;
    int count = 0;
};

Found searchLots(const QString& code, const QString& archive)
{
    Found found;
    {
        Archive opened = Archive::OpenArchive(archive);
        found.count = opened.CardCount();
        opened.CloseArchive();
    }
    // Cards added after the count are looked at again under the lock.
    found.lots = findLots(code, archive);
    return found;
}

Movement movementFor(const TSchedaProdotto& card, int record, MovementReason reason,
                     qint64 quantity, const QDateTime& at)
{
    Movement m;
    m.at = at;
    m.workstation = workstationName();
    m.record = record;
    m.code = trimText(card.field(Field::Codice));
    m.name = trimText(card.field(Field::Nome));
    m.reason = reason;
    m.quantity = quantity;
    m.stockAfter = stockOf(card);
    m.cost = card.field(Field::Costo);
    m.price = card.field(Field::Prezzo);
    m.expiry = card.field(Field::DataSca);
    return m;
}

QDateTime nowToTheSecond()
{
    QDateTime at = now();
    at.setTime(QTime(at.time().hour(), at.time().minute(), at.time().second()));
    return at;
}

void setStock(TSchedaProdotto& card, qint64 stock)
{
    card.setField(Field::Giacenza, QString::number(stock));
}

StockOutcome refused(const QString& text)
{
    StockOutcome outcome;
    outcome.refusal = text;
    return outcome;
}

// Runs one step: `plan` fills the batch and the outcome under the lock; an outcome with a
// refusal writes nothing. The lots after the step are read back for the outcome.
template <typename Plan>
StockOutcome runStep(const QString& archive, const QString& code, Plan&& plan)
{
    StockOutcome outcome;
    Archive opened = Archive::OpenArchive(archive);
    opened.WriteBatch([&](const LockedArchive& locked) {
        ArchiveBatch batch;
        plan(locked, batch, outcome);
        if (!outcome.refusal.isEmpty())
            return ArchiveBatch();
        return batch;
    });
    opened.CloseArchive();
    outcome.done = outcome.refusal.isEmpty();
    if (!code.isEmpty())
        outcome.lots = inFefoOrder(findLots(code, archive));
    return outcome;
}

} // namespace

qint64 stockOf(const TSchedaProdotto& card)
{
    return quantityRule(card.field(Field::Giacenza)).toLongLong();
}

QString movementsPathFor(const QString& archive)
{
    return QFileInfo(archive).dir().filePath(kMovementsFileName);
}

Movement movementOn(const TSchedaProdotto& card, int record, MovementReason reason, qint64 quantity)
{
    return movementFor(card, record, reason, quantity, nowToTheSecond());
}

void addMovementLines(ArchiveBatch& batch, const QString& journal, const QList<Movement>& movements)
{
    if (movements.isEmpty())
        return;
    batch.appendPath = journal;
    // A step that failed after creating the file may have left it empty.
    if (QFileInfo(journal).size() == 0)
        batch.appendBytes += movementsFileStart();
    for (const Movement& m : movements)
        batch.appendBytes += encodeMovement(m);
}

StockOutcome receiveGoods(const Receipt& receipt, const QString& archive)
{
    if (receipt.quantity <= 0)
        return refused(kMsgQuantitaNonValida);
    if (!receipt.expiry.isValid())
        return refused(kMsgScadenzaNonValida);
    const Found found = searchLots(receipt.code, archive);
    if (found.lots.isEmpty())
        return refused(kMsgCodiceSconosciuto.arg(trimText(receipt.code)));
    const QString journal = movementsPathFor(archive);
    return runStep(
        archive, receipt.code,
        [&](const LockedArchive& locked, ArchiveBatch& batch, StockOutcome& outcome) {
            const QList<CardAt> lots = lotsUnderLock(locked, receipt.code, found.lots, found.count);
            if (lots.isEmpty()) {
                outcome.refusal = kMsgCodiceSconosciuto.arg(trimText(receipt.code));
                return;
            }
            const QList<Lot> plainLots = lotsOf(lots);
            const ReceiptPlan plan = planReceipt(plainLots, receipt.expiry);
            if (plan.earlierThanShelf) {
                QDate shelf;
                for (const Lot& lot : fefoOrder(plainLots)) {
                    if (lot.stock > 0 && lot.expiry.isValid() && lot.expiry > receipt.expiry) {
                        shelf = lot.expiry;
                        break;
                    }
                }
                outcome.warnings.append(
                    kMsgLottoPiuVecchio.arg(dateText(receipt.expiry), dateText(shelf)));
            }
            TSchedaProdotto card;
            int record = 0;
            if (plan.index >= 0) {
                const auto it = std::find_if(lots.cbegin(), lots.cend(), [&](const CardAt& at) {
                    return at.index == plan.index;
                });
                card = it->card;
                setStock(card, stockOf(card) + receipt.quantity);
                record = plan.index + 1;
            } else {
                // A new lot: a copy of the newest lot's card.
                const auto newest = std::max_element(
                    lots.cbegin(), lots.cend(),
                    [](const CardAt& a, const CardAt& b) { return a.index < b.index; });
                card = newest->card;
                card.setField(Field::DataSca, dateText(receipt.expiry));
                setStock(card, receipt.quantity);
                if (!receipt.document.isEmpty())
                    card.setField(Field::Documento, receipt.document);
                record = locked.CardCount() + 1;
            }
            if (!receipt.cost.isEmpty())
                card.setField(Field::Costo, moneyRule(receipt.cost));
            if (!receipt.price.isEmpty())
                card.setField(Field::Prezzo, moneyRule(receipt.price));
            if (plan.index >= 0)
                batch.rewrites.push_back({plan.index, card});
            else
                batch.appends.push_back(card);
            Movement m = movementFor(card, record, MovementReason::Carico, receipt.quantity,
                                     nowToTheSecond());
            QStringList note;
            if (!receipt.document.isEmpty())
                note << receipt.document;
            if (!receipt.batch.isEmpty())
                note << kNotaLotto.arg(receipt.batch);
            m.note = note.join(QStringLiteral(", "));
            outcome.written.append(m);
            addMovementLines(batch, journal, outcome.written);
        });
}

StockOutcome sellGoods(const QString& code, qint64 quantity, bool useExpired,
                       const QString& archive)
{
    if (quantity <= 0)
        return refused(kMsgQuantitaNonValida);
    const Found found = searchLots(code, archive);
    if (found.lots.isEmpty())
        return refused(kMsgCodiceSconosciuto.arg(trimText(code)));
    const QString journal = movementsPathFor(archive);
    return runStep(
        archive, code,
        [&](const LockedArchive& locked, ArchiveBatch& batch, StockOutcome& outcome) {
            const QList<CardAt> lots = lotsUnderLock(locked, code, found.lots, found.count);
            const SalePlan plan = planSale(lotsOf(lots), quantity, today(), useExpired);
            if (!plan.refusal.isEmpty()) {
                outcome.refusal = plan.refusal;
                return;
            }
            const QDateTime at = nowToTheSecond();
            for (const SalePlan::Take& take : plan.takes) {
                const auto it = std::find_if(lots.cbegin(), lots.cend(), [&](const CardAt& c) {
                    return c.index == take.index;
                });
                TSchedaProdotto card = it->card;
                setStock(card, stockOf(card) - take.quantity);
                batch.rewrites.push_back({take.index, card});
                outcome.written.append(
                    movementFor(card, take.index + 1, MovementReason::Vendita, -take.quantity, at));
            }
            for (int skipped : plan.skippedExpired) {
                const auto it = std::find_if(lots.cbegin(), lots.cend(),
                                             [&](const CardAt& c) { return c.index == skipped; });
                outcome.warnings.append(
                    QStringLiteral("Il lotto scaduto il %1 (%2 pezzi) non è stato venduto.")
                        .arg(it->card.field(Field::DataSca))
                        .arg(stockOf(it->card)));
            }
            addMovementLines(batch, journal, outcome.written);
        });
}

StockOutcome discardGoods(int index, qint64 quantity, MovementReason reason, const QString& note,
                          const QString& archive)
{
    if (quantity <= 0)
        return refused(kMsgQuantitaNonValida);
    const QString journal = movementsPathFor(archive);
    QString code;
    StockOutcome outcome =
        runStep(archive, QString(),
                [&](const LockedArchive& locked, ArchiveBatch& batch, StockOutcome& result) {
                    if (index < 0 || index >= locked.CardCount()) {
                        result.refusal = kMsgLottoCambiato;
                        return;
                    }
                    TSchedaProdotto card = locked.ReadCard(index);
                    code = trimText(card.field(Field::Codice));
                    const qint64 stock = stockOf(card);
                    if (quantity > stock) {
                        result.refusal = kMsgScartoOltreGiacenza.arg(quantity).arg(stock);
                        return;
                    }
                    setStock(card, stock - quantity);
                    batch.rewrites.push_back({index, card});
                    Movement m = movementFor(card, index + 1, reason, -quantity, nowToTheSecond());
                    m.note = note;
                    result.written.append(m);
                    addMovementLines(batch, journal, result.written);
                });
    if (!code.isEmpty())
        outcome.lots = inFefoOrder(findLots(code, archive));
    return outcome;
}

StockOutcome undoLastMovement(const QString& archive)
{
    const QString journal = movementsPathFor(archive);
    QString code;
    StockOutcome outcome = runStep(
        archive, QString(),
        [&](const LockedArchive& locked, ArchiveBatch& batch, StockOutcome& result) {
            // Read under the lock: no other copy appends meanwhile.
            const MovementLog log = readMovements(journal);
            const QString here = workstationName();
            QList<int> undone; // the 1-based numbers (in the journal's order) already reversed
            for (const Movement& m : log.movements) {
                if (m.reason == MovementReason::Annullamento && m.workstation == here) {
                    bool ok = false;
                    const int line = m.note.section(QLatin1Char(' '), -1).toInt(&ok);
                    if (ok)
                        undone.append(line);
                }
            }
            // The last step of this workstation not undone: its lines share time and reason.
            int last = -1;
            for (int i = int(log.movements.size()) - 1; i >= 0; --i) {
                const Movement& m = log.movements.at(i);
                if (m.workstation == here && m.reason != MovementReason::Annullamento &&
                    !undone.contains(i + 1)) {
                    last = i;
                    break;
                }
            }
            if (last < 0) {
                result.refusal = kMsgNienteDaAnnullare;
                return;
            }
            const Movement& lastMove = log.movements.at(last);
            int first = last;
            while (first > 0) {
                const Movement& m = log.movements.at(first - 1);
                if (m.workstation != here || m.at != lastMove.at || m.reason != lastMove.reason ||
                    undone.contains(first))
                    break;
                --first;
            }
            const QDateTime at = nowToTheSecond();
            for (int i = first; i <= last; ++i) {
                const Movement& m = log.movements.at(i);
                const int index = m.record - 1;
                if (index < 0 || index >= locked.CardCount()) {
                    result.refusal = kMsgLottoCambiato;
                    return;
                }
                TSchedaProdotto card = locked.ReadCard(index);
                for (const ArchiveBatch::Rewrite& r : batch.rewrites) {
                    if (r.index == index)
                        card = r.card;
                }
                const qint64 stock = stockOf(card) - m.quantity;
                if (stock < 0) {
                    result.refusal = kMsgAnnullamentoSottoZero.arg(m.record);
                    return;
                }
                setStock(card, stock);
                auto it = std::find_if(
                    batch.rewrites.begin(), batch.rewrites.end(),
                    [index](const ArchiveBatch::Rewrite& r) { return r.index == index; });
                if (it == batch.rewrites.end())
                    batch.rewrites.push_back({index, card});
                else
                    it->card = card;
                Movement reverse =
                    movementFor(card, m.record, MovementReason::Annullamento, -m.quantity, at);
                reverse.note = kNotaAnnullamento.arg(i + 1);
                result.written.append(reverse);
                code = m.code;
            }
            addMovementLines(batch, journal, result.written);
        });
    if (!code.isEmpty())
        outcome.lots = inFefoOrder(findLots(code, archive));
    return outcome;
}

int saveCardWithMovement(int index, const TSchedaProdotto& card, qint64 before,
                         MovementReason reason, const QString& archive)
{
    const QString journal = movementsPathFor(archive);
    Archive opened = Archive::OpenArchive(archive);
    int record = 0;
    const int first = opened.WriteBatch([&](const LockedArchive& locked) {
        ArchiveBatch batch;
        if (index >= 0) {
            batch.rewrites.push_back({index, card});
            record = index + 1;
        } else {
            batch.appends.push_back(card);
            record = locked.CardCount() + 1;
        }
        const qint64 change = stockOf(card) - before;
        if (change != 0)
            addMovementLines(batch, journal,
                             {movementFor(card, record, reason, change, nowToTheSecond())});
        return batch;
    });
    opened.CloseArchive();
    return index >= 0 ? record : first;
}
