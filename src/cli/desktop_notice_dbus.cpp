#include "cli/desktop_notice.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
// A notification service that does not answer within this time is taken as missing.
constexpr int kReplyTimeoutMs = 10000;

} // namespace

std::optional<QString> sendDesktopNotice(const DesktopNotice& notice)
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return QStringLiteral("nessun bus di sessione D-Bus");
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (the
    // service's default); the desktop-entry hint ties it to the program's menu entry.
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("example.ostrivel.Ostrivel"));
    call << QStringLiteral("Ostrivel") << uint(0) << QStringLiteral("ostrivel") << notice.title
         << notice.body << QStringList() << hints << int(-1);
    const QDBusMessage reply = bus.call(call, QDBus::Block, kReplyTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return QStringLiteral("nessun servizio di notifica sul bus di sessione (%1)")
            .arg(reply.errorName().isEmpty() ? reply.errorMessage() : reply.errorName());
    return std::nullopt;
}
