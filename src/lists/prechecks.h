#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <functional>

// A fast second form of the list filters of lists/filters.h, on a record's raw bytes, before any
// text is decoded: each precheck says what the filter of the same name would say, or that only
// the filter can tell. The two forms of each rule are kept equal by the agreement test
// (precheckAgreesWithTheFilter in tests/lists/test_raw_lines.cpp) and by the fuzz targets
// summary_filters and archive_scan, which check every precheck against its filter: a change
// to a filter goes into its precheck too.

// What a quick look at a record's raw bytes can say.
enum class Quick {
    Skip,  // the list's filter would certainly skip the record
    List,  // the list's filter would certainly list the record
    Judge, // only the filter itself can tell (a number or date it may refuse, for example)
};

// A quick look at a record's raw bytes. Prechecks make a scan touch only the bytes it filters
// on, and spare most records the decoding of their texts.
using RecordPrecheck = std::function<Quick(const char* record)>;

// The prechecks of the lists, each matching the filter of the same name.
RecordPrecheck stockAlertPrecheck();
RecordPrecheck unpaidPrecheck();
// For the day `today`: a filter that asks for today afresh must get that day throughout.
RecordPrecheck expiryPrecheck(int days, const QString& category, QDate today);
RecordPrecheck searchPrecheck(const std::array<QString, 10>& texts);
