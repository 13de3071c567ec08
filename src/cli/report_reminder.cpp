#include "cli/report_reminder.h"

#include "cli/reminder_state.h"
#include "cli/report_io.h"
#include "common/program_folder.h"

#include <QDir>
#include <QProcess>

namespace {

void notSent(QIODevice& err, const QString& why)
{
    message(err, QStringLiteral("notifica non inviata: %1").arg(why));
}

void openList(const QString& list, const QString& folder, QIODevice& err)
{
    const QString program = programFile(QStringLiteral("ostrivel"));
    if (!QProcess::startDetached(program, openListArguments(list, folder)))
        message(err,
                QStringLiteral("impossibile avviare %1").arg(QDir::toNativeSeparators(program)));
}

} // namespace

QStringList openListArguments(const QString& list, const QString& folder)
{
    QStringList arguments{QStringLiteral("--apri"), list};
    if (!folder.isEmpty())
        arguments << QStringLiteral("--cartella") << QDir(folder).absolutePath();
    return arguments;
}

void remind(const DesktopNotice& notice, QDate day, const QString& folder, QIODevice& err,
            const NoticeSender& sendNotice)
{
    const QString statePath = reminderStatePath();
    ReminderState state = readReminderState(statePath);
    const QString hash = noticeHash(notice);
    switch (reminderGate(state, hash, day)) {
    case ReminderGate::Quiet:
        return notSent(err, QStringLiteral("promemoria sospeso fino a domani"));
    case ReminderGate::SentAlready:
        return notSent(err, QStringLiteral("gi\u00E0 inviata oggi con lo stesso contenuto"));
    case ReminderGate::Send:
        break;
    }
    const NoticeOutcome outcome =
        sendNotice ? sendNotice(notice) : NoticeOutcome{QStringLiteral("non disponibile"), {}};
    if (outcome.failure)
        return notSent(err, *outcome.failure);
    state.sentDay = day;
    state.sentHash = hash;
    if (outcome.action == kNoticeTomorrow)
        state.quietDay = day;
    if (!writeReminderState(statePath, state))
        message(err, QStringLiteral("impossibile salvare lo stato del promemoria in %1")
                         .arg(QDir::toNativeSeparators(statePath)));
    if (!notice.list.isEmpty() &&
        (outcome.action == kNoticeDefault || outcome.action == kNoticeOpen))
        openList(notice.list, folder, err);
}
