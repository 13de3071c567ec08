#include "cli/desktop_notice.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
// A notification service that does not answer within this time is taken as missing.
constexpr int kReplyTimeoutMs = 10000;
// How long the tool waits for the user's answer to a notice with actions: a few minutes, then
// it ends as if the notice had been closed.
constexpr int kAnswerWaitMs = 3 * 60 * 1000;

// The user's answer to one notice: the service's ActionInvoked or NotificationClosed for its id.
class AnswerWatch final : public QObject
{
    Q_OBJECT
public:
    explicit AnswerWatch(QDBusConnection bus) : m_bus(std::move(bus))
    {
        for (const char* name : {"ActionInvoked", "NotificationClosed"})
            m_bus.connect(kService, kPath, kService, QString::fromLatin1(name), this,
                          SLOT(heard(QDBusMessage)));
    }
    ~AnswerWatch() override
    {
        for (const char* name : {"ActionInvoked", "NotificationClosed"})
            m_bus.disconnect(kService, kPath, kService, QString::fromLatin1(name), this,
                             SLOT(heard(QDBusMessage)));
    }
    // Waits for the answer to notice `id`, at most kAnswerWaitMs; the action's key, or empty.
    QString wait(uint id)
    {
        m_id = id;
        if (!m_done) {
            QTimer::singleShot(kAnswerWaitMs, &m_loop, &QEventLoop::quit);
            m_loop.exec();
        }
        return m_action;
    }

private slots:
    void heard(const QDBusMessage& signal)
    {
        const QVariantList args = signal.arguments();
        if (m_done || args.isEmpty() || args.at(0).toUInt() != m_id)
            return;
        if (signal.member() == u"ActionInvoked" && args.size() > 1)
            m_action = args.at(1).toString();
        m_done = true;
        m_loop.quit();
    }

private:
    QDBusConnection m_bus;
    QEventLoop m_loop;
    uint m_id = 0;
    bool m_done = false;
    QString m_action;
};

} // namespace

NoticeOutcome sendDesktopNotice(const DesktopNotice& notice)
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return {QStringLiteral("nessun bus di sessione D-Bus"), {}};
    // Listening before the notice goes out, so that a quick answer is not missed.
    AnswerWatch watch(bus);
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    // The actions as key and label pairs; "default" is a click on the notice itself.
    QStringList actions;
    if (!notice.list.isEmpty())
        actions << kNoticeDefault << QStringLiteral("Apri") << kNoticeOpen << QStringLiteral("Apri")
                << kNoticeTomorrow << QStringLiteral("Domani");
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (the
    // service's default); the desktop-entry hint ties it to the program's menu entry.
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("example.ostrivel.Ostrivel"));
    call << QStringLiteral("Ostrivel") << uint(0) << QStringLiteral("ostrivel") << notice.title
         << notice.body << actions << hints << int(-1);
    const QDBusMessage reply = bus.call(call, QDBus::Block, kReplyTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {QStringLiteral("nessun servizio di notifica sul bus di sessione (%1)")
                    .arg(reply.errorName().isEmpty() ? reply.errorMessage() : reply.errorName()),
                {}};
    if (actions.isEmpty() || reply.arguments().isEmpty())
        return {};
    return {std::nullopt, watch.wait(reply.arguments().at(0).toUInt())};
}

#include "desktop_notice_dbus.moc"
