#pragma once

#include "archive/record_blocks.h"
#include "lists/filters.h"
#include "lists/prechecks.h"
#include "lists/scan/list_scan.h"
#include "lists/summary_line.h"

#include <QString>

#include <functional>

// Read-only scanning of the product archive for the report tool. The file is opened for
// reading only and never created: a missing archive in an existing folder is an empty list,
// a missing folder fails (stopped at 0).

// Calls `visit` with the raw bytes and record number of every whole record in file order,
// until it returns false. `ready`, when given, is called once the archive is open and counted,
// before the first record is read; when it returns false, nothing is read.
ScanEnd forEachRecord(const QString& path, const RecordVisit& visit,
                      const std::function<bool()>& ready = {});

// The lists themselves are read by scanList(path, ...) of lists/scan/list_scan.h, which opens the
// archive the same way.
