#include "stock/value_at_risk.h"

#include "common/formats.h"
#include "lists/scan/list_scan.h"
#include "stock/money_cents.h"
#include "stock/stock_actions.h"

namespace {

constexpr int kWeekDays = 7;

constexpr int kExpired = -1;

// Where the card counts on `today`: kExpired, the 0-based week, or nowhere.
std::optional<int> bucketOf(const TSchedaProdotto& card, QDate today)
{
    if (stockOf(card) <= 0)
        return std::nullopt;
    const std::optional<QDate> expiry = readDate(card.field(Field::DataSca));
    if (!expiry)
        return std::nullopt;
    const qint64 days = today.daysTo(*expiry);
    if (days < 0)
        return kExpired;
    if (days / kWeekDays >= kRiskWeeks)
        return std::nullopt;
    return int(days / kWeekDays);
}

void add(RiskBucket& bucket, const TSchedaProdotto& card)
{
    const qint64 stock = stockOf(card);
    bucket.cost = addCents(bucket.cost, timesCents(centsOf(card.field(Field::Costo)), stock));
    bucket.pieces = addCents(bucket.pieces, stock);
    ++bucket.lots;
}

} // namespace

ValueAtRisk emptyValueAtRisk(QDate today)
{
    ValueAtRisk risk;
    for (int w = 0; w < kRiskWeeks; ++w) {
        RiskBucket week;
        week.first = today.addDays(qint64(w) * kWeekDays);
        week.last = week.first.addDays(kWeekDays - 1);
        risk.weeks.append(week);
    }
    return risk;
}

void addToValueAtRisk(ValueAtRisk& risk, const TSchedaProdotto& card, QDate today)
{
    const std::optional<int> bucket = bucketOf(card, today);
    if (!bucket || *bucket >= risk.weeks.size())
        return;
    add(*bucket == kExpired ? risk.expired : risk.weeks[*bucket], card);
}

ValueAtRisk valueAtRisk(QDate today, const QString& archive)
{
    ValueAtRisk risk = emptyValueAtRisk(today);
    const ListFilter filter = [today](const TSchedaProdotto& card) {
        return bucketOf(card, today) ? Verdict::Listed : Verdict::Skipped;
    };
    const ScannedList list = scanList(archive, filter, {}, LineLayout::General, true);
    risk.end = list.end();
    for (std::size_t k = 0; k < list.size(); ++k)
        addToValueAtRisk(risk, list.card(k), today);
    return risk;
}
