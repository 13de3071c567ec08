#include "cli/report_import.h"

#include "archive/archive.h"
#include "cli/report_args.h"
#include "cli/report_io.h"
#include "cli/report_run.h"
#include "import/columns.h"
#include "import/import_plan.h"
#include "import/sheet.h"

#include <QDir>
#include <QIODevice>
#include <QStringList>

namespace {

// The verdict of a row as the preview names it.
QString verdictOf(ImportPlan::Outcome outcome)
{
    switch (outcome) {
    case ImportPlan::Outcome::New:
        return QStringLiteral("nuova");
    case ImportPlan::Outcome::Update:
        return QStringLiteral("aggiornata");
    case ImportPlan::Outcome::Unchanged:
        return QStringLiteral("invariata");
    case ImportPlan::Outcome::Ambiguous:
        return QStringLiteral("ambigua");
    case ImportPlan::Outcome::Skipped:
        break;
    }
    return QStringLiteral("scartata");
}

// What the row does beyond its verdict: why it is left out, or what an update changes
// ("Prezzo di vendita: 10,00 → 11,50").
QString detailOf(const ImportPlan& plan, int row)
{
    if (plan.outcome(row) != ImportPlan::Outcome::Update)
        return plan.reason(row);
    QStringList changes;
    for (int f = 0; f < int(kImportFields.size()); ++f) {
        if (plan.changes(row, f))
            changes << QStringLiteral("%1: %2 \u2192 %3")
                           .arg(fieldTitle(kImportFields[f]), plan.oldValue(row, f),
                                plan.value(row, f));
    }
    return changes.join(QStringLiteral("; "));
}

QString fieldOfColumn(const ImportPlan& plan, int column)
{
    const std::optional<Field> field = plan.mapping().value(column);
    return field ? fieldTitle(*field) : QString();
}

QByteArray asText(const ImportPlan& plan)
{
    QString text = QStringLiteral("Intestazioni nella riga %1 del foglio\nColonne:\n")
                       .arg(plan.headerRow() + 1);
    for (int c = 0; c < plan.header().size(); ++c) {
        const QString field = fieldOfColumn(plan, c);
        text += QStringLiteral("  %1. \u00AB%2\u00BB \u2192 %3\n")
                    .arg(c + 1)
                    .arg(plan.header().at(c),
                         field.isEmpty() ? QStringLiteral("non importata") : field);
    }
    text += QStringLiteral("Righe:\n");
    for (int r = 0; r < plan.rowCount(); ++r) {
        const QString detail = detailOf(plan, r);
        text += QStringLiteral("  %1. %2%3\n")
                    .arg(plan.sheetLine(r))
                    .arg(verdictOf(plan.outcome(r)),
                         detail.isEmpty() ? QString() : QStringLiteral(": ") + detail);
    }
    return (text + plan.countsText() + u'\n').toUtf8();
}

QByteArray asCsv(const ImportPlan& plan)
{
    // One table for the three parts, told by the first field.
    QByteArray out = "voce,riga,colonna,titolo,campo,esito,dettaglio\r\n";
    const auto line = [&out](const QStringList& fields) {
        for (qsizetype i = 0; i < fields.size(); ++i)
            out.append(i > 0 ? "," : "").append(csvField(fields.at(i)));
        out.append("\r\n");
    };
    line({QStringLiteral("intestazioni"),
          QString::number(plan.headerRow() + 1),
          {},
          {},
          {},
          {},
          {}});
    for (int c = 0; c < plan.header().size(); ++c)
        line({QStringLiteral("colonna"),
              {},
              QString::number(c + 1),
              plan.header().at(c),
              fieldOfColumn(plan, c),
              {},
              {}});
    for (int r = 0; r < plan.rowCount(); ++r)
        line({QStringLiteral("riga"),
              QString::number(plan.sheetLine(r)),
              {},
              {},
              {},
              verdictOf(plan.outcome(r)),
              detailOf(plan, r)});
    line({QStringLiteral("conteggi"), {}, {}, {}, {}, {}, plan.countsText()});
    return out;
}

QByteArray asJson(const ImportPlan& plan)
{
    QByteArray out =
        "{\"riga_intestazioni\":" + QByteArray::number(plan.headerRow() + 1) + ",\"colonne\":[";
    for (int c = 0; c < plan.header().size(); ++c) {
        out.append(c > 0 ? "," : "")
            .append("{\"colonna\":" + QByteArray::number(c + 1) + ",\"titolo\":");
        appendJsonString(out, plan.header().at(c));
        out.append(",\"campo\":");
        const QString field = fieldOfColumn(plan, c);
        if (field.isEmpty())
            out.append("null");
        else
            appendJsonString(out, field);
        out.append('}');
    }
    out.append("],\"righe\":[");
    for (int r = 0; r < plan.rowCount(); ++r) {
        out.append(r > 0 ? "," : "")
            .append("{\"riga\":" + QByteArray::number(plan.sheetLine(r)) + ",\"esito\":");
        appendJsonString(out, verdictOf(plan.outcome(r)));
        out.append(",\"dettaglio\":");
        appendJsonString(out, detailOf(plan, r));
        out.append('}');
    }
    const ImportPlan::Counts counts = plan.counts();
    out.append("],\"conteggi\":{\"nuove\":" + QByteArray::number(counts.added) +
               ",\"aggiornate\":" + QByteArray::number(counts.updated) +
               ",\"invariate\":" + QByteArray::number(counts.unchanged) +
               ",\"ambigue\":" + QByteArray::number(counts.ambiguous) +
               ",\"scartate\":" + QByteArray::number(counts.skipped) + "}}\n");
    return out;
}

} // namespace

int runImportPreview(const ReportOptions& options, const QString& folder, QIODevice& out,
                     QIODevice& err)
{
    const SheetResult sheet = readSheetFile(options.sheet);
    if (!sheet.error.isEmpty()) {
        message(err,
                QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(options.sheet), sheet.error));
        return kExitUnreadable;
    }
    const QString archive = QDir(folder).filePath(kArchiveFileName);
    ArchiveCodes codes;
    try {
        codes = archiveCodes(archive);
    } catch (const ArchiveError& error) {
        logDetail(QString::fromStdString(error.what()));
        message(err, QStringLiteral("impossibile leggere l'archivio %1: %2")
                         .arg(QDir::toNativeSeparators(archive), fileProblemText(error.problem())));
        return kExitUnreadable;
    }
    const ImportPlan plan(sheet.rows, std::move(codes));
    const QByteArray bytes = options.format == ReportFormat::Csv    ? asCsv(plan)
                             : options.format == ReportFormat::Json ? asJson(plan)
                                                                    : asText(plan);
    if (const std::optional<int> error = writeAll(out, bytes))
        return outputFailed(err, QStringLiteral("l'anteprima"), *error);
    return kExitOk;
}
