#include "cli/report_scan.h"

#include "archive/codec.h"
#include "common/text.h"

#include <QFile>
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
    QFile file(path);
    if (QFileInfo(path).isDir()) {
        status.failed = true;
        status.error = QStringLiteral("al suo posto c'\u00E8 una cartella");
        return status;
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        status.failed = true;
        status.error = file.errorString();
        return status;
    }
    const qint64 count = file.size() / kRecord;
    std::vector<char> block(std::size_t(kBlockRecords) * kRecord);
    for (qint64 first = 0; first < count; first += kBlockRecords) {
        const qint64 records = std::min<qint64>(kBlockRecords, count - first);
        const qint64 wanted = records * kRecord;
        qint64 got = 0;
        while (got < wanted) {
            const qint64 n = file.read(block.data() + got, wanted - got);
            if (n <= 0)
                break;
            got += n;
        }
        // Whole records that did arrive are still listed before the failure is reported.
        const qint64 whole = got / kRecord;
        for (qint64 i = 0; i < whole; ++i) {
            if (!visit(block.data() + i * kRecord, int(first + i + 1)))
                return status;
        }
        if (got < wanted) {
            status.failed = true;
            status.stoppedAt = int(first + whole + 1);
            status.error = file.error() != QFileDevice::NoError
                               ? file.errorString()
                               : QStringLiteral("il file si \u00E8 accorciato durante la lettura");
            return status;
        }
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
