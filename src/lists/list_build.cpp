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
    // Every byte of a line decodes to one character, and the characters trimmed away are those
    // of the bytes trimmed away: so a line matches when its stored bytes, trimmed, are the
    // selected line's. A line with a character no record can hold matches none.
    const QString wanted = trimText(selectedLine);
    const QByteArray wantedBytes = toWindows1252(wanted);
    const bool possible = fromWindows1252(wantedBytes) == wanted;
    const std::string_view wantedRaw(wantedBytes.constData(), std::size_t(wantedBytes.size()));
    // The match test on a record's bytes: a precheck (one copy per scanning thread, each with
    // its own line) that settles every record, and the same test as the list's filter.
    auto matches = [wantedRaw, layout, line = std::string()](const char* record) mutable {
        line.clear();
        appendRawSummaryLine(line, record, layout);
        std::string_view text(line);
        while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32)
            text.remove_prefix(1);
        while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32)
            text.remove_suffix(1);
        return text == wantedRaw;
    };
    const RecordPrecheck precheck = [matches](const char* record) mutable {
        return matches(record) ? Quick::List : Quick::Skip;
    };
    const ListFilter filter = [matches](const TSchedaProdotto& card) mutable {
        return matches(card.bytes.data()) ? Verdict::Listed : Verdict::Skipped;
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
