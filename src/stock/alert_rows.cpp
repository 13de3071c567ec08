#include "stock/alert_rows.h"

#include "archive/archive_reader.h"
#include "archive/record.h"
#include "common/text.h"
#include "stock/stock_texts.h"

#include <QMap>

#include <algorithm>
#include <cstring>

QStringList archiveCategories(const QString& archive)
{
    // By the folded text: the first spelling in text order of those that fold alike.
    QMap<QString, QString> byKey;
    std::optional<ArchiveReader> reader = ArchiveReader::open(archive);
    if (!reader)
        return {};
    TSchedaProdotto card;
    reader->copyAll([&](const char* bytes, qsizetype size) {
        for (qsizetype at = 0; at + TSchedaProdotto::Size <= size; at += TSchedaProdotto::Size) {
            std::memcpy(card.bytes.data(), bytes + at, TSchedaProdotto::Size);
            const QString category = trimText(card.field(Field::Tipologia));
            if (category.isEmpty())
                continue;
            const QString key = categoryKey(category);
            auto known = byKey.find(key);
            if (known == byKey.end())
                byKey.insert(key, category);
            else if (category < *known)
                *known = category;
        }
    });
    return byKey.values();
}

QList<CategoryLead> categoryLeads(const QStringList& categories, const AlertSettings& settings)
{
    QList<CategoryLead> rows;
    for (const QString& category : categories)
        rows.append({category, settings.leadDaysFor(category)});
    return rows;
}

AlertSettings withCategoryLeads(AlertSettings settings, const QList<CategoryLead>& rows)
{
    for (const CategoryLead& row : rows) {
        const QString key = categoryKey(row.category);
        settings.leadDays.removeIf([&key](const QHash<QString, int>::iterator entry) {
            return categoryKey(entry.key()) == key;
        });
        if (row.days != settings.defaultLeadDays)
            settings.leadDays.insert(trimText(row.category), row.days);
    }
    return settings;
}

namespace {

// A whole number of digits only, from 0 to `max`.
std::optional<int> wholeNumber(const QString& text, int max)
{
    if (text.isEmpty() || text.size() > 3 ||
        !std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    const int value = text.toInt();
    return value <= max ? std::optional<int>(value) : std::nullopt;
}

} // namespace

std::optional<int> leadDaysOf(const QString& text)
{
    return wholeNumber(trimText(text), kMaxLeadDays);
}

std::optional<QList<Markdown>> markdownsOf(const QList<MarkdownRow>& rows, QString& problem)
{
    QList<Markdown> tiers;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString days = trimText(rows[i].days);
        const QString percent = trimText(rows[i].percent);
        if (days.isEmpty() && percent.isEmpty())
            continue;
        const std::optional<int> d = wholeNumber(days, kMaxLeadDays);
        const std::optional<int> p = wholeNumber(percent, 100);
        const QString row = QString::number(i + 1);
        if (!d || !p) {
            problem = kMsgRibassoNonValido.arg(row);
            return std::nullopt;
        }
        if (std::any_of(tiers.cbegin(), tiers.cend(),
                        [&d](const Markdown& tier) { return tier.daysLeft == *d; })) {
            problem = kMsgRibassoDoppio.arg(row).arg(*d);
            return std::nullopt;
        }
        tiers.append({*d, *p});
    }
    std::sort(tiers.begin(), tiers.end(),
              [](const Markdown& a, const Markdown& b) { return a.daysLeft > b.daysLeft; });
    return tiers;
}

QList<MarkdownRow> markdownRows(const QList<Markdown>& markdowns, int count)
{
    QList<MarkdownRow> rows;
    for (const Markdown& tier : markdowns)
        rows.append({QString::number(tier.daysLeft), QString::number(tier.percent)});
    while (rows.size() < count)
        rows.append(MarkdownRow{});
    return rows;
}
