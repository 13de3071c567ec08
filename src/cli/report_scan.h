#pragma once

#include "archive/record.h"
#include "lists/filters.h"
#include "lists/list_build.h"
#include "lists/prechecks.h"
#include "lists/raw_lines.h"
#include "lists/summary_line.h"

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <vector>

// Read-only scanning of the product archive for the report tool. The file is opened for
// reading only and never created: a missing archive in an existing folder is an empty list. Records
// are read in large blocks, and a quick look at the few raw bytes a list filters on rules most
// records out before any text is decoded; the records that may be listed go through the list's own
// filter and summary line, so the result equals the window's list.

// How a read-only pass over the archive ended.
struct ScanStatus
{
    // The file could not be opened or read: `reason` says why in the user's words, `detail`
    // in the system's, for the log. A read failure after the first record leaves `stoppedAt`
    // at the record that could not be read.
    bool failed = false;
    QString reason;
    QString detail;
    // The record at which a filter stopped the list, or at which reading failed.
    int stoppedAt = 0;
};

// Calls `visit` with the raw bytes and record number of every whole record in file order,
// until it returns false. A missing archive has no records; a missing folder fails.
ScanStatus forEachRecord(const QString& path,
                         const std::function<bool(const char* record, int number)>& visit);

// A list as the report tool gives it: the listed records' lines and numbers in file order,
// their positions in the window's order, and when asked for, the listed cards.
struct ReportList
{
    RawLineList lines;
    LineOrder order;
    std::vector<TSchedaProdotto> cards;
    ScanStatus status;
};

// The list of `filter`. The file is split into segments that the processor's cores judge at
// once; the result is the one a scan in file order would give, ended at the same record.
ReportList scanList(const QString& path, const ListFilter& filter, const RecordPrecheck& precheck,
                    LineLayout layout, bool keepCards);
