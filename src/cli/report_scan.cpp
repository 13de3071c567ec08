#include "cli/report_scan.h"

#include "archive/archive_reader.h"
#include "common/large_memory.h"
#include "common/text.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr int kRecord = TSchedaProdotto::Size;
// Records read at once: about 660 KB, large enough for the read calls not to matter.
constexpr int kBlockRecords = 256;
// Threads of a split scan at most; beyond a few, the disk or the memory is the limit.
constexpr int kMaxThreads = 4;

void setFailure(ScanStatus& status, const ArchiveError& e)
{
    status.failed = true;
    status.reason = fileProblemText(e.problem());
    status.detail = QString::fromStdString(e.what());
}

// Opens the archive for a scan: nothing, with `status` untouched, when it is simply not made
// yet; nothing, with `status` failed, when it cannot be opened or counted.
std::optional<ArchiveReader> openForScan(const QString& path, ScanStatus& status, int& count)
{
    try {
        std::optional<ArchiveReader> reader = ArchiveReader::open(path);
        count = reader ? reader->CardCount() : 0;
        return reader;
    } catch (const ArchiveError& e) {
        setFailure(status, e);
        return std::nullopt;
    }
}

void setShortened(ScanStatus& status, int stoppedAt)
{
    status.failed = true;
    status.stoppedAt = stoppedAt;
    status.reason = QStringLiteral("il file si \u00E8 accorciato durante la lettura");
    status.detail = QStringLiteral("the file became shorter while it was read");
}

} // namespace

ScanStatus forEachRecord(const QString& path,
                         const std::function<bool(const char* record, int number)>& visit)
{
    ScanStatus status;
    int count = 0;
    std::optional<ArchiveReader> reader = openForScan(path, status, count);
    if (!reader)
        return status;
    const LargeBuffer block(std::size_t(kBlockRecords) * kRecord);
    for (int first = 0; first < count;) {
        int got = 0;
        try {
            got = reader->ReadBlock(first, std::min(kBlockRecords, count - first), block.data());
        } catch (const ArchiveError& e) {
            setFailure(status, e);
            status.stoppedAt = first + 1;
            return status;
        }
        if (got == 0) {
            setShortened(status, first + 1);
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

namespace {

// A split scan hands out the file in segments of whole blocks, in file order, to whichever
// thread is free, so that a thread slowed by other work on its core delays the list little:
// segments of up to this many blocks, and at least four per thread where the file allows.
constexpr int kSegmentBlocks = 16;
constexpr int kSegmentsPerThread = 4;

// What came of one segment: which thread judged it, the lines it added there, and whether the
// list ends in it.
struct Segment
{
    int thread = -1;
    std::size_t firstLine = 0;
    std::size_t endLine = 0;
    std::optional<int> stoppedAt;
    // The record at which reading failed (0: none), and why.
    int failedAt = 0;
    std::optional<ArchiveError> error;
};

struct SplitScan
{
    ArchiveReader* reader;
    int count;
    int segmentRecords;
    std::vector<Segment> segments;
    std::atomic<int> next{0};
    // The segment the list ends in, once one thread has found it; later ones are not needed.
    std::atomic<int> last;
    std::vector<ListCollector> collectors;
};

void scanSegments(SplitScan& scan, int thread)
{
    const LargeBuffer block(std::size_t(kBlockRecords) * kRecord);
    ListCollector& collector = scan.collectors[std::size_t(thread)];
    const int segmentRecords = scan.segmentRecords;
    for (;;) {
        const int s = scan.next++;
        if (s >= int(scan.segments.size()) || s > scan.last.load())
            return;
        Segment& segment = scan.segments[std::size_t(s)];
        segment.thread = thread;
        segment.firstLine = collector.lines().size();
        const int end = int(std::min<qint64>(qint64(s + 1) * segmentRecords, scan.count));
        for (int first = s * segmentRecords; first < end;) {
            int got = 0;
            try {
                got = scan.reader->ReadBlock(first, std::min(kBlockRecords, end - first),
                                             block.data());
            } catch (const ArchiveError& e) {
                segment.error = e;
            }
            if (got == 0) {
                segment.failedAt = first + 1;
                break;
            }
            for (int i = 0; i < got; ++i) {
                if (!collector.visit(block.data() + std::size_t(i) * kRecord, first + i + 1))
                    break;
            }
            if (collector.stoppedAt()) {
                segment.stoppedAt = collector.stoppedAt();
                break;
            }
            first += got;
        }
        segment.endLine = collector.lines().size();
        if (segment.stoppedAt || segment.failedAt != 0) {
            int seen = scan.last.load();
            while (s < seen && !scan.last.compare_exchange_weak(seen, s)) {
            }
            return;
        }
    }
}

} // namespace

ReportList scanList(const QString& path, const ListFilter& filter, const RecordPrecheck& precheck,
                    LineLayout layout, bool keepCards)
{
    ReportList list;
    SplitScan scan;
    std::optional<ArchiveReader> reader = openForScan(path, list.status, scan.count);
    if (!reader)
        return list;

    // Most of a scan is the system copying the file, which spreads well over the cores.
    scan.reader = &*reader;
    const int cores = std::clamp(int(std::thread::hardware_concurrency()), 1, kMaxThreads);
    const int blocks = (scan.count + kBlockRecords - 1) / kBlockRecords;
    scan.segmentRecords =
        std::clamp(blocks / (cores * kSegmentsPerThread), 1, kSegmentBlocks) * kBlockRecords;
    scan.segments.resize(
        std::size_t((qint64(scan.count) + scan.segmentRecords - 1) / scan.segmentRecords));
    scan.last = int(scan.segments.size());
    const int threads = std::max(1, std::min(cores, int(scan.segments.size())));
    for (int t = 0; t < threads; ++t)
        scan.collectors.emplace_back(filter, precheck, layout, keepCards);
    {
        std::vector<std::jthread> helpers;
        for (int t = 1; t < threads; ++t)
            helpers.emplace_back([&scan, t] { scanSegments(scan, t); });
        scanSegments(scan, 0);
    }

    // The segments' lines in file order, up to the one the list ends in.
    std::vector<RawLineList::Run> runs;
    for (const Segment& segment : scan.segments) {
        // Every segment before the one the list ends in was judged; none after it is needed.
        if (segment.thread < 0)
            break;
        const auto t = std::size_t(segment.thread);
        runs.push_back({t, segment.firstLine, segment.endLine});
        if (keepCards) {
            const std::vector<TSchedaProdotto>& cards = scan.collectors[t].cards();
            list.cards.insert(list.cards.end(), cards.begin() + std::ptrdiff_t(segment.firstLine),
                              cards.begin() + std::ptrdiff_t(segment.endLine));
        }
        if (segment.stoppedAt) {
            list.status.stoppedAt = *segment.stoppedAt;
            break;
        }
        if (segment.failedAt != 0) {
            if (segment.error)
                setFailure(list.status, *segment.error);
            else
                setShortened(list.status, segment.failedAt);
            list.status.stoppedAt = segment.failedAt;
            break;
        }
    }
    std::vector<RawLineList> lines;
    for (ListCollector& collector : scan.collectors)
        lines.push_back(collector.takeLines());
    list.lines = RawLineList::gather(lines, runs);
    list.order = list.lines.sortedOrder(threads);
    return list;
}
