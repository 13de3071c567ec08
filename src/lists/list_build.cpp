#include "lists/list_build.h"

#include "archive/archive.h"
#include "common/text.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

BuiltList scanArchive(Archive& archive, const ListFilter& filter, LineLayout layout)
{
    BuiltList list;
    const int count = archive.CardCount();
    for (int index = 0; index < count; ++index) {
        TSchedaProdotto card;
        try {
            card = archive.ReadCard(index);
        } catch (const ArchiveError& e) {
            list.stoppedAt = index + 1;
            list.archiveFailed = true;
            list.error = QString::fromStdString(e.what());
            break;
        }
        const Verdict verdict = filter(card);
        if (verdict == Verdict::Stop) {
            list.stoppedAt = index + 1;
            break;
        }
        if (verdict == Verdict::Listed) {
            list.lines.append(RigaRiepilogo(card, layout));
            list.numbers.append(index + 1);
        }
    }
    sortList(list);
    return list;
}

BuiltList buildList(const QString& path, const ListFilter& filter, LineLayout layout)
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
    BuiltList list = scanArchive(*archive, filter, layout);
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
