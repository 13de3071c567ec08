/*
 * Judges one card at a time for the lists: a field's text is read, parsed where it is a number or
 * date, and turned into a Verdict. expiryFilter wraps expiring() as a ListFilter, with the current
 * date or a fixed day. SearchFilter prepares its texts once, and judging a card changes none of
 * its members.
 */
#include "lists/filters.h"

#include "common/clock.h"
#include "common/formats.h"
#include "common/text.h"
#include "lists/summary_line.h"

Verdict stockAlert(const TSchedaProdotto& card)
{
    const std::optional<double> stock = readNumber(trimText(card.field(Field::Giacenza)));
    if (!stock)
        return Verdict::Stop;
    const std::optional<double> threshold = readNumber(trimText(card.field(Field::Avviso)));
    if (!threshold)
        return Verdict::Stop;
    return *stock <= *threshold ? Verdict::Listed : Verdict::Skipped;
}

Verdict unpaid(const TSchedaProdotto& card)
{
    return trimText(card.field(Field::Pagato)) == kPagatoNo ? Verdict::Listed : Verdict::Skipped;
}

Verdict expiring(const TSchedaProdotto& card, int days, const QString& category,
                 const std::function<QDate()>& today)
{
    const QString cardCategory = trimText(card.field(Field::Tipologia));
    const QString wanted = trimText(category);
    // The category is settled before the date is read, so an unreadable date on a card of another
    // category does not stop the list.
    if (wanted.isEmpty()) {
        if (cardCategory.isEmpty())
            return Verdict::Skipped;
    } else if (upperAZ(cardCategory) != upperAZ(wanted)) {
        return Verdict::Skipped;
    }
    const std::optional<QDate> expiry = readDate(card.field(Field::DataSca));
    if (!expiry)
        return Verdict::Stop;
    // With 7 days, an expiry of 10 March gives 3 March, so the card is listed from 3 March on.
    return expiry->addDays(-days) <= today() ? Verdict::Listed : Verdict::Skipped;
}

ListFilter expiryFilter(int days, const QString& category)
{
    return [days, category](const TSchedaProdotto& card) {
        return expiring(card, days, category, [] { return today(); });
    };
}

ListFilter expiryFilter(int days, const QString& category, QDate day)
{
    return [days, category, day](const TSchedaProdotto& card) {
        return expiring(card, days, category, [day] { return day; });
    };
}

SearchFilter::SearchFilter(const std::array<QString, 10>& texts)
{
    for (std::size_t i = 0; i < texts.size(); ++i) {
        m_lower[i] = lowerAZ(texts[i]);
        if (!trimText(texts[i]).isEmpty())
            ++m_filled;
    }
}

int SearchFilter::hits(const TSchedaProdotto& card) const
{
    int hits = 0;
    for (std::size_t i = 0; i < m_lower.size(); ++i) {
        // contains() is true for an empty string, so an unused field would otherwise count as a
        // hit on every card.
        if (m_lower[i].isEmpty())
            continue;
        if (lowerAZ(trimText(card.field(kSearchFields[i]))).contains(m_lower[i]))
            ++hits;
    }
    return hits;
}

Verdict SearchFilter::operator()(const TSchedaProdotto& card) const
{
    // With two texts filled and one found, 1 >= 2 fails and the card is skipped. With all ten
    // empty, 0 >= 0 lists every card.
    return hits(card) >= m_filled ? Verdict::Listed : Verdict::Skipped;
}
