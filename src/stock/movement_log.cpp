#include "stock/movement_log.h"

#include "archive/archive_error.h"
#include "common/regular_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

#include <limits>

namespace {

constexpr qsizetype kFieldCount = 12;

// One record of the file as CSV cuts it: its fields, the line it starts on (1-based), and
// whether a line end closed it (the last one of a file cut short has none).
struct CsvRecord
{
    QStringList fields;
    int line = 0;
    bool ended = false;
};

// Cuts the text into ";"-separated records: a line end (CRLF or LF) outside quotes ends a
// record; a field that starts with a quote runs to the next lone quote, doubled quotes inside
// it standing for one, and may hold ";" and line breaks.
QList<CsvRecord> csvRecords(const QString& text)
{
    QList<CsvRecord> records;
    CsvRecord record{{}, 1, false};
    QString field;
    bool quoted = false;
    int line = 1;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"' && i + 1 < size && text.at(i + 1) == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                line += c == u'\n' ? 1 : 0;
                field += c;
            }
        } else if (c == u'"' && field.isEmpty()) {
            quoted = true;
        } else if (c == u';') {
            record.fields.append(field);
            field.clear();
        } else if (c == u'\n' || (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')) {
            i += c == u'\r' ? 1 : 0;
            record.fields.append(field);
            record.ended = true;
            records.append(record);
            record = CsvRecord{{}, ++line, false};
            field.clear();
        } else {
            field += c;
        }
    }
    if (quoted || !field.isEmpty() || !record.fields.isEmpty()) {
        record.fields.append(field);
        records.append(record);
    }
    return records;
}

// The movement a record holds, or why it cannot be read.
struct ReadLine
{
    std::optional<Movement> movement;
    QString problem;
};

ReadLine readRecord(const CsvRecord& record)
{
    const QStringList& f = record.fields;
    if (f.size() != kFieldCount) {
        const QString count = f.size() == 1 ? QStringLiteral("un solo campo")
                                            : QStringLiteral("%1 campi").arg(f.size());
        return {std::nullopt, QStringLiteral("ha %1 invece di %2").arg(count).arg(kFieldCount)};
    }
    Movement m;
    const std::optional<QDateTime> at = readMovementTime(f.at(0));
    if (!at)
        return {std::nullopt, QStringLiteral("data e ora non leggibili (%1)").arg(f.at(0))};
    m.at = *at;
    m.workstation = f.at(1);
    const std::optional<qint64> number = readQuantity(f.at(2));
    if (!number || *number < 1 || *number > std::numeric_limits<int>::max())
        return {std::nullopt, QStringLiteral("numero di scheda non valido (%1)").arg(f.at(2))};
    m.record = int(*number);
    m.code = f.at(3);
    m.name = f.at(4);
    const std::optional<MovementReason> reason = reasonFromText(f.at(5));
    if (!reason)
        return {std::nullopt, QStringLiteral("causale sconosciuta (%1)").arg(f.at(5))};
    m.reason = *reason;
    const std::optional<qint64> quantity = readQuantity(f.at(6));
    if (!quantity)
        return {std::nullopt, QStringLiteral("quantit\u00E0 non valida (%1)").arg(f.at(6))};
    m.quantity = *quantity;
    const std::optional<qint64> after = readQuantity(f.at(7));
    if (!after)
        return {std::nullopt, QStringLiteral("giacenza dopo non valida (%1)").arg(f.at(7))};
    m.stockAfter = *after;
    m.cost = f.at(8);
    m.price = f.at(9);
    m.expiry = f.at(10);
    m.note = f.at(11);
    return {m, {}};
}

bool isEmptyLine(const CsvRecord& record)
{
    return record.fields.size() == 1 && record.fields.first().isEmpty();
}

} // namespace

MovementLog readMovements(const QString& path)
{
    MovementLog log;
    QFile file;
    if (const std::optional<OpenFailure> failure =
            openRegularFile(file, path, QIODevice::ReadOnly)) {
        if (failure->problem == FileProblem::NotFound)
            return log;
        throw ArchiveError("movement journal open failed (" + path.toStdString() +
                               "): " + openFailureDetail(*failure).toStdString(),
                           failure->problem);
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw ArchiveError("movement journal read failed (" + path.toStdString() +
                           "): " + file.errorString().toStdString());
    const QString name = QFileInfo(path).fileName();
    const QStringList header = movementsHeader().split(u';');
    // fromUtf8 drops the byte order mark the file starts with.
    const QList<CsvRecord> records = csvRecords(QString::fromUtf8(bytes));
    for (const CsvRecord& record : records) {
        if (record.line == 1 && record.ended && record.fields == header)
            continue;
        if (record.ended && isEmptyLine(record))
            continue;
        const ReadLine read =
            record.ended ? readRecord(record)
                         : ReadLine{std::nullopt, QStringLiteral("\u00E8 incompleta, forse scritta "
                                                                 "solo in parte da un programma "
                                                                 "interrotto")};
        if (read.movement)
            log.movements.append(*read.movement);
        else
            log.warnings.append(QStringLiteral("Riga %1 di %2 ignorata: %3.")
                                    .arg(record.line)
                                    .arg(name, read.problem));
    }
    return log;
}

QString workstationName()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
#ifdef Q_OS_UNIX
    // A service or a desktop session may start the program without USER.
    if (user.isEmpty()) {
        if (const passwd* entry = ::getpwuid(::getuid()))
            user = QString::fromLocal8Bit(entry->pw_name);
    }
#endif
    return QSysInfo::machineHostName() + u'/' + user;
}
