#include "cli/report_scan.h"

#include "archive/archive_reader.h"
#include "common/text.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <string_view>
#include <vector>

namespace {

constexpr int kRecord = TSchedaProdotto::Size;
// Records read at once: about 660 KB, large enough for the read calls not to matter.
constexpr int kBlockRecords = 256;

// Whether a missing path is simply an archive not made yet: the nearest existing folder above
// it is a folder, not a file standing where a folder should be.
bool notMadeYet(const QString& path)
{
    QFileInfo info(path);
    if (info.exists() || info.isSymLink())
        return false;
    QString dir = info.absolutePath();
    for (;;) {
        const QFileInfo d(dir);
        if (d.exists())
            return d.isDir();
        const QString up = d.absolutePath();
        if (up == dir)
            return true;
        dir = up;
    }
}

} // namespace

ScanStatus forEachRecord(const QString& path,
                         const std::function<bool(const char* record, int number)>& visit)
{
    ScanStatus status;
    if (notMadeYet(path))
        return status;
    std::optional<ArchiveReader> reader;
    try {
        reader = ArchiveReader::open(path);
    } catch (const ArchiveError& e) {
        status.failed = true;
        status.error = QString::fromStdString(e.what());
        return status;
    }
    if (!reader) {
        // Gone since the look above, or a file stands where a folder of the path should be.
        status.failed = true;
        status.error = QStringLiteral("il file non c'\u00E8 o non si pu\u00F2 raggiungere");
        return status;
    }
    const int count = reader->CardCount();
    std::vector<char> block(std::size_t(kBlockRecords) * kRecord);
    for (int first = 0; first < count;) {
        int got = 0;
        try {
            got = reader->ReadBlock(first, std::min(kBlockRecords, count - first), block.data());
        } catch (const ArchiveError& e) {
            status.failed = true;
            status.stoppedAt = first + 1;
            status.error = QString::fromStdString(e.what());
            return status;
        }
        if (got == 0) {
            status.failed = true;
            status.stoppedAt = first + 1;
            status.error = QStringLiteral("il file si \u00E8 accorciato durante la lettura");
            return status;
        }
        for (int i = 0; i < got; ++i) {
            if (!visit(block.data() + std::size_t(i) * kRecord, first + i + 1))
                return status;
        }
        first += got;
    }
    return status;
}

ReportList scanList(const QString& path, const ListFilter& filter, const RecordPrecheck& precheck,
                    LineLayout layout, bool keepCards)
{
    ListCollector collector(filter, precheck, layout, keepCards);
    ReportList list;
    list.status = forEachRecord(
        path, [&](const char* record, int number) { return collector.visit(record, number); });
    if (collector.stoppedAt())
        list.status.stoppedAt = *collector.stoppedAt();
    list.lines = collector.takeLines();
    list.order = list.lines.sortedOrder();
    list.cards = collector.takeCards();
    return list;
}
