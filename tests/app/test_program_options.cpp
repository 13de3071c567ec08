#include "app/program_options.h"
#include "test_paths.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestProgramOptions : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void openList_data();
    void openList();
    void helpAndVersion();
    void windowsCanOpen_data();
    void windowsCanOpen();
    void noDisplayAnswersOnTheTerminal_data();
    void noDisplayAnswersOnTheTerminal();
};

// Each row gives the complete result expected, so a row about one option also proves that the
// other fields stay at their defaults.
void TestProgramOptions::parse_data()
{
    // QFETCH looks columns up by these names, and each row must stream its values in this order
    // and with these types.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("help");
    QTest::addColumn<bool>("version");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("unknown");
    QTest::addColumn<QString>("error");

    QTest::newRow("nothing") << QStringList{} << false << false << QString() << QStringList{}
                             << QString();
    QTest::newRow("--help") << QStringList{u"--help"_s} << true << false << QString()
                            << QStringList{} << QString();
    QTest::newRow("-h") << QStringList{u"-h"_s} << true << false << QString() << QStringList{}
                        << QString();
    QTest::newRow("--version") << QStringList{u"--version"_s} << false << true << QString()
                               << QStringList{} << QString();
    // The value contains a space: the list is already split into arguments, so the folder must
    // come through whole.
    QTest::newRow("--cartella DIR")
        << QStringList{u"--cartella"_s, u"/srv/magazzino condiviso"_s} << false << false
        << u"/srv/magazzino condiviso"_s << QStringList{} << QString();
    QTest::newRow("--cartella=DIR") << QStringList{u"--cartella=/srv/dati"_s} << false << false
                                    << u"/srv/dati"_s << QStringList{} << QString();
    // Arguments the parser does not know are collected in their order, without an error, and
    // parsing goes on after them: --cartella is still read and gives /d.
    QTest::newRow("Qt's options left to Qt")
        << QStringList{u"-platform"_s, u"offscreen"_s, u"--cartella"_s, u"/d"_s} << false << false
        << u"/d"_s << QStringList{u"-platform"_s, u"offscreen"_s} << QString();
    QTest::newRow("--cartella without a value")
        << QStringList{u"--cartella"_s} << false << false << QString() << QStringList{}
        << u"manca il valore dell'opzione --cartella"_s;
    // An equals sign with nothing after it counts as an empty value, which has a different message
    // from a missing one.
    QTest::newRow("--cartella empty")
        << QStringList{u"--cartella="_s} << false << false << QString() << QStringList{}
        << u"la cartella indicata \u00E8 vuota"_s;
    // The folder still holds the last value, /b, although an error is set, so a caller has to look
    // at the error before using the folder.
    QTest::newRow("--cartella twice")
        << QStringList{u"--cartella"_s, u"/a"_s, u"--cartella=/b"_s} << false << false << u"/b"_s
        << QStringList{} << u"opzione ripetuta: --cartella"_s;
    QTest::newRow("another word") << QStringList{u"magazzino"_s} << false << false << QString()
                                  << QStringList{u"magazzino"_s} << QString();
}

void TestProgramOptions::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, help);
    QFETCH(bool, version);
    QFETCH(QString, folder);
    QFETCH(QStringList, unknown);
    QFETCH(QString, error);
    const ProgramOptions options = parseProgramOptions(arguments);
    QCOMPARE(options.help, help);
    QCOMPARE(options.version, version);
    QCOMPARE(options.folder, folder);
    QCOMPARE(options.unknown, unknown);
    QCOMPARE(options.error, error);
}

void TestProgramOptions::openList_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("list"); // -1: none
    QTest::addColumn<QString>("error");
    QTest::newRow("not given") << QStringList{u"--cartella=/d"_s} << -1 << QString();
    QTest::newRow("scadenze") << QStringList{u"--apri"_s, u"scadenze"_s} << int(OpenList::Scadenze)
                              << QString();
    QTest::newRow("sottoscorta, after =")
        << QStringList{u"--apri=sottoscorta"_s} << int(OpenList::Sottoscorta) << QString();
    QTest::newRow("da-saldare, with the folder")
        << QStringList{u"--cartella"_s, u"/d"_s, u"--apri"_s, u"da-saldare"_s}
        << int(OpenList::DaSaldare) << QString();
    QTest::newRow("da-vendere") << QStringList{u"--apri"_s, u"da-vendere"_s}
                                << int(OpenList::DaVendere) << QString();
    const QString unknown = u"elenco sconosciuto per --apri: \"%1\" (si pu\u00F2 indicare "
                            u"scadenze, sottoscorta, da-saldare o da-vendere)"_s;
    QTest::newRow("unknown list") << QStringList{u"--apri"_s, u"magazzino"_s} << -1
                                  << unknown.arg(u"magazzino"_s);
    QTest::newRow("capitals are another word")
        << QStringList{u"--apri=Scadenze"_s} << -1 << unknown.arg(u"Scadenze"_s);
    QTest::newRow("empty") << QStringList{u"--apri="_s} << -1 << unknown.arg(QString());
    QTest::newRow("without a value")
        << QStringList{u"--apri"_s} << -1 << u"manca il valore dell'opzione --apri"_s;
    QTest::newRow("twice") << QStringList{u"--apri=scadenze"_s, u"--apri"_s, u"sottoscorta"_s}
                           << int(OpenList::Sottoscorta) << u"opzione ripetuta: --apri"_s;
    QTest::newRow("--aprire is not ours") << QStringList{u"--aprire"_s} << -1 << QString();
}

void TestProgramOptions::openList()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, list);
    QFETCH(QString, error);
    const ProgramOptions options = parseProgramOptions(arguments);
    QCOMPARE(options.open ? int(*options.open) : -1, list);
    QCOMPARE(options.error, error);
}

// The help names every option and the folder rule; the version line names the program.
void TestProgramOptions::helpAndVersion()
{
    const QString usage = programUsage();
    QVERIFY(usage.startsWith(u"Uso: ostrivel [--cartella CARTELLA] [--apri LISTA]\n"_s));
    for (const QString& word : {u"--cartella"_s, u"--apri"_s, u"--help"_s, u"--version"_s,
                                u"OSTRIVEL_CARTELLA"_s, u"~/.local/share/Ostrivel"_s})
        QVERIFY2(usage.contains(word), qPrintable(word));
    QCOMPARE(programVersion().section(u'\n', 0, 0), u"Ostrivel 1.0"_s);
    QVERIFY(programVersion().section(u'\n', 1, 1).startsWith(u"Licenza GPL-3.0-or-later: "_s));
}

void TestProgramOptions::windowsCanOpen_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("variables"); // the environment variables that are set
    QTest::addColumn<bool>("canOpen");

    QTest::newRow("nothing") << QStringList{} << QStringList{} << false;
    QTest::newRow("DISPLAY") << QStringList{} << QStringList{u"DISPLAY"_s} << true;
    QTest::newRow("WAYLAND_DISPLAY") << QStringList{} << QStringList{u"WAYLAND_DISPLAY"_s} << true;
    QTest::newRow("QT_QPA_PLATFORM") << QStringList{} << QStringList{u"QT_QPA_PLATFORM"_s} << true;
    QTest::newRow("-platform X") << QStringList{u"-platform"_s, u"offscreen"_s} << QStringList{}
                                 << true;
    QTest::newRow("--platform=X") << QStringList{u"--platform=offscreen"_s} << QStringList{}
                                  << true;
    // An option that does not choose a platform and a variable unrelated to the display must not
    // count as a way to open windows.
    QTest::newRow("other options")
        << QStringList{u"--cartella"_s, u"/d"_s, u"-style"_s} << QStringList{u"HOME"_s} << false;
}

void TestProgramOptions::windowsCanOpen()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, variables);
    QFETCH(bool, canOpen);
    // Stands in for the real environment, so the result does not depend on the machine running the
    // test. A listed variable has the value "x", any other gives a null string.
    const auto environment = [&](const char* name) {
        return variables.contains(QLatin1String(name)) ? u"x"_s : QString();
    };
#ifdef Q_OS_LINUX
    // The leading :: is needed because inside the class the plain name means this test slot, which
    // hides the function under test.
    QCOMPARE(::windowsCanOpen(arguments, environment), canOpen);
#else
    // Elsewhere each row must be true, whatever its canOpen column says.
    QVERIFY(::windowsCanOpen(arguments, environment));
#endif
}

// Exit code 2 goes with a wrong command line, 1 with a correct one that cannot be carried out. The
// messages are only the beginning of the expected output.
void TestProgramOptions::noDisplayAnswersOnTheTerminal_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    QTest::newRow("unknown option")
        << QStringList{u"--pippo"_s} << 2 << u"ostrivel: argomento non valido: --pippo\n"_s;
    QTest::newRow("--cartella without a value")
        << QStringList{u"--cartella"_s} << 2
        << u"ostrivel: manca il valore dell'opzione --cartella\n"_s;
    // No display is available in this row either, yet the folder message is expected: the folder
    // is checked before the display. The text stops before the reason, which is not compared.
    QTest::newRow("missing folder") << QStringList{u"--cartella"_s, u"/nonexistent/ostrivel"_s} << 1
                                    << u"ostrivel: Impossibile usare la cartella dei dati "
                                       u"/nonexistent/ostrivel: "_s;
    QTest::newRow("a good command line")
        << QStringList{} << 1 << u"ostrivel: nessuno schermo disponibile"_s;
}

// With no display server the program answers on the terminal instead of letting Qt abort, and
// creates nothing.
void TestProgramOptions::noDisplayAnswersOnTheTerminal()
{
#ifndef Q_OS_LINUX
    QSKIP("Only Linux needs a display server named in the environment");
#endif
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // Starts empty instead of copying the system's environment, so display and data folder
    // variables set on the developer's desktop cannot reach the program. HOME leads anything it
    // creates there into the temporary folder.
    QProcessEnvironment env;
    env.insert(u"HOME"_s, home.path());
    env.insert(u"PATH"_s, qEnvironmentVariable("PATH"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(testPath(WINDOW_PROGRAM), arguments);
    QVERIFY(program.waitForFinished(30000));
    // Must come before the exit code, which means nothing after a crash; an abort inside Qt would
    // be caught here.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    const QString error = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(error.startsWith(message), qPrintable(error));
    // Hidden entries are included because the default data folder lies below .local, which a plain
    // listing would leave out.
    QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{});
}

// Creates a QCoreApplication only, so this test itself runs without a display.
QTEST_GUILESS_MAIN(TestProgramOptions)
#include "test_program_options.moc"
