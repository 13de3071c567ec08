#include "stock/fefo.h"

#include <algorithm>

namespace {

bool isExpired(const Lot& lot, QDate today)
{
    return lot.expiry.isValid() && lot.expiry < today;
}

// Why a sale of `wanted` cannot be made from `available` units, `expired` more lying in
// expired lots passed over.
QString shortageText(qint64 available, qint64 wanted, qint64 expired)
{
    if (available == 0 && expired > 0)
        return QStringLiteral("Nessuna giacenza vendibile: le %1 unit\u00E0 disponibili sono in "
                              "lotti scaduti.")
            .arg(expired);
    QString text = QStringLiteral("Giacenza insufficiente: disponibili %1, richiesti %2.")
                       .arg(available)
                       .arg(wanted);
    if (expired > 0)
        text += QStringLiteral(" Altre %1 unit\u00E0 sono in lotti scaduti.").arg(expired);
    return text;
}

} // namespace

QList<Lot> fefoOrder(QList<Lot> lots)
{
    std::sort(lots.begin(), lots.end(), [](const Lot& a, const Lot& b) {
        if (a.expiry.isValid() != b.expiry.isValid())
            return a.expiry.isValid();
        if (a.expiry != b.expiry)
            return a.expiry < b.expiry;
        return a.index < b.index;
    });
    return lots;
}

SalePlan planSale(const QList<Lot>& lots, qint64 quantity, QDate today, bool useExpired)
{
    SalePlan plan;
    if (quantity <= 0) {
        plan.refusal = QStringLiteral("La quantit\u00E0 da vendere deve essere maggiore di zero.");
        return plan;
    }
    QList<Lot> usable;
    qint64 available = 0;
    qint64 expired = 0;
    for (const Lot& lot : fefoOrder(lots)) {
        if (lot.stock <= 0)
            continue;
        if (!useExpired && isExpired(lot, today)) {
            plan.skippedExpired.append(lot.index);
            expired += lot.stock;
            continue;
        }
        usable.append(lot);
        available += lot.stock;
    }
    if (available < quantity) {
        plan.refusal = shortageText(available, quantity, expired);
        return plan;
    }
    qint64 remaining = quantity;
    for (const Lot& lot : usable) {
        if (remaining == 0)
            break;
        const qint64 taken = std::min(lot.stock, remaining);
        plan.takes.append({lot.index, taken});
        remaining -= taken;
    }
    return plan;
}

ReceiptPlan planReceipt(const QList<Lot>& lots, QDate expiry)
{
    ReceiptPlan plan;
    if (!expiry.isValid())
        return plan;
    for (const Lot& lot : fefoOrder(lots)) {
        if (plan.index < 0 && lot.expiry == expiry)
            plan.index = lot.index;
        if (lot.stock > 0 && lot.expiry.isValid() && expiry < lot.expiry)
            plan.earlierThanShelf = true;
    }
    return plan;
}
