#include "cli/report_run.h"

#include "archive/archive.h"
#include "archive/codec.h"
#include "archive/field_table.h"
#include "backup/backup.h"
#include "cli/report_args.h"
#include "cli/report_codes.h"
#include "cli/report_import.h"
#include "cli/report_io.h"
#include "cli/report_movements.h"
#include "cli/report_scan.h"
#include "cli/report_summary.h"
#include "cli/report_target.h"
#include "cli/report_verify.h"
#include "cli/report_waste.h"
#include "common/clock.h"
#include "common/data_folder.h"
#include "common/file_problem.h"
#include "common/regular_file.h"
#include "common/text.h"
#include "output/spreadsheet.h"
#include "output/typed_sheet.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QLoggingCategory>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <optional>

QByteArray csvOf(const QList<int>& numbers, const QList<TSchedaProdotto>& cards)
{
    QByteArray out = "Numero";
    for (const FieldInfo& info : kFieldTable)
        out.append(',').append(info.dataName);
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
            out.append(", \"").append(fieldInfo(Field(f)).dataName).append("\": ");
            appendJsonString(out, trimText(cards.at(i).field(Field(f))));
        }
        out.append('}');
    }
    out.append(cards.isEmpty() ? "]\n" : "\n]\n");
    return out;
}

namespace {

// Every card of the archive in csv or json.
std::optional<QByteArray> listBytes(const ReportOptions& options, const QString& archive,
                                    ScanEnd& status)
{
    QList<int> numbers;
    QList<TSchedaProdotto> cards;
    TSchedaProdotto card;
    status = forEachRecord(archive, [&](const char* record, int number) {
        std::memcpy(card.bytes.data(), record, TSchedaProdotto::Size);
        numbers.append(number);
        cards.append(card);
        return true;
    });
    if (status.archiveFailed)
        return std::nullopt;
    return options.format == ReportFormat::Csv ? csvOf(numbers, cards) : jsonOf(numbers, cards);
}

// The file at `path` could not be written, for `problem`.
void fileNotWritten(QIODevice& err, const QString& path, FileProblem problem)
{
    message(err, QStringLiteral("impossibile scrivere il file %1: %2")
                     .arg(QDir::toNativeSeparators(path), fileProblemText(problem)));
}

// The export file, written whole or not at all: into a new file beside it, which replaces it
// only once complete, so a full disk leaves the previous file as it was.
class ExportFile
{
public:
    ExportFile(const QString& path, QIODevice& err) : m_file(path), m_err(err) {}

    // Opens the new file; false, with the message said, when it cannot be made.
    bool open()
    {
        // A pipe or a device in its place would be replaced by the new file: refused instead.
        const QFileInfo info(m_file.fileName());
        if (info.exists() && !info.isFile()) {
            say(info.isDir() ? FileProblem::IsFolder : FileProblem::NotRegular);
            return false;
        }
        // Unbuffered, so that a short write shows in write()'s count, not only at commit.
        errno = 0;
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return failed(errno);
        return true;
    }
    QIODevice& device() { return m_file; }
    // Puts the new file in place of the old one once every write went through (`writeError`
    // empty); false, with the message said, when it cannot.
    bool commit(std::optional<int> writeError)
    {
        if (writeError)
            return failed(*writeError);
        errno = 0;
        if (!m_file.commit())
            return failed(errno);
        return true;
    }
    void cancel() { m_file.cancelWriting(); }

private:
    bool failed(int error)
    {
        logDetail(QStringLiteral("%1: %2").arg(shown(), m_file.errorString()));
        m_file.cancelWriting();
        say(fileProblemOf(error));
        return false;
    }
    void say(FileProblem problem) { fileNotWritten(m_err, m_file.fileName(), problem); }
    QString shown() const { return QDir::toNativeSeparators(m_file.fileName()); }

    QSaveFile m_file;
    QIODevice& m_err;
};

int writeExportFile(const QString& path, const QByteArray& bytes, QIODevice& err)
{
    ExportFile file(path, err);
    if (!file.open())
        return kExitUnreadable;
    return file.commit(writeAll(file.device(), bytes)) ? kExitOk : kExitUnreadable;
}

// The spreadsheet, written as the archive is read, to the file or to `out`. Nothing is written
// before the archive is open and counted, so an archive that cannot be read leaves the previous
// file as it was and writes nothing out.
int streamSpreadsheet(const ReportOptions& options, const QString& archive, QIODevice& out,
                      QIODevice& err)
{
    std::optional<ExportFile> file;
    std::optional<SpreadsheetWriter> writer;
    bool started = false;
    // Makes the file and starts the writer, once; false when the file cannot be made.
    const auto start = [&] {
        if (!started) {
            started = true;
            if (options.file) {
                file.emplace(*options.file, err);
                if (!file->open())
                    return false;
            }
            writer.emplace(file ? file->device() : out);
        }
        return writer.has_value();
    };
    const ScanEnd status = forEachRecord(
        archive,
        [&](const char* record, int) {
            writer->addRecord(record);
            return !writer->failed();
        },
        start);
    if (status.archiveFailed) {
        if (file)
            file->cancel();
        archiveFailed(err, archive, status);
        return kExitUnreadable;
    }
    // An archive not made yet is an empty one.
    if (!start())
        return kExitUnreadable; // the file could not be made, as said
    const bool written = writer->finish();
    const std::optional<int> writeError =
        written ? std::nullopt : std::optional<int>(writer->writeError());
    if (file)
        return file->commit(writeError) ? kExitOk : kExitUnreadable;
    if (writeError)
        return outputFailed(err, QStringLiteral("l'esportazione"), *writeError);
    return kExitOk;
}

// The typed spreadsheet, .xlsx or .ods, written into the file as the archive is read. As for
// the spreadsheet, nothing is made before the archive is open and counted, and the file replaces
// the previous one only once whole.
int writeTypedExport(const ReportOptions& options, const QString& archive, QIODevice& err)
{
    TypedSheetWriter writer(*options.file, options.format == ReportFormat::Xlsx ? SheetFormat::Xlsx
                                                                                : SheetFormat::Ods);
    bool opened = false;
    const auto open = [&] {
        opened = true;
        return writer.open();
    };
    const ScanEnd status = forEachRecord(
        archive, [&writer](const char* record, int) { return writer.addRow(typedRowOf(record)); },
        open);
    if (status.archiveFailed) {
        archiveFailed(err, archive, status);
        return kExitUnreadable; // the unfinished file goes with the writer
    }
    // An archive not made yet is an empty one.
    if ((!opened && !open()) || !writer.commit()) {
        logDetail(writer.result().detail);
        fileNotWritten(err, *options.file, writer.result().problem);
        return kExitUnreadable;
    }
    return kExitOk;
}

int runExport(const ReportOptions& options, const QString& folder, const QString& archive,
              QIODevice& out, QIODevice& err)
{
    if (options.file) {
        if (const std::optional<QString> refused = refusedExportTarget(*options.file, folder)) {
            message(err, *refused);
            return kExitUsage;
        }
    }
    if (options.format == ReportFormat::Testo)
        return streamSpreadsheet(options, archive, out, err);
    if (options.format == ReportFormat::Xlsx || options.format == ReportFormat::Ods)
        return writeTypedExport(options, archive, err);
    ScanEnd status;
    const std::optional<QByteArray> bytes = listBytes(options, archive, status);
    if (!bytes) {
        archiveFailed(err, archive, status);
        return kExitUnreadable;
    }
    if (options.file)
        return writeExportFile(*options.file, *bytes, err);
    if (const std::optional<int> error = writeAll(out, *bytes))
        return outputFailed(err, QStringLiteral("l'esportazione"), *error);
    return kExitOk;
}

int runBackup(const ReportOptions& options, const QString& folder, QIODevice& out, QIODevice& err)
{
    const QString destination =
        options.destination.isEmpty() ? QDir::currentPath() : options.destination;
    if (const std::optional<QString> refused = refusedBackupFolder(destination, folder)) {
        message(err, *refused);
        return kExitUsage;
    }
    const backup::Outcome made = backup::makeUserBackup(folder, destination);
    if (!made.ok) {
        message(err, made.message);
        return kExitUnreadable;
    }
    const QByteArray line = (QDir::toNativeSeparators(made.zipPath) + u'\n').toUtf8();
    if (const std::optional<int> error = writeAll(out, line))
        return outputFailed(err, QStringLiteral("il percorso della copia"), *error);
    return kExitOk;
}

// The filter, the quick record check and the line layout of a list command.
struct ListQuery
{
    ListFilter filter;
    RecordPrecheck precheck;
    LineLayout layout = LineLayout::General;
};

ListQuery listQueryOf(const ReportOptions& options)
{
    const QDate day = options.today.value_or(today());
    switch (options.command) {
    case ReportCommand::Scadenze:
        return {expiryFilter(options.days, options.category, day),
                expiryPrecheck(options.days, options.category, day), LineLayout::Expiry};
    case ReportCommand::Sottoscorta:
        return {stockAlert, stockAlertPrecheck()};
    case ReportCommand::DaSaldare:
        return {unpaid, unpaidPrecheck(), LineLayout::Unpaid};
    case ReportCommand::Cerca:
        return {SearchFilter(options.search), searchPrecheck(options.search)};
    case ReportCommand::Esporta:
    case ReportCommand::Riepilogo:
    case ReportCommand::Avvisi:
    case ReportCommand::Copia:
    case ReportCommand::Verifica:
    case ReportCommand::Importa:
    case ReportCommand::Movimenti:
    case ReportCommand::Codice:
    case ReportCommand::DaVendere:
    case ReportCommand::Scarti:
        break;
    }
    return {};
}

// scadenze, sottoscorta, da-saldare and cerca: the list's lines, or its cards in csv or json.
int runListCommand(const ReportOptions& options, const QString& archive, QIODevice& out,
                   QIODevice& err)
{
    const ListQuery query = listQueryOf(options);
    const bool withCards = options.format != ReportFormat::Testo;
    const ScannedList list =
        scanList(archive, query.filter, query.precheck, query.layout, withCards);
    const ScanEnd& end = list.end();
    if (end.archiveFailed && end.stoppedAt.value_or(0) == 0) {
        archiveFailed(err, archive, end);
        return kExitUnreadable;
    }

    std::optional<int> failure;
    if (options.format == ReportFormat::Testo) {
        errno = 0;
        if (!list.writeUtf8Lines(out))
            failure = errno;
    } else {
        QList<int> numbers;
        QList<TSchedaProdotto> cards;
        for (std::size_t k = 0; k < list.size(); ++k) {
            numbers.append(list.number(k));
            cards.append(list.card(k));
        }
        failure = writeAll(out, options.format == ReportFormat::Csv ? csvOf(numbers, cards)
                                                                    : jsonOf(numbers, cards));
    }
    // A reader that stopped early still hears how the archive was read.
    if (failure && *failure != EPIPE)
        return outputFailed(err, QStringLiteral("l'elenco"), *failure);
    return scanEndCode(err, archive, end, QStringLiteral("l'elenco"));
}

// The data folder the command reads: the one given or the one of the folder rule. A folder
// that is missing or cannot be entered is an error, said on `err`, never an empty archive: a
// scheduled job with a mistyped path must not report that there is nothing to do.
std::optional<QString> readableFolder(const ReportOptions& options, QIODevice& err)
{
    QString folder = options.folder;
    if (folder.isEmpty()) {
        const DataFolder found = findDataFolder(processFolderInputs(QString()));
        folder = found.path;
        // What the tool writes of the user's private data (a backup) is private too.
        if (found.source == FolderSource::User)
            keepNewFilesPrivate();
    }
    if (const std::optional<FileProblem> problem = folderProblem(folder)) {
        const QString cause = *problem == FileProblem::NotAFolder
                                  ? QStringLiteral("non \u00E8 una cartella")
                                  : fileProblemText(*problem);
        message(err, QStringLiteral("impossibile leggere la cartella %1: %2")
                         .arg(QDir::toNativeSeparators(folder), cause));
        return std::nullopt;
    }
    return folder;
}

} // namespace

int runReport(const QStringList& arguments, QIODevice& out, QIODevice& err,
              const NoticeSender& sendNotice, const PhotoReader& readPhoto)
{
    const ParsedArguments parsed = parseReportArguments(arguments);
    if (!parsed.options) {
        message(err, parsed.error);
        writeAll(err, reportUsage().toUtf8());
        return kExitUsage;
    }
    const ReportOptions& options = *parsed.options;
    if (options.help) {
        if (const std::optional<int> error = writeAll(out, reportUsage().toUtf8()))
            return outputFailed(err, QStringLiteral("l'aiuto"), *error);
        return kExitOk;
    }
    // A backup is checked, a photo read, wherever it is: the data folder is neither needed nor
    // looked for.
    if (options.command == ReportCommand::Verifica)
        return runVerify(options, out, err);
    if (options.command == ReportCommand::Codice)
        return runCodes(options, out, err, readPhoto);

    const std::optional<QString> folder = readableFolder(options, err);
    if (!folder)
        return kExitUnreadable;
    if (options.command == ReportCommand::Copia)
        return runBackup(options, *folder, out, err);
    if (options.command == ReportCommand::Importa)
        return runImportPreview(options, *folder, out, err);
    if (options.command == ReportCommand::Movimenti)
        return runMovements(options, *folder, out, err);
    if (options.command == ReportCommand::DaVendere)
        return runSellFirst(options, *folder, out, err);
    if (options.command == ReportCommand::Scarti)
        return runWaste(options, *folder, out, err);
    const QString archive = QDir(*folder).filePath(kArchiveFileName);
    if (options.command == ReportCommand::Esporta)
        return runExport(options, *folder, archive, out, err);
    if (options.command == ReportCommand::Riepilogo || options.command == ReportCommand::Avvisi)
        return runSummaryCommand(options, archive, out, err, sendNotice);
    return runListCommand(options, archive, out, err);
}
