#include "cli/report_scan.h"

#include "archive/archive.h"
#include "archive/archive_reader.h"

#include <optional>

namespace {

// Opens the archive for a scan: nothing, with `end` untouched, when it is simply not made yet;
// nothing, with `end` failed, when it cannot be opened.
std::optional<ArchiveReader> openForScan(const QString& path, ScanEnd& end)
{
    try {
        return ArchiveReader::open(path);
    } catch (const ArchiveError& e) {
        end.fail(e, 0);
        return std::nullopt;
    }
}

} // namespace

ScanEnd forEachRecord(const QString& path, const RecordVisit& visit,
                      const std::function<bool()>& ready)
{
    ScanEnd end;
    std::optional<ArchiveReader> reader = openForScan(path, end);
    if (!reader)
        return end;
    int count = 0;
    try {
        count = reader->CardCount();
    } catch (const ArchiveError& e) {
        end.fail(e, 0);
        return end;
    }
    if (ready && !ready())
        return end;
    return forEachRecordBlock(*reader, 0, count, visit);
}

ScannedList scanList(const QString& path, const ListFilter& filter, const RecordPrecheck& precheck,
                     LineLayout layout, bool keepCards)
{
    ScanEnd end;
    std::optional<ArchiveReader> reader = openForScan(path, end);
    if (!reader)
        return emptyScan(end);
    return scanList(*reader, filter, precheck, layout, keepCards);
}
