#pragma once

#include "cli/desktop_notice.h"

#include <QDate>
#include <QString>

#include <optional>

// The daily reminder's memory, a small INI file of the user's own (never in the data folder nor
// the password store): $XDG_STATE_HOME/Ostrivel/promemoria.ini, or
// ~/.local/state/Ostrivel/promemoria.ini. Section [Promemoria]: Inviato (the day the last
// notice was sent, dd/mm/yyyy), Impronta (a hash of its title, text and list), Domani (the day
// "Domani" was chosen: quiet until that day is over).
QString reminderStatePath();

struct ReminderState
{
    std::optional<QDate> sentDay;
    QString sentHash;
    std::optional<QDate> quietDay;
};

// The state at `path`; the empty state when the file is missing or cannot be read.
ReminderState readReminderState(const QString& path);
// Writes the state, making its folder; false when it cannot be written.
bool writeReminderState(const QString& path, const ReminderState& state);

// The hash of what a notice says.
QString noticeHash(const DesktopNotice& notice);

// Whether a notice is sent on `day`: not after "Domani" on that day, nor when the same notice
// was sent already that day.
enum class ReminderGate {
    Send,
    SentAlready,
    Quiet,
};
ReminderGate reminderGate(const ReminderState& state, const QString& hash, QDate day);
