#pragma once

#include <QString>

#include <functional>
#include <optional>

// A desktop notification of the report tool's reminder (avvisi --notifica).
struct DesktopNotice
{
    QString title;
    QString body;
    // The window program's list the notice leads to (ostrivel --apri): a click on the notice or
    // its "Apri" opens it, "Domani" keeps the reminder quiet until the next day. Empty: the
    // notice only informs, and offers no action.
    QString list;
};

// The action keys of a notice with a list, as the notification service hands them back.
inline const QString kNoticeDefault = QStringLiteral("default");
inline const QString kNoticeOpen = QStringLiteral("apri");
inline const QString kNoticeTomorrow = QStringLiteral("domani");

// What became of a notice.
struct NoticeOutcome
{
    // Why it could not be sent, in the user's words ("nessun bus di sessione D-Bus", ...);
    // nothing when the desktop's notification service took it.
    std::optional<QString> failure;
    // The key of the action the user chose; empty when the notice was closed, not answered in
    // time, or offered no action.
    QString action;
};

// Sends a notice and, when it offers actions, waits a bounded time for the user's answer.
using NoticeSender = std::function<NoticeOutcome(const DesktopNotice& notice)>;

// The freedesktop notification service on the session bus (in its own library, the only part of
// the report tool that uses Qt D-Bus: cli/desktop_notice_dbus.cpp).
NoticeOutcome sendDesktopNotice(const DesktopNotice& notice);
