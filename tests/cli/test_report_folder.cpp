#include "archive_cards.h"
#include "cli/report_run.h"
#include "common_seam_guards.h"
#include "folder_layout.h"
#include "test_paths.h"

#include <QBuffer>
#include <QProcess>
#include <QtTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// An archive of one card whose code names the folder it is in.
bool writeArchiveNamed(const QString& folder, const QString& code)
{
    return QDir().mkpath(folder) &&
           writeArchiveFile(QDir(folder).filePath(kArchiveFileName), {cardNamed(code)});
}

// Each place of the layout holds an archive with a card named after it (but for the user
// folders, which exist only where a case says so).
void fillLayout(const FolderLayout& tree)
{
    for (const auto& [folder, code] :
         {std::pair{"prog", "PROG"}, std::pair{"chosen", "CHOSEN"}, std::pair{"other", "OTHER"}})
        QVERIFY(
            writeArchiveNamed(tree.path(QString::fromLatin1(folder)), QString::fromLatin1(code)));
}

} // namespace

class TestReportFolder : public QObject
{
    Q_OBJECT
private slots:
    void folderRule_data();
    void folderRule();
    void readOnlyProgramFolder();
    void backupOfTheUserFolderIsPrivate_data();
    void backupOfTheUserFolderIsPrivate();
};

// The tool copied into the layout's program folders, started with the environment of each
// case: it must read the archive of the same folder as the window program.
void TestReportFolder::folderRule_data()
{
    QTest::addColumn<QString>("executable");  // where the tool is copied to
    QTest::addColumn<QString>("option");      // --cartella
    QTest::addColumn<QString>("variable");    // OSTRIVEL_CARTELLA
    QTest::addColumn<QString>("dataHome");    // $XDG_DATA_HOME
    QTest::addColumn<QString>("userArchive"); // a user folder that holds an archive ("" none)
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("output"); // the card read, or the message on standard error

    const QString userFolder = u"home/.local/share/Ostrivel"_s;
    QTest::newRow("writable program folder")
        << u"prog"_s << QString() << QString() << QString() << userFolder << 0 << u"PROG"_s;
    QTest::newRow("installed program")
        << u"usr/bin"_s << QString() << QString() << QString() << userFolder << 0 << u"USER"_s;
    QTest::newRow("installed, XDG_DATA_HOME") << u"usr/bin"_s << QString() << QString()
                                              << u"@/xdg"_s << u"xdg/Ostrivel"_s << 0 << u"USER"_s;
    QTest::newRow("--cartella") << u"usr/bin"_s << u"@/chosen"_s << QString() << QString()
                                << userFolder << 0 << u"CHOSEN"_s;
    QTest::newRow("variable") << u"prog"_s << QString() << u"@/other"_s << QString() << userFolder
                              << 0 << u"OTHER"_s;
    QTest::newRow("--cartella before the variable") << u"prog"_s << u"@/chosen"_s << u"@/other"_s
                                                    << QString() << userFolder << 0 << u"CHOSEN"_s;
    QTest::newRow("user folder not made yet")
        << u"usr/bin"_s << QString() << QString() << QString() << QString() << 1
        << u"ostrivel-report: impossibile leggere la cartella @/home/.local/share/Ostrivel: "
           u"non esiste\n"_s;
    QTest::newRow("variable names a missing folder")
        << u"usr/bin"_s << QString() << u"@/missing"_s << QString() << userFolder << 1
        << u"ostrivel-report: impossibile leggere la cartella @/missing: non esiste\n"_s;
    QTest::newRow("chosen folder below a file")
        << u"prog"_s << u"@/file/dati"_s << QString() << QString() << userFolder << 1
        << u"ostrivel-report: impossibile leggere la cartella @/file/dati: non \u00E8 una "
           u"cartella\n"_s;
}

void TestReportFolder::folderRule()
{
    QFETCH(QString, executable);
    QFETCH(QString, option);
    QFETCH(QString, variable);
    QFETCH(QString, dataHome);
    QFETCH(QString, userArchive);
    QFETCH(int, code);
    QFETCH(QString, output);

    FolderLayout tree;
    QVERIFY(tree.ready());
    const QString root = tree.path({});
    auto place = [&](QString text) { return text.replace(u"@"_s, root); };
    fillLayout(tree);
    if (!userArchive.isEmpty())
        QVERIFY(writeArchiveNamed(tree.path(userArchive), u"USER"_s));
    const QString tool = QDir(tree.path(executable)).filePath(u"ostrivel-report"_s);
    QVERIFY(QFile::copy(testPath(REPORT_TOOL), tool));
    const QStringList before = tree.entries();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"OSTRIVEL_CARTELLA"_s);
    env.remove(u"XDG_DATA_HOME"_s);
    env.insert(u"HOME"_s, tree.path(u"home"_s));
    if (!variable.isEmpty())
        env.insert(u"OSTRIVEL_CARTELLA"_s, place(variable));
    if (!dataHome.isEmpty())
        env.insert(u"XDG_DATA_HOME"_s, place(dataHome));
    QStringList args;
    if (!option.isEmpty())
        args << u"--cartella"_s << place(option);
    args << u"--formato"_s << u"csv"_s << u"esporta"_s;

    QProcess process;
    process.setProcessEnvironment(env);
    process.start(tool, args);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), code);
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const QString err = QString::fromUtf8(process.readAllStandardError());
    if (code == 0) {
        QCOMPARE(err, QString());
        QCOMPARE(out.count(u"\r\n"_s), 2); // the header and one card
        QVERIFY2(out.contains(u"\r\n1,"_s + output + u","_s), qPrintable(out));
    } else {
        QCOMPARE(out, QString());
        QCOMPARE(err, place(output));
    }
    QCOMPARE(tree.entries(), before); // the tool makes nothing
}

// A program folder that cannot be written is not the data folder: the tool reads the user's.
void TestReportFolder::readOnlyProgramFolder()
{
    FolderLayout tree;
    QVERIFY(tree.ready());
    QVERIFY(writeArchiveNamed(QCoreApplication::applicationDirPath(), u"PROG"_s));
    QVERIFY(writeArchiveNamed(tree.path(u"xdg/Ostrivel"_s), u"USER"_s));
    const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
    const QByteArray oldVariable = qgetenv("OSTRIVEL_CARTELLA");
    qputenv("XDG_DATA_HOME", tree.path(u"xdg"_s).toLocal8Bit());
    qunsetenv("OSTRIVEL_CARTELLA");

    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    int code = -1;
    {
        const QString program = QCoreApplication::applicationDirPath();
        FolderWritableOverride writable([&](const QString& path) { return path != program; });
        code = runReport({u"--formato"_s, u"csv"_s, u"esporta"_s}, out, err);
    }
    const int readable = runReport({u"--formato"_s, u"csv"_s, u"esporta"_s}, out, err);
    QFile::remove(QDir(QCoreApplication::applicationDirPath()).filePath(kArchiveFileName));
    qputenv("XDG_DATA_HOME", oldDataHome);
    if (!oldVariable.isEmpty())
        qputenv("OSTRIVEL_CARTELLA", oldVariable);
    if (oldDataHome.isEmpty())
        qunsetenv("XDG_DATA_HOME");

    QCOMPARE(code, 0);
    QCOMPARE(readable, 0);
    QCOMPARE(err.data(), QByteArray());
    // First the user's card; then, the program folder writable again, the program folder's.
    const QByteArray both = out.data();
    QVERIFY2(both.indexOf("\r\n1,USER,") >= 0 &&
                 both.indexOf("\r\n1,PROG,") > both.indexOf("\r\n1,USER,"),
             both.constData());
}

void TestReportFolder::backupOfTheUserFolderIsPrivate_data()
{
    QTest::addColumn<QString>("option"); // --cartella
    QTest::addColumn<int>("mode");       // the backup's permission bits
    QTest::newRow("the user's data folder") << QString() << 0600;
    QTest::newRow("a chosen folder") << u"chosen"_s << 0644;
}

// A backup holds the password store's hash: made from the user's own data folder it is the
// user's alone, as that folder is; from a folder the user chose it has the usual permissions.
void TestReportFolder::backupOfTheUserFolderIsPrivate()
{
    QFETCH(QString, option);
    QFETCH(int, mode);
    FolderLayout tree;
    QVERIFY(tree.ready());
    fillLayout(tree);
    QVERIFY(writeArchiveNamed(tree.path(u"home/.local/share/Ostrivel"_s), u"USER"_s));
    const QString tool = QDir(tree.path(u"usr/bin"_s)).filePath(u"ostrivel-report"_s);
    QVERIFY(QFile::copy(testPath(REPORT_TOOL), tool));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"OSTRIVEL_CARTELLA"_s);
    env.remove(u"XDG_DATA_HOME"_s);
    env.insert(u"HOME"_s, tree.path(u"home"_s));
    QStringList args;
    if (!option.isEmpty())
        args << u"--cartella"_s << tree.path(option);
    args << u"copia"_s << u"--destinazione"_s << tree.path(u"other"_s);
    const mode_t previous = ::umask(022); // the usual mask, which the tool inherits
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(tool, args);
    const bool finished = process.waitForFinished(60000);
    ::umask(previous);
    QVERIFY(finished);
    QCOMPARE(process.exitCode(), 0);
    const QStringList made =
        QDir(tree.path(u"other"_s)).entryList({u"Ostrivel-copia-*.zip"_s}, QDir::Files);
    QCOMPARE(made.size(), 1);
    struct stat st
    {
    };
    const QByteArray backup = QFile::encodeName(QDir(tree.path(u"other"_s)).filePath(made[0]));
    QCOMPARE(::stat(backup.constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 07777), mode);
}

QTEST_GUILESS_MAIN(TestReportFolder)
#include "test_report_folder.moc"
