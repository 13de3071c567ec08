#include "cli/report_movements.h"

#include "archive/archive_error.h"
#include "cli/report_io.h"
#include "cli/report_run.h"
#include "common/file_problem.h"
#include "common/text.h"
#include "stock/movement_log.h"

#include <QDir>
#include <QIODevice>

#include <cerrno>

namespace {

// A column of csv and json: its name, and its value as a text, or as a number (json writes it
// bare).
struct Column
{
    const char* name;
    QString (*text)(const Movement&);
    bool number = false;
};

// The columns in the journal's order; the names of the record layout where a field has one.
const Column kColumns[] = {
    {"DataOra", [](const Movement& m) { return movementTimeText(m.at); }},
    {"Postazione", [](const Movement& m) { return m.workstation; }},
    {"Scheda", [](const Movement& m) { return QString::number(m.record); }, true},
    {"Codice", [](const Movement& m) { return m.code; }},
    {"Nome", [](const Movement& m) { return m.name; }},
    {"Causale", [](const Movement& m) { return reasonText(m.reason); }},
    {"Quantita", [](const Movement& m) { return QString::number(m.quantity); }, true},
    {"GiacenzaDopo", [](const Movement& m) { return QString::number(m.stockAfter); }, true},
    {"Costo", [](const Movement& m) { return m.cost; }},
    {"Prezzo", [](const Movement& m) { return m.price; }},
    {"DataSca", [](const Movement& m) { return m.expiry; }},
    {"Note", [](const Movement& m) { return m.note; }},
};

QByteArray movementsCsv(const QList<Movement>& movements)
{
    QByteArray out;
    for (const Column& column : kColumns)
        out.append(out.isEmpty() ? "" : ",").append(column.name);
    out.append("\r\n");
    for (const Movement& m : movements) {
        for (const Column& column : kColumns) {
            if (&column != &kColumns[0])
                out.append(',');
            out.append(column.number ? column.text(m).toUtf8() : csvField(column.text(m)));
        }
        out.append("\r\n");
    }
    return out;
}

QByteArray movementsJson(const QList<Movement>& movements)
{
    QByteArray out = "[";
    for (qsizetype i = 0; i < movements.size(); ++i) {
        out.append(i == 0 ? "\n  {" : ",\n  {");
        for (const Column& column : kColumns) {
            if (&column != &kColumns[0])
                out.append(", ");
            out.append('"').append(column.name).append("\": ");
            const QString value = column.text(movements.at(i));
            if (column.number)
                out.append(value.toUtf8());
            else
                appendJsonString(out, value);
        }
        out.append('}');
    }
    out.append(movements.isEmpty() ? "]\n" : "\n]\n");
    return out;
}

// One movement on one line: a line break of its note or name becomes a blank.
QString movementLine(const Movement& m)
{
    QStringList parts = {movementTimeText(m.at),
                         reasonText(m.reason),
                         quantityText(m.quantity),
                         QStringLiteral("giacenza %1").arg(m.stockAfter),
                         m.code,
                         m.name,
                         QStringLiteral("scheda n. %1").arg(m.record),
                         m.workstation};
    if (!m.note.isEmpty())
        parts << m.note;
    QString line = parts.join(QStringLiteral(" \u00B7 "));
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    return line;
}

QByteArray movementsText(const QList<Movement>& movements)
{
    QByteArray out;
    qint64 in = 0;
    qint64 outgoing = 0;
    for (const Movement& m : movements) {
        out.append(movementLine(m).toUtf8()).append('\n');
        (m.quantity > 0 ? in : outgoing) += m.quantity;
    }
    if (!movements.isEmpty())
        out.append('\n');
    const QString count = movements.size() == 1
                              ? QStringLiteral("1 movimento")
                              : QStringLiteral("%1 movimenti").arg(movements.size());
    out.append(QStringLiteral("Totale: %1 \u00B7 entrate %2 \u00B7 uscite %3\n")
                   .arg(count, quantityText(in), quantityText(outgoing))
                   .toUtf8());
    return out;
}

} // namespace

bool movementListed(const ReportOptions& options, const Movement& movement)
{
    const QDate day = movement.at.date();
    if ((options.from && day < *options.from) || (options.to && day > *options.to))
        return false;
    if (!options.movementCode.isEmpty() && trimText(movement.code) != options.movementCode)
        return false;
    return !options.reason || movement.reason == *options.reason;
}

QByteArray movementsBytes(const QList<Movement>& movements, ReportFormat format)
{
    switch (format) {
    case ReportFormat::Csv:
        return movementsCsv(movements);
    case ReportFormat::Json:
        return movementsJson(movements);
    case ReportFormat::Testo:
    case ReportFormat::Xlsx: // workbooks are for the export only
    case ReportFormat::Ods:
        break;
    }
    return movementsText(movements);
}

std::optional<MovementLog> readJournalOf(const QString& folder, QIODevice& err)
{
    const QString path = QDir(folder).filePath(kMovementsFileName);
    MovementLog log;
    try {
        log = readMovements(path);
    } catch (const ArchiveError& e) {
        message(err, QStringLiteral("impossibile leggere il file %1: %2")
                         .arg(QDir::toNativeSeparators(path), fileProblemText(e.problem())));
        logDetail(QString::fromStdString(e.what()));
        return std::nullopt;
    }
    for (const QString& warning : log.warnings)
        message(err, warning);
    return log;
}

int runMovements(const ReportOptions& options, const QString& folder, QIODevice& out,
                 QIODevice& err)
{
    const std::optional<MovementLog> log = readJournalOf(folder, err);
    if (!log)
        return kExitUnreadable;
    QList<Movement> listed;
    for (const Movement& m : log->movements) {
        if (movementListed(options, m))
            listed.append(m);
    }
    if (const std::optional<int> error = writeAll(out, movementsBytes(listed, options.format)))
        return outputFailed(err, QStringLiteral("l'elenco dei movimenti"), *error);
    return kExitOk;
}
