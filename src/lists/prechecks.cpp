#include "lists/prechecks.h"

#include "archive/codec.h"
#include "common/formats.h"
#include "common/text.h"
#include "lists/filters.h"
#include "lists/scan/raw_lines.h"
#include "lists/summary_line.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A whole number of at most 15 digits with an optional sign: the form the card window
// stores. Anything else is left to the filter.
std::optional<long long> simpleWholeNumber(std::string_view t)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        ++i;
    }
    if (i == t.size() || t.size() - i > 15)
        return std::nullopt;
    long long value = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9')
            return std::nullopt;
        value = value * 10 + (t[i] - '0');
    }
    return negative ? -value : value;
}

// The Julian day of a "dd/mm/yyyy" text naming a real date, or nothing.
std::optional<qint64> rawDateDay(std::string_view t)
{
    const std::optional<QDate> date = dayMonthYearDate(t);
    return date ? std::optional<qint64>(date->toJulianDay()) : std::nullopt;
}

} // namespace

RecordPrecheck stockAlertPrecheck()
{
    return [](const char* record) {
        const auto stock = simpleWholeNumber(rawTrimmed(record, Field::Giacenza));
        if (!stock)
            return Quick::Judge;
        const auto threshold = simpleWholeNumber(rawTrimmed(record, Field::Avviso));
        if (!threshold)
            return Quick::Judge;
        return *stock <= *threshold ? Quick::List : Quick::Skip;
    };
}

RecordPrecheck unpaidPrecheck()
{
    return [](const char* record) {
        return rawTrimmed(record, Field::Pagato) == "No" ? Quick::List : Quick::Skip;
    };
}

RecordPrecheck expiryPrecheck(int days, const QString& category, QDate today)
{
    const QString wanted = trimText(category);
    const bool anyCategory = wanted.isEmpty();
    std::optional<QByteArray> wantedBytes = toWindows1252Exactly(wanted);
    if (!wantedBytes)
        return [](const char*) { return Quick::Skip; };
    std::transform(wantedBytes->begin(), wantedBytes->end(), wantedBytes->begin(), foldAZ<char>);
    const std::string wantedUpper(wantedBytes->constData(), std::size_t(wantedBytes->size()));
    const qint64 todayDay = today.toJulianDay();
    return [=](const char* record) {
        const std::string_view cat = rawTrimmed(record, Field::Tipologia);
        if (anyCategory) {
            if (cat.empty())
                return Quick::Skip;
        } else {
            if (cat.size() != wantedUpper.size())
                return Quick::Skip;
            for (std::size_t i = 0; i < cat.size(); ++i) {
                if (foldAZ(cat[i]) != wantedUpper[i])
                    return Quick::Skip;
            }
        }
        // A date the filter refuses stops the list: the filter must see it.
        const auto day = rawDateDay(rawTrimmed(record, Field::DataSca));
        if (!day)
            return Quick::Judge;
        return *day - days <= todayDay ? Quick::List : Quick::Skip;
    };
}

RecordPrecheck searchPrecheck(const std::array<QString, 10>& texts)
{
    // The search folds only A-Z and compares characters; every field byte decodes to one
    // character, so a hit on the folded bytes is exactly a hit on the folded texts.
    struct Needle
    {
        Field field;
        std::string lower; // empty when the text cannot occur in any field
        bool possible;
    };
    std::vector<Needle> needles;
    int filled = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (!trimText(texts[i]).isEmpty())
            ++filled;
        if (texts[i].isEmpty())
            continue;
        const std::optional<QByteArray> bytes = toWindows1252Exactly(lowerAZ(texts[i]));
        Needle n{kSearchFields[i], {}, bytes.has_value()};
        if (bytes)
            n.lower.assign(bytes->constData(), std::size_t(bytes->size()));
        needles.push_back(std::move(n));
    }
    return [needles, filled](const char* record) {
        int hits = 0;
        char folded[256];
        for (const Needle& n : needles) {
            if (!n.possible)
                continue;
            const std::string_view text = rawTrimmed(record, n.field);
            std::transform(text.begin(), text.end(), folded, lowerAZChar<char>);
            if (std::string_view(folded, text.size()).find(n.lower) != std::string_view::npos)
                ++hits;
        }
        return hits >= filled ? Quick::List : Quick::Skip;
    };
}
