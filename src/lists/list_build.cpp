#include "lists/list_build.h"

#include "archive/archive.h"
#include "archive/archive_reader.h"
#include "archive/codec.h"
#include "common/text.h"
#include "lists/scan/list_scan.h"
#include "lists/scan/raw_lines.h"

#include <cstring>
#include <optional>

ScannedBuild scanBuild(const QString& path, const ListFilter& filter, LineLayout layout,
                       const RecordPrecheck& precheck, bool keepCards)
{
    ScannedBuild built;
    std::optional<Archive> archive;
    try {
        archive.emplace(Archive::OpenArchive(path));
    } catch (const ArchiveError& e) {
        built.end.fail(e, 0);
        return built;
    }
    {
        ArchiveReader reader = ArchiveReader::over(*archive);
        built.list = scanList(reader, filter, precheck, layout, keepCards);
        built.end = built.list.end();
    }
    try {
        archive->CloseArchive();
    } catch (const ArchiveError& e) {
        // Every line was gathered; the failing close is still a failure of the build.
        built.end.fail(e, std::nullopt);
    }
    return built;
}

Recall recallCard(const QString& path, LineLayout layout, const QString& selectedLine)
{
    Recall recall;
    // Every byte of a line decodes to one character, and the characters trimmed away are those
    // of the bytes trimmed away: so a line matches when its stored bytes, trimmed, are the
    // selected line's. A line with a character no record can hold matches none.
    const std::optional<QByteArray> wantedBytes = toWindows1252Exactly(trimText(selectedLine));
    const bool possible = wantedBytes.has_value();
    const std::string_view wantedRaw =
        possible ? std::string_view(wantedBytes->constData(), std::size_t(wantedBytes->size()))
                 : std::string_view();
    // The match test on a record's bytes: a precheck that settles every record, and the same
    // test as the list's filter.
    const RecordPrecheck precheck = [wantedRaw, layout](const char* record) {
        return rawLineIs(record, layout, wantedRaw) ? Quick::List : Quick::Skip;
    };
    const ListFilter filter = [wantedRaw, layout](const TSchedaProdotto& card) {
        return rawLineIs(card.bytes.data(), layout, wantedRaw) ? Verdict::Listed : Verdict::Skipped;
    };
    try {
        Archive archive = Archive::OpenArchive(path);
        if (possible) {
            ArchiveReader reader = ArchiveReader::over(archive);
            // The matches of the records read before any failure, as a scan in file order
            // would have met them; the last one wins.
            const ScannedList found = scanList(reader, filter, precheck, layout, true);
            for (std::size_t k = 0; k < found.size(); ++k) {
                if (found.number(k) > recall.number) {
                    recall.number = found.number(k);
                    recall.card = found.card(k);
                }
            }
            if (found.end().archiveFailed)
                throw ArchiveError(found.end().error.toStdString());
        }
        archive.CloseArchive();
    } catch (const ArchiveError&) {
        recall.archiveFailed = true;
    }
    return recall;
}
