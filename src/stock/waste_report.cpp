#include "stock/waste_report.h"

#include "archive/archive_reader.h"
#include "common/text.h"
#include "stock/money_cents.h"

#include <QMap>
#include <QSet>

#include <algorithm>
#include <utility>

namespace {

bool isScarto(MovementReason reason)
{
    return reason == MovementReason::ScartoScaduto || reason == MovementReason::ScartoDanneggiato ||
           reason == MovementReason::ScartoAltro;
}

// The lines the report reads: what was thrown away and what was received.
bool counted(const Movement& m)
{
    return isScarto(m.reason) || m.reason == MovementReason::Carico;
}

// The 0-based places of the movements an Annullamento reverses (see the header).
QSet<qsizetype> undoneLines(const QList<Movement>& movements)
{
    QSet<qsizetype> undone;
    for (const Movement& m : movements) {
        if (m.reason != MovementReason::Annullamento)
            continue;
        bool ok = false;
        const qsizetype at = m.note.section(QLatin1Char(' '), -1).toLongLong(&ok) - 1;
        if (!ok || at < 0 || at >= movements.size())
            continue;
        const Movement& reversed = movements.at(at);
        if (reversed.reason != MovementReason::Annullamento &&
            reversed.workstation == m.workstation && reversed.record == m.record &&
            reversed.quantity == -m.quantity)
            undone.insert(at);
    }
    return undone;
}

QString monthOf(const QDateTime& at)
{
    const QDate day = at.date();
    return QString::number(day.year()).rightJustified(4, u'0') + u'-' +
           QString::number(day.month()).rightJustified(2, u'0');
}

bool inRange(const DayRange& range, const QDate& day)
{
    return (!range.from || day >= *range.from) && (!range.to || day <= *range.to);
}

} // namespace

WasteReport wasteReport(const QList<Movement>& movements, const CategoryOf& categoryOf,
                        const DayRange& range)
{
    const QSet<qsizetype> undone = undoneLines(movements);
    // By month and category, in that order; `thrown` marks the rows with a Scarto line.
    QMap<std::pair<QString, QString>, std::pair<WasteRow, bool>> rows;
    WasteReport report;
    for (qsizetype i = 0; i < movements.size(); ++i) {
        const Movement& m = movements.at(i);
        if (!counted(m) || undone.contains(i) || !inRange(range, m.at.date()))
            continue;
        const QString month = monthOf(m.at);
        const QString category = categoryOf(m.record, trimText(m.code));
        auto& [row, thrown] = rows[{month, category}];
        row.month = month;
        row.category = category;
        if (m.reason == MovementReason::Carico) {
            row.received = addCents(row.received, m.quantity);
            report.total.received = addCents(report.total.received, m.quantity);
            continue;
        }
        thrown = true;
        const qint64 pieces = -m.quantity; // a Scarto line takes stock out
        row.quantity = addCents(row.quantity, pieces);
        row.cost = addCents(row.cost, timesCents(centsOf(m.cost), pieces));
    }
    for (const auto& [row, thrown] : std::as_const(rows)) {
        if (!thrown)
            continue;
        report.rows.append(row);
        report.total.quantity = addCents(report.total.quantity, row.quantity);
        report.total.cost = addCents(report.total.cost, row.cost);
    }
    return report;
}

CategoryOf archiveCategories(const QList<Movement>& movements, const QString& archive)
{
    QList<int> records;
    for (const Movement& m : movements) {
        if (counted(m) && m.record > 0)
            records.append(m.record);
    }
    std::sort(records.begin(), records.end());
    records.erase(std::unique(records.begin(), records.end()), records.end());

    // Each named card's trimmed code and category.
    QHash<int, std::pair<QString, QString>> cards;
    if (std::optional<ArchiveReader> reader = ArchiveReader::open(archive)) {
        const int count = reader->CardCount();
        TSchedaProdotto card;
        for (int record : std::as_const(records)) {
            if (record > count || reader->readBlock(record - 1, 1, card.bytes.data()) != 1)
                continue;
            cards.insert(record, {trimText(card.field(Field::Codice)),
                                  trimText(card.field(Field::Tipologia))});
        }
    }
    return [cards](int record, const QString& code) {
        const auto it = cards.constFind(record);
        if (it == cards.cend() || it->first != code || it->second.isEmpty())
            return kNoCategory;
        return it->second;
    };
}

QString wasteShareText(const WasteRow& row)
{
    if (row.received <= 0)
        return {};
    // Tenths of a percent, half up, in integers: quantity * 1000 / received.
    const qint64 scaled = timesCents(row.quantity, 1000);
    const qint64 tenths = scaled >= 0 ? (scaled + row.received / 2) / row.received
                                      : (scaled - row.received / 2) / row.received;
    const qint64 magnitude = tenths < 0 ? -tenths : tenths;
    return (tenths < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 10) + u',' +
           QString::number(magnitude % 10);
}
