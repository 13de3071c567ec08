#include "card/attachments.h"
#include "file_bytes.h"
#include "file_size_limit.h"
#include "program_folder_fixture.h"

#include <QDir>
#include <QFile>
#include <QtTest>

class TestAttachments : public QObject
{
    Q_OBJECT
private slots:
    void onlyPlainNamesArePaths_data();
    void onlyPlainNamesArePaths();
    void folderIsCreatedWithItsParents();
    void folderThatCannotBeCreated();
    void copyCreatesAndReplaces();
    void copyOntoItselfKeepsTheFile();
    void failedCopyKeepsTheOldFile_data();
    void failedCopyKeepsTheOldFile();
};

void TestAttachments::onlyPlainNamesArePaths_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file"); // empty: nothing may be opened
    QTest::newRow("plain") << "scheda.pdf"
                           << "scheda.pdf";
    QTest::newRow("trimmed") << " scheda.pdf\t"
                             << "scheda.pdf";
    QTest::newRow("blanks inside") << "bolla di carico.pdf"
                                   << "bolla di carico.pdf";
    QTest::newRow("accents") << "\u00E0 perch\u00E9.txt"
                             << "\u00E0 perch\u00E9.txt";
    QTest::newRow("two dots in a name") << "a..b"
                                        << "a..b";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("blank") << "   "
                           << "";
    QTest::newRow("dot") << "."
                         << "";
    QTest::newRow("dot dot") << ".."
                             << "";
    QTest::newRow("up a folder") << "../unins000.dll"
                                 << "";
    QTest::newRow("sub folder") << "sub/file.pdf"
                                << "";
    QTest::newRow("backslash") << "..\\Magazzino.pro"
                               << "";
    QTest::newRow("absolute") << "/etc/passwd"
                              << "";
    QTest::newRow("drive") << "C:file.pdf"
                           << "";
}

void TestAttachments::onlyPlainNamesArePaths()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    TempProgramFolder folder;
    const QString expected =
        file.isEmpty() ? QString() : folder.file(QStringLiteral("Documenti_Allegati/") + file);
    QCOMPARE(attachmentPath(name), expected);
    QCOMPARE(attachmentOpenCommand(name),
             file.isEmpty()
                 ? QString()
                 : QLatin1Char('"') + QDir::toNativeSeparators(expected) + QLatin1Char('"'));
}

void TestAttachments::folderIsCreatedWithItsParents()
{
    QTemporaryDir dir;
    setProgramFolder(dir.filePath(QStringLiteral("usb/Ostrivel")));
    QVERIFY(ensureAttachmentFolder());
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("usb/Ostrivel/Documenti_Allegati"))).isDir());
    QVERIFY(ensureAttachmentFolder()); // already there
    setProgramFolder(QString());
}

void TestAttachments::folderThatCannotBeCreated()
{
    TempProgramFolder folder;
    writeAll(folder.file(QStringLiteral("Documenti_Allegati")), "a file in the way");
    QVERIFY(!ensureAttachmentFolder());
}

void TestAttachments::copyCreatesAndReplaces()
{
    TempProgramFolder folder;
    QVERIFY(ensureAttachmentFolder());
    const QString source = folder.file(QStringLiteral("source.pdf"));
    const QString destination = attachmentPath(QStringLiteral("scheda.pdf"));
    writeAll(source, QByteArray(200000, 'a'));
    QVERIFY(copyReplacing(source, destination));
    QCOMPARE(readAll(destination), QByteArray(200000, 'a'));

    writeAll(source, "second");
    QVERIFY(copyReplacing(source, destination));
    QCOMPARE(readAll(destination), QByteArray("second"));
    QCOMPARE(readAll(source), QByteArray("second"));

    writeAll(source, QByteArray());
    QVERIFY(copyReplacing(source, destination));
    QCOMPARE(readAll(destination), QByteArray());
    QCOMPARE(QDir(attachmentFolder()).entryList(QDir::Files),
             QStringList{QStringLiteral("scheda.pdf")});
}

void TestAttachments::copyOntoItselfKeepsTheFile()
{
    TempProgramFolder folder;
    QVERIFY(ensureAttachmentFolder());
    const QString inFolder = attachmentPath(QStringLiteral("scheda.pdf"));
    writeAll(inFolder, "kept");
    // The same file, spelt through "..", is still the same file.
    const QString spelt = attachmentFolder() + QStringLiteral("/../Documenti_Allegati/scheda.pdf");
    QVERIFY(isSameFile(spelt, inFolder));
    QVERIFY(copyReplacing(spelt, inFolder));
    QCOMPARE(readAll(inFolder), QByteArray("kept"));
    QVERIFY(!isSameFile(folder.file(QStringLiteral("missing")), inFolder));
}

void TestAttachments::failedCopyKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("missing source") << QStringLiteral("missing");
    QTest::newRow("folder as source") << QStringLiteral("folder");
    QTest::newRow("file size limit") << QStringLiteral("size limit");
}

void TestAttachments::failedCopyKeepsTheOldFile()
{
    QFETCH(QString, way);
    TempProgramFolder folder;
    QVERIFY(ensureAttachmentFolder());
    const QString destination = attachmentPath(QStringLiteral("scheda.pdf"));
    writeAll(destination, "old");
    QString source = folder.file(QStringLiteral("source.pdf"));
    if (way == QLatin1String("folder"))
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("source.pdf")));
    if (way == QLatin1String("size limit")) {
        writeAll(source, QByteArray(100000, 'n'));
        FileSizeLimit limit(4096);
        QVERIFY(limit.active());
        QVERIFY(!copyReplacing(source, destination));
    } else {
        QVERIFY(!copyReplacing(source, destination));
    }
    QCOMPARE(readAll(destination), QByteArray("old"));
    QCOMPARE(QDir(attachmentFolder()).entryList(QDir::Files),
             QStringList{QStringLiteral("scheda.pdf")});
}

QTEST_GUILESS_MAIN(TestAttachments)
#include "test_attachments.moc"
