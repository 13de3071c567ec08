#include "stock/lots.h"

#include "archive/codec.h"
#include "common/text.h"
#include "lists/scan/list_scan.h"

#include <algorithm>
#include <string>
#include <string_view>

QList<CardAt> findLots(const QString& code, const QString& archive)
{
    // Every Windows-1252 byte decodes to one character and back, so comparing the trimmed
    // stored bytes is comparing the trimmed decoded texts, as the import does.
    const std::optional<QByteArray> wanted = toWindows1252Exactly(trimText(code));
    if (!wanted || wanted->isEmpty())
        return {};
    const std::string bytes = wanted->toStdString();
    const auto matches = [bytes](const char* record) {
        return rawTrimmed(record, Field::Codice) == std::string_view(bytes);
    };
    const RecordPrecheck precheck = [matches](const char* record) {
        return matches(record) ? Quick::List : Quick::Skip;
    };
    // Never asked: the precheck settles every record.
    const ListFilter filter = [matches](const TSchedaProdotto& card) {
        return matches(card.bytes.data()) ? Verdict::Listed : Verdict::Skipped;
    };
    const ScannedList list = scanList(archive, filter, precheck, LineLayout::General, true);
    if (list.end().archiveFailed)
        throw ArchiveError(list.end().error.toStdString(), list.end().problem);
    QList<CardAt> lots;
    lots.reserve(qsizetype(list.size()));
    for (std::size_t k = 0; k < list.size(); ++k)
        lots.append({list.number(k) - 1, list.card(k)});
    std::sort(lots.begin(), lots.end(),
              [](const CardAt& a, const CardAt& b) { return a.index < b.index; });
    return lots;
}
