#include "cli/report_waste.h"

#include "archive/archive_error.h"
#include "cli/report_io.h"
#include "cli/report_movements.h"
#include "cli/report_run.h"
#include "common/clock.h"
#include "common/formats.h"
#include "stock/alert_settings.h"
#include "stock/lot_lines.h"
#include "stock/money_cents.h"

#include <QDir>
#include <QIODevice>

#include <cerrno>

namespace {

// How json writes a column's value: a string, a bare number, or a string that is null when
// empty. A number column is null when its text is empty too.
enum class Json { Text, Number, TextOrNull };

// A column of csv and json: its name and its value as a text.
template <typename Row> struct Column
{
    const char* name;
    QString (*text)(const Row&);
    Json json = Json::Text;
};

template <typename Row, std::size_t N>
QByteArray csvTable(const QList<Row>& rows, const Column<Row> (&columns)[N])
{
    QByteArray out;
    for (const Column<Row>& column : columns)
        out.append(out.isEmpty() ? "" : ",").append(column.name);
    out.append("\r\n");
    for (const Row& row : rows) {
        for (std::size_t c = 0; c < N; ++c) {
            const QString value = columns[c].text(row);
            out.append(c == 0 ? "" : ",")
                .append(columns[c].json == Json::Number ? value.toUtf8() : csvField(value));
        }
        out.append("\r\n");
    }
    return out;
}

template <typename Row, std::size_t N>
QByteArray jsonTable(const QList<Row>& rows, const Column<Row> (&columns)[N])
{
    QByteArray out = "[";
    for (qsizetype i = 0; i < rows.size(); ++i) {
        out.append(i == 0 ? "\n  {" : ",\n  {");
        for (std::size_t c = 0; c < N; ++c) {
            out.append(c == 0 ? "\"" : ", \"").append(columns[c].name).append("\": ");
            const QString value = columns[c].text(rows.at(i));
            if (value.isEmpty() && columns[c].json != Json::Text)
                out.append("null");
            else if (columns[c].json == Json::Number)
                out.append(value.toUtf8());
            else
                appendJsonString(out, value);
        }
        out.append('}');
    }
    out.append(rows.isEmpty() ? "]\n" : "\n]\n");
    return out;
}

// The parts of a text line joined, a line break inside one (a damaged name) made a blank.
QByteArray textLine(const QStringList& parts)
{
    QString line = parts.join(QStringLiteral(" \u00B7 "));
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    return line.toUtf8() + '\n';
}

QString euro(qint64 cents)
{
    return QStringLiteral("\u20AC ") + centsText(cents);
}

QString daysLeftText(int days)
{
    if (days == 0)
        return QStringLiteral("scade oggi");
    return days == 1 ? QStringLiteral("manca 1 giorno")
                     : QStringLiteral("mancano %1 giorni").arg(days);
}

using Sell = SellFirstLine;
const Column<Sell> kSellColumns[] = {
    {"Scheda", [](const Sell& l) { return QString::number(l.record); }, Json::Number},
    {"Codice", [](const Sell& l) { return l.code; }},
    {"Nome", [](const Sell& l) { return l.name; }},
    {"Tipologia", [](const Sell& l) { return l.category; }},
    {"DataSca", [](const Sell& l) { return dateText(l.expiry); }},
    {"GiorniRimasti", [](const Sell& l) { return QString::number(l.daysLeft); }, Json::Number},
    {"Giacenza", [](const Sell& l) { return QString::number(l.stock); }, Json::Number},
    {"ValoreCosto", [](const Sell& l) { return centsText(l.costValue); }},
    {"ValorePrezzo", [](const Sell& l) { return centsText(l.priceValue); }},
    {"Ribasso", [](const Sell& l) { return l.markdown ? QString::number(*l.markdown) : QString(); },
     Json::Number},
    {"PrezzoRibassato", [](const Sell& l) { return centsText(l.markedDownPrice); }},
};

QByteArray sellFirstText(const QList<SellFirstLine>& lines)
{
    QByteArray out;
    for (const SellFirstLine& l : lines) {
        QStringList parts{dateText(l.expiry),
                          daysLeftText(l.daysLeft),
                          l.code,
                          l.name,
                          l.category.isEmpty() ? kNoCategory : l.category,
                          QStringLiteral("giacenza %1").arg(l.stock),
                          QStringLiteral("valore al costo %1, al prezzo %2")
                              .arg(euro(l.costValue), euro(l.priceValue))};
        parts << (l.markdown ? QStringLiteral("ribasso del %1%: %2 al pezzo")
                                   .arg(*l.markdown)
                                   .arg(euro(l.markedDownPrice))
                             : QStringLiteral("nessun ribasso"));
        parts << QStringLiteral("scheda n. %1").arg(l.record);
        out.append(textLine(parts));
    }
    if (!lines.isEmpty())
        out.append('\n');
    const SellFirstTotals totals = sellFirstTotals(lines);
    const QString count = lines.size() == 1 ? QStringLiteral("1 lotto")
                                            : QStringLiteral("%1 lotti").arg(lines.size());
    out.append(QStringLiteral("Totale: %1 \u00B7 valore al costo %2, al prezzo %3\n")
                   .arg(count, euro(totals.costValue), euro(totals.priceValue))
                   .toUtf8());
    return out;
}

const Column<WasteRow> kWasteColumns[] = {
    {"Mese", [](const WasteRow& r) { return r.month; }},
    {"Categoria", [](const WasteRow& r) { return r.category; }},
    {"Scartati", [](const WasteRow& r) { return QString::number(r.quantity); }, Json::Number},
    {"Costo", [](const WasteRow& r) { return centsText(r.cost); }},
    {"Ricevuti", [](const WasteRow& r) { return QString::number(r.received); }, Json::Number},
    // A text, "12,5", as the money is; null in json when nothing was received.
    {"QuotaScarti", [](const WasteRow& r) { return wasteShareText(r); }, Json::TextOrNull},
};

// "scartati 3 pezzi · costo € 3,60 · ricevuti 20 pezzi · 15,0% dei ricevuti".
QStringList wasteParts(const WasteRow& row)
{
    const QString share = wasteShareText(row);
    return {QStringLiteral("scartati %1").arg(piecesText(row.quantity)),
            QStringLiteral("costo %1").arg(euro(row.cost)),
            QStringLiteral("ricevuti %1").arg(piecesText(row.received)),
            share.isEmpty() ? QStringLiteral("\u2014") : share + QStringLiteral("% dei ricevuti")};
}

QByteArray wasteText(const WasteReport& report)
{
    QByteArray out;
    for (const WasteRow& row : report.rows)
        out.append(textLine(QStringList{row.month, row.category} + wasteParts(row)));
    if (!report.rows.isEmpty())
        out.append('\n');
    out.append(QByteArray("Totale: ") + textLine(wasteParts(report.total)));
    return out;
}

// Writes the bytes; the exit code of a failed write, or nothing.
std::optional<int> written(QIODevice& out, QIODevice& err, const QByteArray& bytes,
                           const QString& what)
{
    const std::optional<int> error = writeAll(out, bytes);
    if (error && *error != EPIPE)
        return outputFailed(err, what, *error);
    return std::nullopt;
}

} // namespace

QByteArray sellFirstBytes(const QList<SellFirstLine>& lines, ReportFormat format)
{
    switch (format) {
    case ReportFormat::Csv:
        return csvTable(lines, kSellColumns);
    case ReportFormat::Json:
        return jsonTable(lines, kSellColumns);
    case ReportFormat::Testo:
    case ReportFormat::Xlsx: // workbooks are for the export only
    case ReportFormat::Ods:
        break;
    }
    return sellFirstText(lines);
}

QByteArray wasteBytes(const WasteReport& report, ReportFormat format)
{
    switch (format) {
    case ReportFormat::Csv:
        return csvTable(report.rows, kWasteColumns);
    case ReportFormat::Json:
        return jsonTable(report.rows, kWasteColumns);
    case ReportFormat::Testo:
    case ReportFormat::Xlsx: // workbooks are for the export only
    case ReportFormat::Ods:
        break;
    }
    return wasteText(report);
}

int runSellFirst(const ReportOptions& options, const QString& folder, QIODevice& out,
                 QIODevice& err)
{
    const QString archive = QDir(folder).filePath(kArchiveFileName);
    const AlertSettings settings = readAlertSettings(QDir(folder).filePath(kSettingsFileName));
    for (const QString& warning : settings.warnings)
        message(err, warning);
    const SellFirstList list = sellFirst(settings, options.today.value_or(today()), archive);
    if (list.end.archiveFailed && list.end.stoppedAt.value_or(0) == 0) {
        archiveFailed(err, archive, list.end);
        return kExitUnreadable;
    }
    const QString what = QStringLiteral("l'elenco");
    if (const std::optional<int> code =
            written(out, err, sellFirstBytes(list.lines, options.format), what))
        return *code;
    // A reader that stopped early still hears how the archive was read.
    return scanEndCode(err, archive, list.end, what);
}

int runWaste(const ReportOptions& options, const QString& folder, QIODevice& out, QIODevice& err)
{
    const std::optional<MovementLog> log = readJournalOf(folder, err);
    if (!log)
        return kExitUnreadable;
    const QString archive = QDir(folder).filePath(kArchiveFileName);
    CategoryOf categories;
    try {
        categories = archiveCategories(log->movements, archive);
    } catch (const ArchiveError& e) {
        ScanEnd end;
        end.fail(e, std::nullopt);
        archiveFailed(err, archive, end);
        return kExitUnreadable;
    }
    const WasteReport report =
        wasteReport(log->movements, categories, DayRange{options.from, options.to});
    if (const std::optional<int> code = written(out, err, wasteBytes(report, options.format),
                                                QStringLiteral("il riepilogo degli scarti")))
        return *code;
    return kExitOk;
}
