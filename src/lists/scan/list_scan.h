#pragma once

#include "archive/archive_reader.h"
#include "archive/record.h"
#include "archive/record_blocks.h"
#include "lists/filters.h"
#include "lists/prechecks.h"
#include "lists/scan/raw_lines.h"
#include "lists/summary_line.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

class QIODevice;

// The scan of a list, one for the list windows and the report tool.
//
// How it reads: the archive is cut into segments of whole blocks (kBlockRecords records; at most
// 16 blocks a segment, and at least four segments per thread where the file allows), which go in
// file order to whichever of up to four threads is free, so that a thread slowed by other work on
// its core delays the list little. Most of a scan is the system copying the file, which spreads
// well over the cores. Each thread judges its records as a scan in file order would: the list's
// precheck settles most of them on the raw bytes, the filter judges the rest, and the listed ones
// keep their summary line. The segments' lines are then put back in file order up to the segment
// the list ends in (a record the filter cannot judge, or one that cannot be read), and sorted by
// the list's order. Tests and the archive_scan fuzz target cut a few records into segments on
// several threads through lists/scan/list_seams.h.
//
// How it shares the file (the threads are in list_scan.cpp, the lock and the pauses in
// archive/archive_reader.cpp, and nowhere else): the threads read in blocks
// (archive/record_blocks.h) through one ArchiveReader. Every read holds a shared lock, and a
// threads read through one open file, whose one lock they share: the first thread to start a read
// takes it, the last one to finish its read releases it. Reads back to back would then hold it
// nearly all the time, and an instance saving a card tries the lock every 10 ms for about 2 s: so a
// run of reads ends after 15 to 25 ms (drawn afresh each time) and the file stays unlocked for 3
// ms. The card of a journal left by an interrupted rewrite is shown in place of the one on disk.

// A scanned list: its lines in the list's order (equal lines in file order), the record number
// of each and, when asked for, its card; and how the scan ended.
class ScannedList
{
public:
    std::size_t size() const { return m_order.size(); }
    // The k-th line in the list's order: in Windows-1252 as stored, and as the window shows it.
    std::string_view rawLine(std::size_t k) const { return m_lines.line(m_order[k]); }
    QString line(std::size_t k) const;
    int number(std::size_t k) const { return m_lines.number(m_order[k]); }
    // The k-th card in the list's order; only when the scan kept the cards.
    const TSchedaProdotto& card(std::size_t k) const { return m_cards[m_order[k]]; }
    // Writes the lines in UTF-8, each followed by "\n"; false when the device refuses a write.
    bool writeUtf8Lines(QIODevice& out) const { return m_lines.writeUtf8Lines(m_order, out); }
    const ScanEnd& end() const { return m_end; }

private:
    friend ScannedList scanList(ArchiveReader& reader, const ListFilter& filter,
                                const RecordPrecheck& precheck, LineLayout layout, bool keepCards);
    friend ScannedList emptyScan(ScanEnd end);
    RawLineList m_lines;
    LineOrder m_order;
    std::vector<TSchedaProdotto> m_cards;
    ScanEnd m_end;
};

// The list of `filter` in `layout` from the archive `reader` reads; the cards too when
// `keepCards`. The precheck, when given, must agree with the filter wherever it does not
// answer Judge.
ScannedList scanList(ArchiveReader& reader, const ListFilter& filter,
                     const RecordPrecheck& precheck, LineLayout layout, bool keepCards);

// An empty list whose scan ended as `end` says: an archive not made yet, or one that could not
// be opened.
ScannedList emptyScan(ScanEnd end);

// How many lines the list of `filter` has, and how its scan ended: the same scan, threads and
// collector as scanList, but the listed records are only counted (no line is built or sorted).
struct ListCount
{
    std::size_t count = 0;
    ScanEnd end;
};
ListCount countList(ArchiveReader& reader, const ListFilter& filter,
                    const RecordPrecheck& precheck);

// A list to count among others in one pass: its filter and its precheck (as for countList).
struct CountedList
{
    ListFilter filter;
    RecordPrecheck precheck;
};

// The counts of several lists in one pass over the archive: each record is read once and judged
// by every list, and each count is the one countList gives for that list alone (a list that
// cannot judge a record ends there; the others go on).
std::vector<ListCount> countLists(ArchiveReader& reader, const std::vector<CountedList>& lists);
std::vector<ListCount> countLists(const QString& path, const std::vector<CountedList>& lists);

// Opens the archive at `path` read-only for a scan: nothing, with `end` untouched, when it is
// simply not made yet; nothing, with `end` failed (stopped at 0), when it cannot be opened (a
// missing folder, a folder in its place).
std::optional<ArchiveReader> openForScan(const QString& path, ScanEnd& end);

// The list of `filter` over the archive at `path`, read-only: nothing is ever created or
// written, a missing archive in an existing folder is an empty list (the report tool and the
// launcher's summary read the archive this way).
ScannedList scanList(const QString& path, const ListFilter& filter, const RecordPrecheck& precheck,
                     LineLayout layout, bool keepCards);
ListCount countList(const QString& path, const ListFilter& filter, const RecordPrecheck& precheck);
