#include "cli/report_run.h"

#include "archive/codec.h"
#include "cli/report_args.h"
#include "cli/report_scan.h"
#include "common/clock.h"
#include "common/program_folder.h"
#include "common/text.h"
#include "output/spreadsheet.h"

#include <QDir>
#include <QFile>
#include <QIODevice>

#include <cstring>

namespace {

// The names of the card fields in the csv header and the json keys, in record order.
constexpr std::array<const char*, kFieldCount> kFieldNames = {
    "Codice",    "Costo",           "Nome",         "Giacenza", "Avviso", "UM",
    "Tipologia", "Caratteristiche", "Collocazione", "Ditta",    "Agente", "Recapito",
    "Documento", "Pagamento",       "DataSca",      "Note",     "Prezzo", "Pagato",
    "File01",    "File02",          "File03",       "Desc01",   "Desc02", "Desc03",
};

const QString kArchiveName = QStringLiteral("Magazzino.pro");

// Writes everything or reports that it could not.
bool writeAll(QIODevice& out, const QByteArray& bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = out.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

void message(QIODevice& err, const QString& text)
{
    writeAll(err, (QStringLiteral("ostrivel-report: ") + text + u'\n').toUtf8());
}

QByteArray csvField(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.contains(',') || bytes.contains('"') || bytes.contains('\n') ||
        bytes.contains('\r')) {
        bytes.replace("\"", "\"\"");
        bytes.prepend('"');
        bytes.append('"');
    }
    return bytes;
}

void appendJsonString(QByteArray& out, const QString& text)
{
    out.append('"');
    for (const char c : text.toUtf8()) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.append('\\').append(c);
        } else if (u < 0x20) {
            static const char hex[] = "0123456789abcdef";
            out.append("\\u00").append(hex[u >> 4]).append(hex[u & 15]);
        } else {
            out.append(c);
        }
    }
    out.append('"');
}

} // namespace

QByteArray csvOf(const QList<int>& numbers, const QList<TSchedaProdotto>& cards)
{
    QByteArray out = "Numero";
    for (const char* name : kFieldNames)
        out.append(',').append(name);
    out.append("\r\n");
    for (qsizetype i = 0; i < cards.size(); ++i) {
        out.append(QByteArray::number(numbers.at(i)));
        for (int f = 0; f < kFieldCount; ++f)
            out.append(',').append(csvField(trimText(cards.at(i).field(Field(f)))));
        out.append("\r\n");
    }
    return out;
}

QByteArray jsonOf(const QList<int>& numbers, const QList<TSchedaProdotto>& cards)
{
    QByteArray out = "[";
    for (qsizetype i = 0; i < cards.size(); ++i) {
        out.append(i == 0 ? "\n  {\"Numero\": " : ",\n  {\"Numero\": ");
        out.append(QByteArray::number(numbers.at(i)));
        for (int f = 0; f < kFieldCount; ++f) {
            out.append(", \"").append(kFieldNames[std::size_t(f)]).append("\": ");
            appendJsonString(out, trimText(cards.at(i).field(Field(f))));
        }
        out.append('}');
    }
    out.append(cards.isEmpty() ? "]\n" : "\n]\n");
    return out;
}

namespace {

int runExport(const ReportOptions& options, const QString& archive, QIODevice& out, QIODevice& err)
{
    QList<SpreadsheetRow> rows;
    TSchedaProdotto card;
    const ScanStatus status = forEachRecord(archive, [&](const char* record, int) {
        std::memcpy(card.bytes.data(), record, TSchedaProdotto::Size);
        rows.append(spreadsheetRowOf(card));
        return true;
    });
    if (status.failed) {
        message(err, QStringLiteral("impossibile leggere l'archivio %1: %2")
                         .arg(QDir::toNativeSeparators(archive), status.error));
        return kExitUnreadable;
    }
    if (!options.file) {
        if (!writeSpreadsheet(out, rows)) {
            message(err, QStringLiteral("impossibile scrivere il foglio di calcolo"));
            return kExitUnreadable;
        }
        return kExitOk;
    }
    QFile file(*options.file);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !writeSpreadsheet(file, rows) ||
        !file.flush()) {
        message(err, QStringLiteral("impossibile scrivere il file %1: %2")
                         .arg(QDir::toNativeSeparators(*options.file), file.errorString()));
        return kExitUnreadable;
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        message(err, QStringLiteral("impossibile scrivere il file %1: %2")
                         .arg(QDir::toNativeSeparators(*options.file), file.errorString()));
        return kExitUnreadable;
    }
    return kExitOk;
}

} // namespace

int runReport(const QStringList& arguments, QIODevice& out, QIODevice& err)
{
    const ParsedArguments parsed = parseReportArguments(arguments);
    if (!parsed.options) {
        message(err, parsed.error);
        writeAll(err, reportUsage().toUtf8());
        return kExitUsage;
    }
    const ReportOptions& options = *parsed.options;
    if (options.help)
        return writeAll(out, reportUsage().toUtf8()) ? kExitOk : kExitUnreadable;

    const QString folder = options.folder.isEmpty() ? programFolder() : options.folder;
    const QString archive = QDir(folder).filePath(kArchiveName);
    if (options.command == ReportCommand::Esporta)
        return runExport(options, archive, out, err);

    const QDate day = options.today.value_or(today());
    ListFilter filter;
    RecordPrecheck precheck;
    LineLayout layout = LineLayout::General;
    switch (options.command) {
    case ReportCommand::Scadenze:
        filter = [days = options.days, category = options.category,
                  day](const TSchedaProdotto& card) {
            return expiring(card, days, category, [day] { return day; });
        };
        precheck = expiryPrecheck(options.days, options.category, day);
        layout = LineLayout::Expiry;
        break;
    case ReportCommand::Sottoscorta:
        filter = stockAlert;
        precheck = stockAlertPrecheck();
        break;
    case ReportCommand::DaSaldare:
        filter = unpaid;
        precheck = unpaidPrecheck();
        layout = LineLayout::Unpaid;
        break;
    case ReportCommand::Cerca:
        filter = SearchFilter(options.search);
        precheck = searchPrecheck(options.search);
        break;
    case ReportCommand::Esporta:
        break;
    }

    const bool withCards = options.format != ReportFormat::Testo;
    const ReportList list = scanList(archive, filter, precheck, layout, withCards);
    if (list.status.failed && list.status.stoppedAt == 0) {
        message(err, QStringLiteral("impossibile leggere l'archivio %1: %2")
                         .arg(QDir::toNativeSeparators(archive), list.status.error));
        return kExitUnreadable;
    }

    bool written = true;
    if (options.format == ReportFormat::Testo) {
        written = list.lines.writeUtf8Lines(list.order, out);
    } else {
        QList<int> numbers;
        QList<TSchedaProdotto> cards;
        for (const std::size_t i : list.order) {
            numbers.append(list.lines.number(i));
            cards.append(list.cards[i]);
        }
        written = writeAll(out, options.format == ReportFormat::Csv ? csvOf(numbers, cards)
                                                                    : jsonOf(numbers, cards));
    }
    if (!written) {
        message(err, QStringLiteral("impossibile scrivere l'elenco"));
        return kExitUnreadable;
    }
    if (list.status.failed) {
        message(err, QStringLiteral("lettura dell'archivio %1 interrotta alla scheda n. %2: %3")
                         .arg(QDir::toNativeSeparators(archive))
                         .arg(list.status.stoppedAt)
                         .arg(list.status.error));
        return kExitUnreadable;
    }
    if (list.status.stoppedAt != 0) {
        message(err, QStringLiteral("la scheda n. %1 \u00E8 danneggiata: l'elenco si ferma "
                                    "alle schede che la precedono")
                         .arg(list.status.stoppedAt));
        return kExitDamaged;
    }
    return kExitOk;
}
