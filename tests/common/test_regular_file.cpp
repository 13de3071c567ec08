/*
 * Checks how file problems are found and worded. One test turns errno values into Italian text,
 * one tries openRegularFile on paths of several kinds, one asks folderProblem whether a path
 * serves as a folder. Their rows come from the matching _data methods and carry a FileProblem as
 * an int, so that -1 can stand for success in the same column. The paths live in a temporary
 * folder made anew for each row, so rows do not depend on their order.
 */
#include "child_process.h"
#include "common/file_problem.h"
#include "common/regular_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

class TestRegularFile : public QObject
{
    Q_OBJECT
private slots:
    void causesInItalian_data();
    void causesInItalian();
    void onlyRegularFilesOpen_data();
    void onlyRegularFilesOpen();
    void folders_data();
    void folders();
};

void TestRegularFile::causesInItalian_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("text");
    QTest::newRow("ENOENT") << ENOENT << u"non esiste"_s;
    // EACCES and EPERM share one text, as do ENOSPC and EDQUOT: the user is told the cause, not
    // the exact errno.
    QTest::newRow("EACCES") << EACCES << u"accesso non consentito"_s;
    QTest::newRow("EPERM") << EPERM << u"accesso non consentito"_s;
    QTest::newRow("ENOSPC") << ENOSPC << u"il disco \u00E8 pieno"_s;
    QTest::newRow("EDQUOT") << EDQUOT << u"il disco \u00E8 pieno"_s;
    QTest::newRow("EROFS") << EROFS << u"il disco \u00E8 in sola lettura"_s;
    QTest::newRow("EISDIR") << EISDIR << u"\u00E8 una cartella, non un file"_s;
    QTest::newRow("ENOTDIR") << ENOTDIR << u"una parte del percorso non \u00E8 una cartella"_s;
    QTest::newRow("EFBIG") << EFBIG << u"il file \u00E8 troppo grande"_s;
    QTest::newRow("ENXIO") << ENXIO << u"non \u00E8 un file ordinario"_s;
    QTest::newRow("EIO") << EIO << u"errore del sistema o del disco"_s;
    // Zero is a failure that left no errno; it gets the same general text as EIO, never an empty
    // one.
    QTest::newRow("no errno") << 0 << u"errore del sistema o del disco"_s;
}

void TestRegularFile::causesInItalian()
{
    QFETCH(int, error);
    QFETCH(QString, text);
    // Goes through both steps, errno to FileProblem to text, so a wrong mapping in either one
    // shows here.
    QCOMPARE(fileProblemText(fileProblemOf(error)), text);
}

void TestRegularFile::onlyRegularFilesOpen_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("outcome"); // -1: opened; else the FileProblem

    const int read = int(QIODevice::ReadOnly);
    const int readWrite = int(QIODevice::ReadWrite);
    // Truncating is the mode for "missing", since the file has to be created.
    const int truncate = int(QIODevice::WriteOnly | QIODevice::Truncate);
    QTest::newRow("regular, read") << u"regular"_s << read << -1;
    QTest::newRow("regular, read and write") << u"regular"_s << readWrite << -1;
    QTest::newRow("missing, read") << u"missing"_s << read << int(FileProblem::NotFound);
    QTest::newRow("missing, write creates it") << u"missing"_s << truncate << -1;
    QTest::newRow("folder, read") << u"folder"_s << read << int(FileProblem::IsFolder);
    QTest::newRow("folder, write") << u"folder"_s << readWrite << int(FileProblem::IsFolder);
    QTest::newRow("below a file") << u"below"_s << read << int(FileProblem::NotAFolder);
    QTest::newRow("FIFO, read") << u"fifo"_s << read << int(FileProblem::NotRegular);
    QTest::newRow("FIFO, read and write") << u"fifo"_s << readWrite << int(FileProblem::NotRegular);
    QTest::newRow("FIFO, write") << u"fifo"_s << truncate << int(FileProblem::NotRegular);
    // The path is a link, so the type that counts is that of its target, a device.
    QTest::newRow("link to /dev/null") << u"null"_s << readWrite << int(FileProblem::NotRegular);
}

// Each open runs in a child process: an open that waits on a FIFO fails the test, never hangs.
void TestRegularFile::onlyRegularFilesOpen()
{
    QFETCH(QString, kind);
    QFETCH(int, mode);
    QFETCH(int, outcome);
    QTemporaryDir dir;
    QString path = dir.filePath(u"dati"_s);
    // "missing" matches no branch: nothing is made and the path stays free.
    if (kind == u"regular") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file closes at the end of this block, so "abc" is on disk before the child reads it.
        QCOMPARE(f.write("abc"), 3);
    } else if (kind == u"folder") {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == u"below") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The path now runs through a regular file as if it were a folder.
        path += u"/dati"_s;
    } else if (kind == u"fifo") {
        // Owner may read and write, so a refusal comes from the type and not from permissions.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == u"null") {
        QVERIFY(QFile::link(u"/dev/null"_s, path));
    }
    // The child can report only a number: a FileProblem, or 99 for a good open, 100 for a wrong
    // name or handle, 101 for wrong bytes.
    const std::optional<int> code = exitCodeInChild([&] {
        QFile file;
        const std::optional<OpenFailure> failure =
            openRegularFile(file, path, QIODevice::OpenMode(mode));
        if (failure)
            return int(failure->problem);
        // Opened: it is that file, under its own name, with its own bytes.
        if (fileNameOf(file) != path || file.handle() < 0)
            return 100;
        // ReadWrite contains the ReadOnly bit, so it reads back too; the truncating mode does not.
        if ((mode & QIODevice::ReadOnly) && file.readAll() != "abc")
            return 101;
        return 99;
    });
    QVERIFY2(code.has_value(), "the open waited, or the child crashed");
    // An outcome of -1 becomes 99: "regular, read" passes when the child returns 99.
    QCOMPARE(*code, outcome < 0 ? 99 : outcome);
    // A refused read must not leave a new file behind, while the truncating open must have made
    // one.
    if (kind == u"missing")
        QCOMPARE(QFileInfo::exists(path), outcome < 0);
}

void TestRegularFile::folders_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("outcome"); // -1: usable; else the FileProblem
    QTest::newRow("folder") << u"folder"_s << -1;
    QTest::newRow("missing") << u"missing"_s << int(FileProblem::NotFound);
    QTest::newRow("a regular file") << u"file"_s << int(FileProblem::NotAFolder);
    QTest::newRow("below a regular file") << u"below"_s << int(FileProblem::NotAFolder);
}

void TestRegularFile::folders()
{
    QFETCH(QString, kind);
    QFETCH(int, outcome);
    QTemporaryDir dir;
    QString path = dir.filePath(u"cartella"_s);
    if (kind == u"folder") {
        QVERIFY(QDir().mkdir(path));
    } else if (kind != u"missing") {
        // Made for "a regular file" and "below" alike; only the second then asks about a path
        // under it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (kind == u"below")
            path += u"/sotto"_s;
    }
    const std::optional<FileProblem> problem = folderProblem(path);
    QCOMPARE(problem ? int(*problem) : -1, outcome);
}

QTEST_GUILESS_MAIN(TestRegularFile)
#include "test_regular_file.moc"
