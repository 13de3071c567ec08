#include "app/program_options.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestProgramOptions : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void helpAndVersion();
};

void TestProgramOptions::parse_data()
{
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
    QTest::newRow("--cartella DIR")
        << QStringList{u"--cartella"_s, u"/srv/magazzino condiviso"_s} << false << false
        << u"/srv/magazzino condiviso"_s << QStringList{} << QString();
    QTest::newRow("--cartella=DIR") << QStringList{u"--cartella=/srv/dati"_s} << false << false
                                    << u"/srv/dati"_s << QStringList{} << QString();
    QTest::newRow("Qt's options left to Qt")
        << QStringList{u"-platform"_s, u"offscreen"_s, u"--cartella"_s, u"/d"_s} << false << false
        << u"/d"_s << QStringList{u"-platform"_s, u"offscreen"_s} << QString();
    QTest::newRow("--cartella without a value")
        << QStringList{u"--cartella"_s} << false << false << QString() << QStringList{}
        << u"manca il valore dell'opzione --cartella"_s;
    QTest::newRow("--cartella empty")
        << QStringList{u"--cartella="_s} << false << false << QString() << QStringList{}
        << u"la cartella indicata \u00E8 vuota"_s;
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

// The help names every option and the folder rule; the version line names the program.
void TestProgramOptions::helpAndVersion()
{
    const QString usage = programUsage();
    QVERIFY(usage.startsWith(u"Uso: ostrivel [--cartella CARTELLA]\n"_s));
    for (const QString& word : {u"--cartella"_s, u"--help"_s, u"--version"_s,
                                u"OSTRIVEL_CARTELLA"_s, u"~/.local/share/Ostrivel"_s})
        QVERIFY2(usage.contains(word), qPrintable(word));
    QCOMPARE(programVersion(), u"Ostrivel 1.0\n"_s);
}

QTEST_GUILESS_MAIN(TestProgramOptions)
#include "test_program_options.moc"
