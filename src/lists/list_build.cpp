#include "lists/list_build.h"

#include "archive/archive.h"
#include "archive/codec.h"
#include "common/large_memory.h"
#include "common/text.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <numeric>
#include <optional>
#include <vector>

namespace {

// Records read at once: about 660 KB, large enough for the read calls not to matter.
constexpr int kBlockRecords = 256;

// Reads the archive in blocks and hands each record to `visit` until it returns false. A block
// that fails is read again record by record, so that the records before the failing one are
// still visited; the failing record's number and the failure are returned.
struct ReadFailure
{
    int number = 0;
    QString error;
};
std::optional<ReadFailure> forEachCard(Archive& archive,
                                       const std::function<bool(const char*, int)>& visit)
{
    const int count = archive.CardCount();
    const LargeBuffer block(std::size_t(kBlockRecords) * TSchedaProdotto::Size);
    for (int first = 0; first < count;) {
        const int wanted = std::min(kBlockRecords, count - first);
        int got = 0;
        std::optional<ReadFailure> failure;
        try {
            got = archive.ReadBlock(first, wanted, block.data());
            if (got == 0)
                failure = ReadFailure{first + 1, QStringLiteral("the archive ended early")};
        } catch (const ArchiveError&) {
            for (got = 0; got < wanted && !failure; ++got) {
                try {
                    if (archive.ReadBlock(first + got, 1,
                                          block.data() +
                                              std::size_t(got) * TSchedaProdotto::Size) != 1)
                        failure =
                            ReadFailure{first + got + 1, QStringLiteral("the archive ended early")};
                } catch (const ArchiveError& e) {
                    failure = ReadFailure{first + got + 1, QString::fromStdString(e.what())};
                }
                if (failure)
                    break;
            }
        }
        for (int i = 0; i < got; ++i) {
            if (!visit(block.data() + std::size_t(i) * TSchedaProdotto::Size, first + i + 1))
                return std::nullopt;
        }
        if (failure)
            return failure;
        first += got;
    }
    return std::nullopt;
}

} // namespace

ListCollector::ListCollector(ListFilter filter, RecordPrecheck precheck, LineLayout layout,
                             bool keepCards)
    : m_filter(std::move(filter)), m_precheck(std::move(precheck)), m_layout(layout),
      m_keepCards(keepCards)
{
}

bool ListCollector::visit(const char* record, int number)
{
    const Quick quick = m_precheck ? m_precheck(record) : Quick::Judge;
    if (quick == Quick::Skip)
        return true;
    const bool copy = quick == Quick::Judge || m_keepCards;
    if (copy)
        std::memcpy(m_card.bytes.data(), record, TSchedaProdotto::Size);
    const Verdict verdict = quick == Quick::List ? Verdict::Listed : m_filter(m_card);
    if (verdict == Verdict::Stop) {
        m_stoppedAt = number;
        return false;
    }
    if (verdict == Verdict::Listed) {
        m_lines.add(record, m_layout, number);
        if (m_keepCards)
            m_cards.push_back(m_card);
    }
    return true;
}

BuiltList ListCollector::toBuiltList() const
{
    BuiltList list;
    const LineOrder order = m_lines.sortedOrder();
    list.lines.reserve(qsizetype(order.size()));
    list.numbers.reserve(qsizetype(order.size()));
    for (const std::size_t i : order) {
        const std::string_view raw = m_lines.line(i);
        list.lines.append(fromWindows1252(QByteArrayView(raw.data(), qsizetype(raw.size()))));
        list.numbers.append(m_lines.number(i));
    }
    list.stoppedAt = m_stoppedAt;
    return list;
}

BuiltList scanArchive(Archive& archive, const ListFilter& filter, LineLayout layout,
                      const RecordPrecheck& precheck)
{
    ListCollector collector(filter, precheck, layout);
    const std::optional<ReadFailure> failure = forEachCard(
        archive, [&](const char* record, int number) { return collector.visit(record, number); });
    BuiltList list = collector.toBuiltList();
    if (failure) {
        list.stoppedAt = failure->number;
        list.archiveFailed = true;
        list.error = failure->error;
    }
    return list;
}

BuiltList buildList(const QString& path, const ListFilter& filter, LineLayout layout,
                    const RecordPrecheck& precheck)
{
    std::optional<Archive> archive;
    try {
        archive.emplace(Archive::OpenArchive(path));
    } catch (const ArchiveError& e) {
        BuiltList list;
        list.stoppedAt = 0;
        list.archiveFailed = true;
        list.error = QString::fromStdString(e.what());
        return list;
    }
    BuiltList list = scanArchive(*archive, filter, layout, precheck);
    try {
        archive->CloseArchive();
    } catch (const ArchiveError& e) {
        // Every line was gathered; the failing close is still a failure of the build.
        list.archiveFailed = true;
        list.error = QString::fromStdString(e.what());
    }
    return list;
}

void sortList(BuiltList& list)
{
    std::vector<qsizetype> order(list.lines.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return lineLess(list.lines.at(a), list.lines.at(b));
    });
    QStringList lines;
    QList<int> numbers;
    lines.reserve(list.lines.size());
    numbers.reserve(list.numbers.size());
    for (qsizetype i : order) {
        lines.append(list.lines.at(i));
        numbers.append(list.numbers.at(i));
    }
    list.lines = std::move(lines);
    list.numbers = std::move(numbers);
}

Recall recallCard(const QString& path, LineLayout layout, const QString& selectedLine)
{
    Recall recall;
    const QString wanted = trimText(selectedLine);
    try {
        Archive archive = Archive::OpenArchive(path);
        std::string line;
        const std::optional<ReadFailure> failure =
            forEachCard(archive, [&](const char* record, int number) {
                line.clear();
                appendRawSummaryLine(line, record, layout);
                const QString text =
                    fromWindows1252(QByteArrayView(line.data(), qsizetype(line.size())));
                if (trimText(text) == wanted) {
                    recall.card.emplace();
                    std::memcpy(recall.card->bytes.data(), record, TSchedaProdotto::Size);
                    recall.number = number;
                }
                return true;
            });
        if (failure)
            throw ArchiveError(failure->error.toStdString());
        archive.CloseArchive();
    } catch (const ArchiveError&) {
        recall.archiveFailed = true;
    }
    return recall;
}
