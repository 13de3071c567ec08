#pragma once

#include "common/file_problem.h"

#include <QString>

#include <functional>
#include <optional>

class ArchiveError;
class ArchiveReader;

// Records read at once: about 660 KB, large enough for the read calls not to matter.
inline constexpr int kBlockRecords = 256;

// How a pass over the archive's records ended.
struct ScanEnd
{
    // Set when the pass ended early: the record number at which it stopped (a record the
    // visitor refused, such as one a list's filter cannot judge, or one that could not be
    // read), or 0 when the archive could not be opened or counted at all.
    std::optional<int> stoppedAt;
    // An archive failure (open, count, read or close) happened, as opposed to a refused record.
    bool archiveFailed = false;
    // The failure's cause in the user's words, and its text in the system's, for a log.
    FileProblem problem = FileProblem::Other;
    QString error;

    // Notes `e` as the failure; `at` is the record it stopped the pass at, if it did.
    void fail(const ArchiveError& e, std::optional<int> at);
};

using RecordVisit = std::function<bool(const char* record, int number)>;

// Reads the records from the 0-based `first` up to `end` (excluded) in blocks of kBlockRecords
// and hands each one, with its record number, to `visit` in file order until it returns false.
// A block that fails is read again record by record, so the records before the failing one are
// still visited; a file that ends before `end` fails at its first missing record.
ScanEnd forEachRecordBlock(ArchiveReader& reader, int first, int end, const RecordVisit& visit);
