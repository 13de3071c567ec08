#pragma once

// The alerts' settings window's rules: the categories of the archive with their lead days, the
// settings those rows give back, and the markdown tiers as typed in their table.

#include "archive/archive.h"
#include "stock/alert_settings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The distinct categories of the cards in the archive at `archive` (read-only; a missing archive
// has none): each trimmed, an empty one left out; of the spellings that fold alike (a-z), the
// first in text order ("Latticini" before "latticini"); sorted by the folded text. Throws
// ArchiveError when the archive cannot be read.
QStringList archiveCategories(const QString& archive = archivePath());

struct CategoryLead
{
    QString category;
    int days = 0;
};

// One row per category, with the lead days the settings give it.
QList<CategoryLead> categoryLeads(const QStringList& categories, const AlertSettings& settings);

// The settings with the rows' days: every key that folds as a row's category is replaced by
// the row; a row with the default days is not written (it follows the default). The keys of
// categories no longer in the archive are kept.
AlertSettings withCategoryLeads(AlertSettings settings, const QList<CategoryLead>& rows);

// Lead days as typed: the text trimmed, digits only, 0..365; nothing otherwise.
std::optional<int> leadDaysOf(const QString& text);

// A markdown tier as typed: its days and its percent, each text trimmed; both empty is no tier.
struct MarkdownRow
{
    QString days;
    QString percent;
};

// The tiers of the rows, fewest days last; nothing, with `problem` set to an Italian text naming
// the row (1-based), when a row has only one of its values, a value that is not a whole number
// in its range (days 0..365, percent 0..100), or the days of an earlier row.
std::optional<QList<Markdown>> markdownsOf(const QList<MarkdownRow>& rows, QString& problem);

// The rows of the tiers (fewest days last as the settings hold them), at least `count` rows,
// the ones beyond the tiers empty.
QList<MarkdownRow> markdownRows(const QList<Markdown>& markdowns, int count);
