#include "lists/list_build.h"

#include "archive/archive.h"
#include "archive/archive_reader.h"
#include "archive/codec.h"
#include "common/text.h"
#include "lists/list_scan.h"
#include "lists/raw_lines.h"

#include <cstring>
#include <optional>

BuiltList buildList(const QString& path, const ListFilter& filter, LineLayout layout,
                    const RecordPrecheck& precheck)
{
    BuiltList list;
    std::optional<Archive> archive;
    try {
        archive.emplace(Archive::OpenArchive(path));
    } catch (const ArchiveError& e) {
        list.fail(e, 0);
        return list;
    }
    {
        ArchiveReader reader = ArchiveReader::over(*archive);
        const ScannedList scanned = scanList(reader, filter, precheck, layout, false);
        static_cast<ScanEnd&>(list) = scanned.end();
        list.lines.reserve(qsizetype(scanned.size()));
        list.numbers.reserve(qsizetype(scanned.size()));
        for (std::size_t k = 0; k < scanned.size(); ++k) {
            list.lines.append(scanned.line(k));
            list.numbers.append(scanned.number(k));
        }
    }
    try {
        archive->CloseArchive();
    } catch (const ArchiveError& e) {
        // Every line was gathered; the failing close is still a failure of the build.
        list.fail(e, std::nullopt);
    }
    return list;
}

Recall recallCard(const QString& path, LineLayout layout, const QString& selectedLine)
{
    Recall recall;
    const QString wanted = trimText(selectedLine);
    try {
        Archive archive = Archive::OpenArchive(path);
        ArchiveReader reader = ArchiveReader::over(archive);
        std::string line;
        const ScanEnd end =
            forEachRecordBlock(reader, 0, archive.CardCount(), [&](const char* record, int number) {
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
        if (end.archiveFailed)
            throw ArchiveError(end.error.toStdString());
        archive.CloseArchive();
    } catch (const ArchiveError&) {
        recall.archiveFailed = true;
    }
    return recall;
}
