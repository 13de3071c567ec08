#include "cli/report_io.h"

#include "common/text.h"
#include "output/spreadsheet.h"

#include "cli/report_run.h"
#include "common/file_problem.h"

#include <QDir>
#include <QIODevice>
#include <QLoggingCategory>

#include <cerrno>

namespace {

Q_LOGGING_CATEGORY(lcReport, "ostrivel.report", QtInfoMsg)

} // namespace

std::optional<int> writeAll(QIODevice& out, const QByteArray& bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        // Cleared before each attempt, so that an older error is not taken for the cause of this
        // one.
        errno = 0;
        const qint64 n = out.write(bytes.constData() + done, bytes.size() - done);
        // A short write advances `done` and the loop sends the rest. Zero counts as a failure,
        // otherwise the loop might never end.
        if (n <= 0)
            return errno;
        done += n;
    }
    return std::nullopt;
}

void message(QIODevice& err, const QString& text)
{
    // The result is dropped because a failing error stream leaves nowhere to report it.
    writeAll(err, (QStringLiteral("ostrivel-report: ") + text + u'\n').toUtf8());
}

void logDetail(const QString& detail)
{
    qCDebug(lcReport).noquote() << detail;
}

int outputFailed(QIODevice& err, const QString& what, int error)
{
    if (error == EPIPE)
        return kExitOk;
    message(err, QStringLiteral("impossibile scrivere %1: %2")
                     .arg(what, fileProblemText(fileProblemOf(error))));
    logDetail(QStringLiteral("%1: %2").arg(what, error != 0 ? qt_error_string(error)
                                                            : QStringLiteral("write failed")));
    return kExitUnreadable;
}

void archiveFailed(QIODevice& err, const QString& archive, const ScanEnd& end)
{
    message(err, QStringLiteral("impossibile leggere l'archivio %1: %2")
                     .arg(QDir::toNativeSeparators(archive), fileProblemText(end.problem)));
    logDetail(end.error);
}

int scanEndCode(QIODevice& err, const QString& archive, const ScanEnd& end, const QString& what)
{
    // Tested first because a read failure can carry a record number too, and would otherwise be
    // reported as a damaged record.
    if (end.archiveFailed) {
        message(err, QStringLiteral("lettura dell'archivio %1 interrotta alla scheda n. %2: %3")
                         .arg(QDir::toNativeSeparators(archive))
                         .arg(end.stoppedAt.value_or(0))
                         .arg(fileProblemText(end.problem)));
        logDetail(end.error);
        return kExitUnreadable;
    }
    if (end.stoppedAt) {
        message(err, QStringLiteral("la scheda n. %1 \u00E8 danneggiata: %2 si ferma "
                                    "alle schede che la precedono")
                         .arg(*end.stoppedAt)
                         .arg(what));
        return kExitDamaged;
    }
    return kExitOk;
}

QByteArray csvField(const QString& text)
{
    // A text a spreadsheet would run as a formula (a card's "=HYPERLINK(...)") is kept a text.
    QByteArray bytes = mayRunAsFormula(text) ? "'" + text.toUtf8() : text.toUtf8();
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
