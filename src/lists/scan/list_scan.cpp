#include "lists/scan/list_scan.h"

#include "archive/archive.h"
#include "archive/archive_reader.h"
#include "archive/codec.h"
#include "common/processors.h"
#include "lists/scan/list_seams.h"

#include <QByteArrayView>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>
#include <thread>

namespace {

// Threads of a scan at most; beyond a few, the disk or the memory is the limit.
constexpr int kMaxThreads = 4;
constexpr int kSegmentBlocks = 16;
constexpr int kSegmentsPerThread = 4;

std::function<list_scan::Split(int count)> g_split;

// The processors the program may use, asked once: the answer needs a system call.
int cores()
{
    static const int count = std::clamp(usableProcessors(), 1, kMaxThreads);
    return count;
}

// Records per segment and threads for an archive of `count` records.
list_scan::Split splitOf(int count)
{
    if (g_split) {
        const list_scan::Split split = g_split(count);
        return {std::max(1, split.segmentRecords), std::clamp(split.threads, 1, kMaxThreads)};
    }
    const int blocks = (count + kBlockRecords - 1) / kBlockRecords;
    return {std::clamp(blocks / (cores() * kSegmentsPerThread), 1, kSegmentBlocks) * kBlockRecords,
            cores()};
}

// Gathers a list from records met in file order: the precheck (when given) settles what it can
// on the raw bytes, the filter judges the rest, and the listed ones keep their summary line
// (and, when asked for, the card).
class ListCollector
{
public:
    // With `countOnly`, the listed records are only counted: no line, no card.
    ListCollector(ListFilter filter, RecordPrecheck precheck, LineLayout layout, bool keepCards,
                  bool countOnly = false)
        : m_filter(std::move(filter)), m_precheck(std::move(precheck)), m_layout(layout),
          m_keepCards(keepCards && !countOnly), m_countOnly(countOnly)
    {
    }

    // Judges one record; false when the filter stops the list at it.
    bool visit(const char* record, int number)
    {
        const Quick quick = m_precheck ? m_precheck(record) : Quick::Judge;
        if (quick == Quick::Skip)
            return true;
        if (quick == Quick::Judge || m_keepCards)
            std::memcpy(m_card.bytes.data(), record, TSchedaProdotto::Size);
        const Verdict verdict = quick == Quick::List ? Verdict::Listed : m_filter(m_card);
        if (verdict == Verdict::Stop)
            return false;
        if (verdict == Verdict::Listed && m_countOnly) {
            ++m_count;
        } else if (verdict == Verdict::Listed) {
            m_lines.add(record, m_layout, number);
            if (m_keepCards)
                m_cards.push_back(m_card);
        }
        return true;
    }

    std::size_t lineCount() const { return m_countOnly ? m_count : m_lines.size(); }
    const std::vector<TSchedaProdotto>& cards() const { return m_cards; }
    RawLineList takeLines() { return std::move(m_lines); }

private:
    ListFilter m_filter;
    RecordPrecheck m_precheck;
    LineLayout m_layout;
    bool m_keepCards;
    bool m_countOnly;
    std::size_t m_count = 0;
    TSchedaProdotto m_card;
    RawLineList m_lines;
    std::vector<TSchedaProdotto> m_cards;
};

// What came of one segment: which thread judged it, the lines it added there, and how it ended.
struct Segment
{
    int thread = -1;
    std::size_t firstLine = 0;
    std::size_t endLine = 0;
    ScanEnd end;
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
    ListCollector& collector = scan.collectors[std::size_t(thread)];
    const RecordVisit visit = [&collector](const char* record, int number) {
        return collector.visit(record, number);
    };
    for (;;) {
        const int s = scan.next++;
        if (s >= int(scan.segments.size()) || s > scan.last.load())
            return;
        Segment& segment = scan.segments[std::size_t(s)];
        segment.thread = thread;
        segment.firstLine = collector.lineCount();
        const int first = s * scan.segmentRecords;
        const int end = int(std::min<qint64>(qint64(first) + scan.segmentRecords, scan.count));
        segment.end = forEachRecordBlock(*scan.reader, first, end, visit);
        segment.endLine = collector.lineCount();
        if (segment.end.stoppedAt) {
            int seen = scan.last.load();
            while (s < seen && !scan.last.compare_exchange_weak(seen, s)) {
            }
            return;
        }
    }
}

} // namespace

void list_scan::setSplitForTesting(std::function<Split(int count)> split)
{
    g_split = std::move(split);
}

QString ScannedList::line(std::size_t k) const
{
    const std::string_view raw = rawLine(k);
    return fromWindows1252(QByteArrayView(raw.data(), qsizetype(raw.size())));
}

ScannedList emptyScan(ScanEnd end)
{
    ScannedList list;
    list.m_end = std::move(end);
    return list;
}

namespace {

// Judges every segment up to the one the list ends in, on up to kMaxThreads threads; false
// when the archive could not be counted (`end` then says why).
bool runSplitScan(SplitScan& scan, ArchiveReader& reader, const ListFilter& filter,
                  const RecordPrecheck& precheck, LineLayout layout, bool keepCards, bool countOnly,
                  ScanEnd& end)
{
    scan.reader = &reader;
    try {
        scan.count = reader.CardCount();
    } catch (const ArchiveError& e) {
        end.fail(e, 0);
        return false;
    }
    const list_scan::Split split = splitOf(scan.count);
    scan.segmentRecords = split.segmentRecords;
    scan.segments.resize(
        std::size_t((qint64(scan.count) + scan.segmentRecords - 1) / scan.segmentRecords));
    scan.last = int(scan.segments.size());
    const int threads = std::max(1, std::min(split.threads, int(scan.segments.size())));
    scan.collectors.reserve(std::size_t(threads));
    for (int t = 0; t < threads; ++t)
        scan.collectors.emplace_back(filter, precheck, layout, keepCards, countOnly);
    std::vector<std::jthread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back([&scan, t] { scanSegments(scan, t); });
    scanSegments(scan, 0);
    return true;
}

} // namespace

ScannedList scanList(ArchiveReader& reader, const ListFilter& filter,
                     const RecordPrecheck& precheck, LineLayout layout, bool keepCards)
{
    ScannedList list;
    SplitScan scan;
    if (!runSplitScan(scan, reader, filter, precheck, layout, keepCards, false, list.m_end))
        return list;
    const int threads = int(scan.collectors.size());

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
            list.m_cards.insert(list.m_cards.end(),
                                cards.begin() + std::ptrdiff_t(segment.firstLine),
                                cards.begin() + std::ptrdiff_t(segment.endLine));
        }
        if (segment.end.stoppedAt) {
            list.m_end = segment.end;
            break;
        }
    }
    std::vector<RawLineList> lines;
    for (ListCollector& collector : scan.collectors)
        lines.push_back(collector.takeLines());
    list.m_lines = RawLineList::gather(lines, runs);
    list.m_order = list.m_lines.sortedOrder(threads);
    return list;
}

std::optional<ArchiveReader> openForScan(const QString& path, ScanEnd& end)
{
    try {
        return ArchiveReader::open(path);
    } catch (const ArchiveError& e) {
        end.fail(e, 0);
        return std::nullopt;
    }
}

ListCount countList(ArchiveReader& reader, const ListFilter& filter, const RecordPrecheck& precheck)
{
    ListCount result;
    SplitScan scan;
    if (!runSplitScan(scan, reader, filter, precheck, LineLayout::General, false, true, result.end))
        return result;
    // As the lines are gathered: every segment up to the one the list ends in.
    for (const Segment& segment : scan.segments) {
        if (segment.thread < 0)
            break;
        result.count += segment.endLine - segment.firstLine;
        if (segment.end.stoppedAt) {
            result.end = segment.end;
            break;
        }
    }
    return result;
}

ListCount countList(const QString& path, const ListFilter& filter, const RecordPrecheck& precheck)
{
    ListCount result;
    std::optional<ArchiveReader> reader = openForScan(path, result.end);
    if (!reader)
        return result;
    return countList(*reader, filter, precheck);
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

namespace {

// How one segment went for each list counted in one pass: the records listed, and the record the
// list stopped at, if it did; and how the segment's reading ended.
struct MultiSegment
{
    std::vector<std::size_t> counts;
    std::vector<std::optional<int>> stops;
    ScanEnd end;
    bool judged = false;
};

// Judges one record for every list that has not stopped in the segment yet; the card is copied
// once, for the first list whose quick look cannot settle the record.
class MultiCounter
{
public:
    explicit MultiCounter(const std::vector<CountedList>& lists) : m_lists(lists) {}

    void visit(const char* record, int number, MultiSegment& segment)
    {
        bool copied = false;
        for (std::size_t l = 0; l < m_lists.size(); ++l) {
            if (segment.stops[l])
                continue;
            const CountedList& list = m_lists[l];
            const Quick quick = list.precheck ? list.precheck(record) : Quick::Judge;
            if (quick == Quick::Skip)
                continue;
            if (quick == Quick::List) {
                ++segment.counts[l];
                continue;
            }
            if (!copied) {
                std::memcpy(m_card.bytes.data(), record, TSchedaProdotto::Size);
                copied = true;
            }
            const Verdict verdict = list.filter(m_card);
            if (verdict == Verdict::Stop)
                segment.stops[l] = number;
            else if (verdict == Verdict::Listed)
                ++segment.counts[l];
        }
    }

private:
    const std::vector<CountedList>& m_lists;
    TSchedaProdotto m_card;
};

} // namespace

std::vector<ListCount> countLists(ArchiveReader& reader, const std::vector<CountedList>& lists)
{
    std::vector<ListCount> results(lists.size());
    int count = 0;
    try {
        count = reader.CardCount();
    } catch (const ArchiveError& e) {
        for (ListCount& result : results)
            result.end.fail(e, 0);
        return results;
    }
    const list_scan::Split split = splitOf(count);
    const int segmentRecords = split.segmentRecords;
    std::vector<MultiSegment> segments(
        std::size_t((qint64(count) + segmentRecords - 1) / segmentRecords));
    for (MultiSegment& segment : segments) {
        segment.counts.assign(lists.size(), 0);
        segment.stops.assign(lists.size(), std::nullopt);
    }
    std::atomic<int> next{0};
    // The segment where the reading failed, once a thread has met it; later ones are not needed.
    std::atomic<int> last{int(segments.size())};
    const auto work = [&] {
        MultiCounter counter(lists);
        for (;;) {
            const int s = next++;
            if (s >= int(segments.size()) || s > last.load())
                return;
            MultiSegment& segment = segments[std::size_t(s)];
            const int first = s * segmentRecords;
            const int end = int(std::min<qint64>(qint64(first) + segmentRecords, count));
            segment.end = forEachRecordBlock(reader, first, end, [&](const char* record, int n) {
                counter.visit(record, n, segment);
                return true;
            });
            segment.judged = true;
            if (segment.end.stoppedAt) {
                int seen = last.load();
                while (s < seen && !last.compare_exchange_weak(seen, s)) {
                }
                return;
            }
        }
    };
    {
        const int threads = std::max(1, std::min(split.threads, int(segments.size())));
        std::vector<std::jthread> helpers;
        for (int t = 1; t < threads; ++t)
            helpers.emplace_back(work);
        work();
    }
    // Each list as its own scan would end: the segments in file order, up to the first record it
    // stopped at or the reading failed at, whichever comes first.
    for (std::size_t l = 0; l < lists.size(); ++l) {
        ListCount& result = results[l];
        for (const MultiSegment& segment : segments) {
            if (!segment.judged)
                break;
            result.count += segment.counts[l];
            if (segment.stops[l]) {
                result.end = ScanEnd{};
                result.end.stoppedAt = segment.stops[l];
                break;
            }
            if (segment.end.stoppedAt) {
                result.end = segment.end;
                break;
            }
        }
    }
    return results;
}

std::vector<ListCount> countLists(const QString& path, const std::vector<CountedList>& lists)
{
    ScanEnd end;
    std::optional<ArchiveReader> reader = openForScan(path, end);
    if (!reader) {
        std::vector<ListCount> results(lists.size());
        for (ListCount& result : results)
            result.end = end;
        return results;
    }
    return countLists(*reader, lists);
}
