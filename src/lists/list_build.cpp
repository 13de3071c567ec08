#include "lists/list_build.h"

#include "archive/archive.h"
#include "archive/codec.h"
#include "common/text.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <optional>
#include <vector>

namespace {

// Records read at once: about 660 KB, large enough for the read calls not to matter.
constexpr int kBlockRecords = 256;

int readBlock(Archive& archive, int first, int count, char* out)
{
    for (int i = 0; i < count; ++i) {
        const TSchedaProdotto card = archive.ReadCard(first + i);
        std::memcpy(out + std::size_t(i) * TSchedaProdotto::Size, card.bytes.data(),
                    TSchedaProdotto::Size);
    }
    return count;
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
    const std::vector<std::size_t> order = m_lines.sortedOrder();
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
    std::optional<int> failedAt;
    QString error;
    const int count = archive.CardCount();
    std::vector<char> block(std::size_t(kBlockRecords) * TSchedaProdotto::Size);
    for (int first = 0; first < count && !failedAt && !collector.stoppedAt();) {
        const int wanted = std::min(kBlockRecords, count - first);
        int got = 0;
        try {
            got = readBlock(archive, first, wanted, block.data());
        } catch (const ArchiveError&) {
            // Read the block again record by record, so that the records before the one that
            // fails are still listed and the failure names its record.
            for (got = 0; got < wanted; ++got) {
                try {
                    readBlock(archive, first + got, 1,
                              block.data() + std::size_t(got) * TSchedaProdotto::Size);
                } catch (const ArchiveError& e) {
                    failedAt = first + got + 1;
                    error = QString::fromStdString(e.what());
                    break;
                }
            }
        }
        for (int i = 0; i < got; ++i) {
            if (!collector.visit(block.data() + std::size_t(i) * TSchedaProdotto::Size,
                                 first + i + 1))
                break;
        }
        if (got == 0 && !failedAt) {
            failedAt = first + 1;
            error = QStringLiteral("the archive ended before record %1").arg(first + 1);
        }
        first += got;
    }
    BuiltList list = collector.toBuiltList();
    if (failedAt) {
        list.stoppedAt = failedAt;
        list.archiveFailed = true;
        list.error = error;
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
        const int count = archive.CardCount();
        for (int index = 0; index < count; ++index) {
            const TSchedaProdotto card = archive.ReadCard(index);
            if (trimText(RigaRiepilogo(card, layout)) == wanted) {
                recall.card = card;
                recall.number = index + 1;
            }
        }
        archive.CloseArchive();
    } catch (const ArchiveError&) {
        recall.archiveFailed = true;
    }
    return recall;
}
