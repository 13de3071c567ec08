#include "cli/report_codes.h"

#include "cli/report_io.h"
#include "cli/report_run.h"
#include "codes/gs1.h"
#include "common/clock.h"
#include "common/formats.h"

#include <QDir>
#include <QIODevice>

#include <optional>

namespace {

// A code as the tool writes it, with its GS1 fields when its text is a GS1 element string.
struct ReadCode
{
    DecodedCode code;
    std::optional<Gs1Data> gs1;
};

QString gtinOf(const ReadCode& c)
{
    return c.gs1 ? c.gs1->gtin : QString();
}
QString expiryOf(const ReadCode& c)
{
    return c.gs1 && c.gs1->expiry ? dateText(*c.gs1->expiry) : QString();
}
QString batchOf(const ReadCode& c)
{
    return c.gs1 ? c.gs1->batch : QString();
}
QString problemOf(const ReadCode& c)
{
    return c.gs1 ? c.gs1->problem : QString();
}

// A field of csv and json: its name and its text, or a yes or no (json writes it bare, csv as
// "sì" or "no"). An empty text is json's null.
struct Column
{
    const char* name;
    QString (*text)(const ReadCode&) = nullptr;
    bool (*flag)(const ReadCode&) = nullptr;
};

const Column kColumns[] = {
    {"formato", [](const ReadCode& c) { return c.code.format; }},
    {"testo", [](const ReadCode& c) { return c.code.text; }},
    {"gs1", nullptr, [](const ReadCode& c) { return c.gs1.has_value(); }},
    {"gtin", gtinOf},
    {"scadenza", expiryOf},
    {"lotto", batchOf},
    {"problema", problemOf},
};

QByteArray codesCsv(const QList<ReadCode>& codes)
{
    QByteArray out;
    for (const Column& column : kColumns)
        out.append(out.isEmpty() ? "" : ",").append(column.name);
    out.append("\r\n");
    for (const ReadCode& code : codes) {
        for (const Column& column : kColumns) {
            if (&column != &kColumns[0])
                out.append(',');
            if (column.flag)
                out.append(column.flag(code) ? "s\xC3\xAC" : "no");
            else
                out.append(csvField(column.text(code)));
        }
        out.append("\r\n");
    }
    return out;
}

QByteArray codesJson(const QList<ReadCode>& codes)
{
    QByteArray out = "[";
    for (qsizetype i = 0; i < codes.size(); ++i) {
        out.append(i == 0 ? "\n  {" : ",\n  {");
        for (const Column& column : kColumns) {
            if (&column != &kColumns[0])
                out.append(", ");
            out.append('"').append(column.name).append("\": ");
            const ReadCode& code = codes.at(i);
            const QString value = column.text ? column.text(code) : QString();
            if (column.flag)
                out.append(column.flag(code) ? "true" : "false");
            else if (value.isEmpty())
                out.append("null");
            else
                appendJsonString(out, value);
        }
        out.append('}');
    }
    out.append(codes.isEmpty() ? "]\n" : "\n]\n");
    return out;
}

QByteArray codesText(const QList<ReadCode>& codes)
{
    if (codes.isEmpty())
        return QByteArrayLiteral("Nessun codice a barre trovato nella foto.\n");
    QString text;
    const auto field = [&text](const char* name, const QString& value) {
        if (!value.isEmpty())
            text += QStringLiteral("  %1: %2\n").arg(QLatin1String(name), value);
    };
    for (const ReadCode& code : codes) {
        text += QStringLiteral("%1%2: %3\n")
                    .arg(code.code.format, code.gs1 ? QStringLiteral(" (GS1)") : QString(),
                         readableCodeText(code.code.text));
        field("GTIN", gtinOf(code));
        field("Scadenza", expiryOf(code));
        field("Lotto", readableCodeText(batchOf(code)));
        field("Problema", problemOf(code));
    }
    return text.toUtf8();
}

} // namespace

QByteArray codesBytes(const QList<DecodedCode>& codes, ReportFormat format, QDate today)
{
    QList<ReadCode> read;
    for (const DecodedCode& code : codes)
        read.append({code, readGs1(code.text, today, code.gs1)});
    switch (format) {
    case ReportFormat::Csv:
        return codesCsv(read);
    case ReportFormat::Json:
        return codesJson(read);
    case ReportFormat::Testo:
    case ReportFormat::Xlsx: // workbooks are for the export only
    case ReportFormat::Ods:
        break;
    }
    return codesText(read);
}

int runCodes(const ReportOptions& options, QIODevice& out, QIODevice& err,
             const PhotoReader& readPhoto)
{
    const QString shown = QDir::toNativeSeparators(options.photo);
    GreyPhoto photo;
    if (readPhoto)
        photo = readPhoto(options.photo);
    else
        photo.problem = QStringLiteral("questa versione del programma non legge le immagini");
    if (!photo.problem.isEmpty()) {
        message(err,
                QStringLiteral("impossibile leggere la foto %1: %2").arg(shown, photo.problem));
        logDetail(QStringLiteral("%1: %2").arg(shown, photo.detail));
        return kExitUnreadable;
    }
    // A photo is one picture: it is read thoroughly, turned and at smaller scales.
    const QList<DecodedCode> codes = readCodes(photo.picture(), true);
    const QByteArray bytes = codesBytes(codes, options.format, options.today.value_or(today()));
    if (const std::optional<int> error = writeAll(out, bytes))
        return outputFailed(err, QStringLiteral("l'elenco dei codici"), *error);
    return kExitOk;
}
