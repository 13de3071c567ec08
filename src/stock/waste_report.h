#pragma once

// What was thrown away: the journal's Scarto lines (expired, damaged, other) summed by month
// ("yyyy-MM", of the line's date) and category, with their cost (each line's quantity x its
// unit cost) and the share they are of what was received (the Carico lines of the same month and
// category), within an optional range of days.
//
// A line that an Annullamento undid counts nowhere: the undo names the movement it reverses by
// its place among the journal's movements ("Annulla il movimento n. 12"), and is taken as its
// reverse only when that movement is there, is no undo itself, and has the undo's workstation,
// record and the opposite quantity; otherwise the undo is passed over. An undone line counts
// nowhere whatever the date of its undo, so a month's report can shrink after the month.
//
// The journal holds no category: a line's is that of the card at its record number when that
// card still carries the line's code (trimmed, exactly), else "(senza categoria)", as for a card
// whose category is empty. Categories are grouped by their trimmed text as written.

#include "archive/archive.h"
#include "stock/movement.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

inline const QString kNoCategory = QStringLiteral("(senza categoria)");

struct WasteRow
{
    QString month; // "yyyy-MM"
    QString category;
    qint64 quantity = 0; // pieces thrown away
    qint64 cost = 0;     // their cost, in cents
    qint64 received = 0; // pieces received in the month, of the category
};

struct WasteReport
{
    QList<WasteRow> rows; // the months and categories with something thrown away, by month, then
                          // category
    WasteRow total;       // month and category empty; received: every Carico in the range
};

// The days of the report, both included; either end may be open.
struct DayRange
{
    std::optional<QDate> from;
    std::optional<QDate> to;
};

// The category of a line by its record number and code; the rule above over an archive.
using CategoryOf = std::function<QString(int record, const QString& code)>;

// The report of the movements (in the journal's order).
WasteReport wasteReport(const QList<Movement>& movements, const CategoryOf& categoryOf,
                        const DayRange& range = {});

// The categories of the records the movements name, read from the archive at `archive`
// (read-only; a missing archive knows none): kNoCategory where the card is gone, carries
// another code or has no category. Throws ArchiveError when the archive cannot be read.
CategoryOf archiveCategories(const QList<Movement>& movements,
                             const QString& archive = archivePath());

// The share of the row's quantity in what was received, in percent with one decimal
// ("12,5"), half up; empty when nothing was received.
QString wasteShareText(const WasteRow& row);
