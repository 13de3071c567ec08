#pragma once

#include "archive/record.h"
#include "archive/record_blocks.h"
#include "lists/filters.h"
#include "lists/prechecks.h"
#include "lists/scan/list_scan.h"
#include "lists/summary_line.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The list build of a window: opens the archive at `path` (a missing archive is created
// empty), scans it (see lists/scan/list_scan.h) and closes it again, every failure ending the
// build with what was gathered so far. The precheck, when given, must agree with the filter
// wherever it does not answer Judge. The lines are kept as the scan gathered them
// (Windows-1252, in the list's order), for a window that decodes only the lines it shows;
// `end` is how the build ended.
struct ScannedBuild
{
    ScannedList list;
    ScanEnd end;
};
// With `keepCards` the cards are kept beside their lines (the labels of a list).
ScannedBuild scanBuild(const QString& path, const ListFilter& filter, LineLayout layout,
                       const RecordPrecheck& precheck = {}, bool keepCards = false);

// The card a recall brings back: every record whose line in the layout, trimmed, equals the
// trimmed selected line is a match, and the last match in file order wins.
struct Recall
{
    std::optional<TSchedaProdotto> card;
    int number = 0;
    bool archiveFailed = false;
};
Recall recallCard(const QString& path, LineLayout layout, const QString& selectedLine);
