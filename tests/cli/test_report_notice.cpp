// The desktop notice of avvisi --notifica on a real, private session bus: the report tool runs
// as its own process under dbus-run-session, beside a fake notification service that this test
// executable provides when started there with OSTRIVEL_FAKE_NOTICES set.
#include "fake_program.h"
#include "summary_fixture.h"
#include "test_paths.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const char* const kFakeMode = "OSTRIVEL_FAKE_NOTICES"; // "service" or "none"
// The user's answer the fake gives to each notice: an action key, or none (the notice closed).
const char* const kFakeAnswer = "OSTRIVEL_FAKE_ANSWER";
const QString kPath = u"/org/freedesktop/Notifications"_s;
const QString kInterface = u"org.freedesktop.Notifications"_s;

// The freedesktop notification service, recording what it is sent.
class FakeNotifications final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QJsonArray received;

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int expireTimeout)
    {
        received.append(QJsonObject{
            {u"app"_s, appName},
            {u"replaces"_s, int(replacesId)},
            {u"icon"_s, appIcon},
            {u"summary"_s, summary},
            {u"body"_s, body},
            {u"actions"_s, QJsonArray::fromStringList(actions)},
            {u"desktopEntry"_s, hints.value(u"desktop-entry"_s).toString()},
            {u"timeout"_s, expireTimeout},
        });
        const uint id = uint(received.size());
        // The answer comes after the reply, as a desktop's would.
        QTimer::singleShot(0, this, [id] {
            const QString answer = qEnvironmentVariable(kFakeAnswer);
            QDBusMessage signal = QDBusMessage::createSignal(
                kPath, kInterface, answer.isEmpty() ? u"NotificationClosed"_s : u"ActionInvoked"_s);
            if (answer.isEmpty())
                signal << id << uint(2); // dismissed by the user
            else
                signal << id << answer;
            QDBusConnection::sessionBus().send(signal);
        });
        return id;
    }
    QStringList GetCapabilities() { return {u"body"_s}; }
};

// Inside dbus-run-session: offers the fake service (unless the mode is "none"), runs the tool
// with the given arguments and prints, as json, its exit code, outputs and the notices.
int fakeServiceMain(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const bool offer = qgetenv(kFakeMode) == "service";
    FakeNotifications fake;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (offer && (!bus.registerObject(kPath, &fake, QDBusConnection::ExportAllSlots) ||
                  !bus.registerService(kInterface)))
        return 90;
    QProcess tool;
    // The tool's path first, then its arguments.
    tool.setProgram(app.arguments().at(1));
    tool.setArguments(app.arguments().mid(2));
    QObject::connect(&tool, &QProcess::finished, &app, &QCoreApplication::quit);
    QObject::connect(&tool, &QProcess::errorOccurred, &app, [&] { app.exit(91); });
    tool.start();
    if (const int failed = app.exec())
        return failed;
    const QJsonObject result{
        {u"code"_s, tool.exitCode()},
        {u"out"_s, QString::fromUtf8(tool.readAllStandardOutput())},
        {u"err"_s, QString::fromUtf8(tool.readAllStandardError())},
        {u"notices"_s, fake.received},
    };
    fputs(QJsonDocument(result).toJson().constData(), stdout);
    return 0;
}

} // namespace

class TestReportNotice : public QObject
{
    Q_OBJECT
private slots:
    void onAPrivateBus_data();
    void onAPrivateBus();
    void noSessionBus();
};

void TestReportNotice::onAPrivateBus_data()
{
    QTest::addColumn<bool>("cards");
    QTest::addColumn<bool>("service");
    QTest::addColumn<int>("notices");
    QTest::addColumn<QString>("complaint");
    QTest::addColumn<QString>("answer"); // the user's, from the fake; empty: closed
    QTest::addColumn<bool>("opens");     // the window program started on the list
    QTest::addColumn<bool>("quiet");     // a second run the same day says "Domani" was chosen
    QTest::newRow("sent, closed") << true << true << 1 << QString() << QString() << false << false;
    QTest::newRow("all zeros: nothing sent")
        << false << true << 0 << QString() << QString() << false << false;
    QTest::newRow("no notification service")
        << true << false << 0
        << u"ostrivel-report: notifica non inviata: nessun servizio di notifica sul bus di "
           u"sessione"_s
        << QString() << false << false;
    QTest::newRow("clicked") << true << true << 1 << QString() << u"default"_s << true << false;
    QTest::newRow("Apri") << true << true << 1 << QString() << u"apri"_s << true << false;
    QTest::newRow("Domani") << true << true << 1 << QString() << u"domani"_s << false << true;
}

void TestReportNotice::onAPrivateBus()
{
    QFETCH(bool, cards);
    QFETCH(bool, service);
    QFETCH(int, notices);
    QFETCH(QString, complaint);
    QFETCH(QString, answer);
    QFETCH(bool, opens);
    QFETCH(bool, quiet);
    const QString session = QStandardPaths::findExecutable(u"dbus-run-session"_s);
    if (session.isEmpty())
        QSKIP("dbus-run-session is not installed (package dbus-daemon); scripts/setup installs it");

    QTemporaryDir dir;
    const QString archive = QDir(dir.path()).filePath(u"Magazzino.pro"_s);
    QVERIFY(writeArchiveFile(archive, cards ? summaryCards() : QList<TSchedaProdotto>{}));
    // A copy of the tool in a folder of its own, beside a stand-in for the window program.
    QTemporaryDir program;
    const QString tool = program.filePath(u"ostrivel-report"_s);
    const QString started = program.filePath(u"avviato.txt"_s);
    QVERIFY(QFile::copy(testPath(REPORT_TOOL), tool));
    QVERIFY(writeFakeProgram(program.filePath(u"ostrivel"_s), started));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kFakeMode), service ? u"service"_s : u"none"_s);
    env.insert(QString::fromLatin1(kFakeAnswer), answer);
    env.insert(u"XDG_STATE_HOME"_s, dir.filePath(u"stato"_s));
    const auto runOnce = [&] {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(session,
                      {u"--"_s, QCoreApplication::applicationFilePath(), tool, u"--cartella"_s,
                       dir.path(), u"--oggi"_s, u"15/06/2026"_s, u"avvisi"_s, u"--notifica"_s});
        if (!process.waitForFinished(60000) || process.exitCode() != 0)
            return QJsonObject();
        return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    };
    const QJsonObject result = runOnce();
    QVERIFY(result.contains(u"code"));

    QCOMPARE(result[u"code"].toInt(), 0); // the list was printed: 0, sent or not
    const QString out = result[u"out"].toString();
    QVERIFY2(out.startsWith(cards ? u"Oggi: 2 scaduti"_s : u"Oggi: 0 scaduti"_s), qPrintable(out));
    const QString err = result[u"err"].toString();
    if (complaint.isEmpty())
        QVERIFY2(err.isEmpty(), qPrintable(err));
    else
        QVERIFY2(err.startsWith(complaint), qPrintable(err));

    const QJsonArray received = result[u"notices"].toArray();
    QCOMPARE(received.size(), notices);
    if (notices == 1) {
        const QJsonObject notice = received.at(0).toObject();
        QCOMPARE(notice[u"summary"].toString(), u"Ostrivel: prodotti scaduti"_s);
        QCOMPARE(notice[u"body"].toString(),
                 u"Oggi: 2 scaduti o in scadenza oggi \u00B7 4 entro 7 giorni \u00B7 3 sotto la "
                 u"scorta minima \u00B7 3 da saldare\nProdotto SCAD1, Prodotto SCAD2, Prodotto "
                 u"SETTE1, Prodotto SCORTA, Prodotto SETTE2 e altri 1"_s);
        QCOMPARE(notice[u"actions"].toArray(), QJsonArray({u"default"_s, u"Apri"_s, u"apri"_s,
                                                           u"Apri"_s, u"domani"_s, u"Domani"_s}));
        QCOMPARE(notice[u"app"].toString(), u"Ostrivel"_s);
        QCOMPARE(notice[u"desktopEntry"].toString(), u"example.ostrivel.Ostrivel"_s);
        QCOMPARE(notice[u"timeout"].toInt(), -1);
    }
    if (opens) {
        QTRY_VERIFY(QFileInfo(started).size() > 0);
        QFile file(started);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()),
                 u"--apri scadenze --cartella %1\n"_s.arg(dir.path()));
    }
    if (notices == 1) {
        // The same day again: nothing sent, and why.
        const QJsonObject again = runOnce();
        QCOMPARE(again[u"notices"].toArray().size(), 0);
        QCOMPARE(again[u"err"].toString(),
                 u"ostrivel-report: notifica non inviata: %1\n"_s.arg(
                     quiet ? u"promemoria sospeso fino a domani"_s
                           : u"gi\u00E0 inviata oggi con lo stesso contenuto"_s));
    }
}

// No session bus at all (a job with no desktop session): said, the list printed, 0.
void TestReportNotice::noSessionBus()
{
    QTemporaryDir dir;
    QVERIFY(writeArchiveFile(QDir(dir.path()).filePath(u"Magazzino.pro"_s), summaryCards()));
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path=%1/no-bus"_s.arg(dir.path()));
    env.insert(u"XDG_STATE_HOME"_s, dir.filePath(u"stato"_s));
    env.remove(u"DISPLAY"_s);
    tool.setProcessEnvironment(env);
    tool.start(testPath(REPORT_TOOL), {u"--cartella"_s, dir.path(), u"--oggi"_s, u"15/06/2026"_s,
                                       u"avvisi"_s, u"--notifica"_s});
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitCode(), 0);
    QVERIFY(tool.readAllStandardOutput().startsWith("Oggi: 2 scaduti"));
    QCOMPARE(QString::fromUtf8(tool.readAllStandardError()),
             u"ostrivel-report: notifica non inviata: nessun bus di sessione D-Bus\n"_s);
}

int main(int argc, char* argv[])
{
    // Tested before anything else, since fakeServiceMain() creates its own QCoreApplication and a
    // process may hold only one at a time.
    if (qEnvironmentVariableIsSet(kFakeMode))
        return fakeServiceMain(argc, argv);
    QCoreApplication app(argc, argv);
    TestReportNotice test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_report_notice.moc"
