#include "cli/reminder_state.h"

#include "access/access_error.h"
#include "access/ini_file.h"
#include "common/formats.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace {

const QString kSection = QStringLiteral("Promemoria");
const QString kSent = QStringLiteral("Inviato");
const QString kHash = QStringLiteral("Impronta");
const QString kQuiet = QStringLiteral("Domani");

std::optional<QDate> dateValue(const QByteArray& text, const QString& key)
{
    const std::optional<QString> value = ini::findValue(text, kSection, key);
    return value ? readDate(*value) : std::nullopt;
}

QString dateValueText(const std::optional<QDate>& day)
{
    return day ? dateText(*day) : QString();
}

} // namespace

QString reminderStatePath()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // The XDG rule: a relative path is ignored.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::home().filePath(QStringLiteral(".local/state"));
    return QDir(base).filePath(QStringLiteral("Ostrivel/promemoria.ini"));
}

ReminderState readReminderState(const QString& path)
{
    QByteArray text;
    try {
        text = readIniFile(path);
    } catch (const AccessError&) {
        return {};
    }
    return {dateValue(text, kSent), ini::findValue(text, kSection, kHash).value_or(QString()),
            dateValue(text, kQuiet)};
}

bool writeReminderState(const QString& path, const ReminderState& state)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    try {
        QByteArray text = readIniFile(path);
        text = ini::setValue(text, kSection, kSent, dateValueText(state.sentDay));
        text = ini::setValue(text, kSection, kHash, state.sentHash);
        text = ini::setValue(text, kSection, kQuiet, dateValueText(state.quietDay));
        writeIniFile(path, text);
    } catch (const AccessError&) {
        return false;
    }
    return true;
}

QString noticeHash(const DesktopNotice& notice)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& part : {notice.title, notice.body, notice.list}) {
        hash.addData(part.toUtf8());
        hash.addData(QByteArrayView("\0", 1));
    }
    return QString::fromLatin1(hash.result().toHex());
}

ReminderGate reminderGate(const ReminderState& state, const QString& hash, QDate day)
{
    if (state.quietDay == day)
        return ReminderGate::Quiet;
    if (state.sentDay == day && state.sentHash == hash)
        return ReminderGate::SentAlready;
    return ReminderGate::Send;
}
