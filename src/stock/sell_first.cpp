#include "stock/sell_first.h"

#include "common/formats.h"
#include "common/text.h"
#include "lists/scan/list_scan.h"
#include "stock/money_cents.h"
#include "stock/stock_actions.h"

#include <algorithm>

namespace {

// The expiry of a card to sell first on `today` with its category's lead days, or nothing.
std::optional<QDate> sellFirstExpiry(const TSchedaProdotto& card,
                                     const QHash<QString, int>& leadDays, int defaultDays,
                                     QDate today)
{
    if (stockOf(card) <= 0)
        return std::nullopt;
    const std::optional<QDate> expiry = readDate(card.field(Field::DataSca));
    if (!expiry || *expiry < today)
        return std::nullopt;
    const int lead = leadDays.value(categoryKey(card.field(Field::Tipologia)), defaultDays);
    if (today.daysTo(*expiry) > lead)
        return std::nullopt;
    return expiry;
}

SellFirstLine lineOf(const TSchedaProdotto& card, int record, QDate expiry,
                     const AlertSettings& settings, QDate today)
{
    SellFirstLine line;
    line.record = record;
    line.code = trimText(card.field(Field::Codice));
    line.name = trimText(card.field(Field::Nome));
    line.category = trimText(card.field(Field::Tipologia));
    line.expiry = expiry;
    line.daysLeft = int(today.daysTo(expiry));
    line.stock = stockOf(card);
    const qint64 price = centsOf(card.field(Field::Prezzo));
    line.costValue = timesCents(centsOf(card.field(Field::Costo)), line.stock);
    line.priceValue = timesCents(price, line.stock);
    line.markdown = settings.markdownFor(line.daysLeft);
    line.markedDownPrice = line.markdown ? markedDown(price, *line.markdown) : price;
    return line;
}

} // namespace

SellFirstList sellFirst(const AlertSettings& settings, QDate today, const QString& archive)
{
    const QHash<QString, int> leadDays = leadDaysByKey(settings);
    const int defaultDays = settings.defaultLeadDays;
    const ListFilter filter = [&](const TSchedaProdotto& card) {
        return sellFirstExpiry(card, leadDays, defaultDays, today) ? Verdict::Listed
                                                                   : Verdict::Skipped;
    };
    const ScannedList list = scanList(archive, filter, {}, LineLayout::General, true);
    SellFirstList result;
    result.end = list.end();
    for (std::size_t k = 0; k < list.size(); ++k) {
        const TSchedaProdotto& card = list.card(k);
        const QDate expiry = *sellFirstExpiry(card, leadDays, defaultDays, today);
        result.lines.append(lineOf(card, list.number(k), expiry, settings, today));
    }
    std::sort(result.lines.begin(), result.lines.end(),
              [](const SellFirstLine& a, const SellFirstLine& b) {
                  if (a.expiry != b.expiry)
                      return a.expiry < b.expiry;
                  if (a.code != b.code)
                      return a.code < b.code;
                  return a.record < b.record;
              });
    return result;
}

SellFirstTotals sellFirstTotals(const QList<SellFirstLine>& lines)
{
    SellFirstTotals totals;
    for (const SellFirstLine& line : lines) {
        totals.costValue = addCents(totals.costValue, line.costValue);
        totals.priceValue = addCents(totals.priceValue, line.priceValue);
    }
    return totals;
}
