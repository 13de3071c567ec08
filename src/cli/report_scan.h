#pragma once

#include "archive/record.h"
#include "lists/filters.h"
#include "lists/list_build.h"
#include "lists/summary_line.h"

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <functional>

// Read-only scanning of the product archive for the report tool. The file is opened for
// reading only and never created: a missing archive is an empty list. Records are read in
// large blocks, and a quick look at the few raw bytes a list filters on rules most records out
// before any text is decoded; the records that may be listed go through the list's own filter
// and summary line, so the result equals the window's list.

// A quick look at a record's raw bytes. It may only rule a record out: false means the list's
// filter would certainly skip the record; true means the filter itself must judge it.
using RecordPrecheck = std::function<bool(const char* record)>;

// The prechecks of the lists, each matching the filter of the same name.
RecordPrecheck stockAlertPrecheck();
RecordPrecheck unpaidPrecheck();
RecordPrecheck expiryPrecheck(int days, const QString& category, QDate today);
RecordPrecheck searchPrecheck(const std::array<QString, 10>& texts);

// How a read-only pass over the archive ended.
struct ScanStatus
{
    // The file could not be opened or read; `error` says why. A read failure after the first
    // record leaves `stoppedAt` at the record that could not be read.
    bool failed = false;
    QString error;
    // The record at which a filter stopped the list, or at which reading failed.
    int stoppedAt = 0;
};

// Calls `visit` with the raw bytes and record number of every whole record in file order,
// until it returns false. A missing archive (its folder possibly missing too) has no records.
ScanStatus forEachRecord(const QString& path,
                         const std::function<bool(const char* record, int number)>& visit);

// A list as the report tool gives it: the window's lines and record numbers, in the window's
// order, and when asked for, the listed cards in the same order.
struct ReportList
{
    QStringList lines;
    QList<int> numbers;
    QList<TSchedaProdotto> cards;
    ScanStatus status;
};

ReportList scanList(const QString& path, const ListFilter& filter, const RecordPrecheck& precheck,
                    LineLayout layout, bool keepCards);
