/*
 * Opens the archive, counts its cards and passes records from 0 up to that count to the visitor; a
 * count that throws becomes a scan end stopped at 0.
 */
#include "cli/report_scan.h"

#include "archive/archive.h"
#include "archive/archive_reader.h"

#include <optional>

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
