#pragma once

#include <QString>

#include <functional>
#include <optional>

// A desktop notification of the report tool's reminder (avvisi --notifica).
struct DesktopNotice
{
    QString title;
    QString body;
};

// Sends a notice. Nothing when it was handed to the desktop's notification service, else why
// not, in the user's words ("nessun bus di sessione D-Bus", ...).
using NoticeSender = std::function<std::optional<QString>(const DesktopNotice& notice)>;

// The freedesktop notification service on the session bus (in its own library, the only part of
// the report tool that uses Qt D-Bus: cli/desktop_notice_dbus.cpp).
std::optional<QString> sendDesktopNotice(const DesktopNotice& notice);
