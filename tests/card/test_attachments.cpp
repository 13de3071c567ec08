/*
 * Checks how attachments are named, located and copied inside the Documenti_Allegati folder under
 * the program folder. A chosen name is first made storable, then given a number if another file
 * holds it, then turned into a path, and copyReplacing() writes the file there. The tests work in
 * temporary folders and judge results by file contents and directory listings. The folder must be
 * created with ensureAttachmentFolder() before files are written into it.
 */
#include "archive/codec.h"
#include "card/attachments.h"
#include "file_bytes.h"
#include "file_size_limit.h"
#include "program_folder_fixture.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestAttachments : public QObject
{
    Q_OBJECT
private slots:
    void onlyPlainNamesArePaths_data();
    void onlyPlainNamesArePaths();
    void storableNames_data();
    void storableNames();
    void changedNameTakesNoOtherFilesPlace();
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
    // Blanks and tabs around the name are dropped before the path is built, whereas blanks inside
    // it stay.
    QTest::newRow("trimmed") << " scheda.pdf\t"
                             << "scheda.pdf";
    QTest::newRow("blanks inside") << "bolla di carico.pdf"
                                   << "bolla di carico.pdf";
    QTest::newRow("accents") << "\u00E0 perch\u00E9.txt"
                             << "\u00E0 perch\u00E9.txt";
    // Dots are refused when they are the whole name, as in the "." and ".." rows, not when they
    // occur within a longer one.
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
    // Refused on every system, even where a backslash is an ordinary file name character.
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
    // The command is the native path in double quotes, which keeps a name such as "bolla di
    // carico.pdf" in one piece. A refused name gives an empty command.
    QCOMPARE(attachmentOpenCommand(name),
             file.isEmpty()
                 ? QString()
                 : QLatin1Char('"') + QDir::toNativeSeparators(expected) + QLatin1Char('"'));
}

void TestAttachments::storableNames_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("stored");
    // 250 characters is the width of the field that holds the name, the same number
    // storableNames() passes to StoreText().
    const QString a250 = QString(250, u'a');
    QTest::newRow("plain") << u"scheda.pdf"_s << u"scheda.pdf"_s;
    QTest::newRow("accents of Windows-1252")
        << u"\u00E0 perch\u00E9 \u20AC.txt"_s << u"\u00E0 perch\u00E9 \u20AC.txt"_s;
    // Of the four accented letters only U+00F3 exists in Windows-1252, so it stays and the other
    // three each become an underscore.
    QTest::newRow("Polish") << u"Za\u017C\u00F3\u0142\u0107.pdf"_s << u"Za_\u00F3__.pdf"_s;
    QTest::newRow("Greek") << u"\u03B1\u03B2.doc"_s << u"__.doc"_s;
    QTest::newRow("Cyrillic") << u"\u0441\u0447\u0451\u0442 1.xls"_s << u"____ 1.xls"_s;
    // The emoji takes two UTF-16 units in a QString but must give one underscore, so replacement
    // goes by character and not by unit.
    QTest::newRow("emoji, one character") << u"foto \U0001F600.jpg"_s << u"foto _.jpg"_s;
    QTest::newRow("colon") << u"ore 10:30.txt"_s << u"ore 10_30.txt"_s;
    QTest::newRow("backslash") << u"a\\b.txt"_s << u"a_b.txt"_s;
    QTest::newRow("Windows' forbidden") << u"a<b>c\"d|e?f*.txt"_s << u"a_b_c_d_e_f_.txt"_s;
    QTest::newRow("control character") << u"a\u0007b.txt"_s << u"a_b.txt"_s;
    // Windows drops a point at the end of a file name, so the file on disk would no longer match
    // the stored name.
    QTest::newRow("trailing point") << u"nota."_s << u"nota_"_s;
    // Windows reserves such names even with an extension, so the part before the point decides.
    // The "console.txt" row shows that a mere beginning does not count.
    QTest::newRow("device name") << u"con.txt"_s << u"_con.txt"_s;
    QTest::newRow("device name with digit") << u"LPT1"_s << u"_LPT1"_s;
    QTest::newRow("not a device name") << u"console.txt"_s << u"console.txt"_s;
    QTest::newRow("exactly the width") << a250 << a250;
    // 304 characters are cut to 250 by shortening the part before the point: 246 letters plus the
    // 4 of ".pdf".
    QTest::newRow("too long: the extension kept")
        << QString(300, u'b') + u".pdf"_s << QString(246, u'b') + u".pdf"_s;
    QTest::newRow("too long, no extension") << QString(260, u'c') << QString(250, u'c');
}

// The stored name is what the card's field holds whole, and a plain name on every system.
void TestAttachments::storableNames()
{
    QFETCH(QString, chosen);
    QFETCH(QString, stored);
    const QString name = storableAttachmentName(chosen);
    QCOMPARE(name, stored);
    QVERIFY(isPlainFileName(name));
    // The round trip through the field's encoding at width 250 must lose nothing, or the card
    // would later look for a file of another name.
    QCOMPARE(LoadText(StoreText(name, 250)), name);
}

// Two names that become the same stored name keep two files.
void TestAttachments::changedNameTakesNoOtherFilesPlace()
{
    TempProgramFolder folder;
    QVERIFY(ensureAttachmentFolder());
    const QString source = folder.file(u"Za\u017C\u00F3\u0142\u0107.pdf"_s);
    writeAll(source, "first");
    const QString stored = storableAttachmentName(u"Za\u017C\u00F3\u0142\u0107.pdf"_s);
    // The source's own name differs from the stored one, but no file in the attachment folder
    // holds the stored name yet, so it gets no number.
    QCOMPARE(unusedAttachmentName(stored, source), stored); // free
    writeAll(attachmentPath(stored), "another file");
    // The number goes before the extension and starts at 2. With that name taken as well, the next
    // call moves on to 3.
    QCOMPARE(unusedAttachmentName(stored, source), u"Za_\u00F3__ (2).pdf"_s);
    writeAll(attachmentPath(u"Za_\u00F3__ (2).pdf"_s), "a third");
    QCOMPARE(unusedAttachmentName(stored, source), u"Za_\u00F3__ (3).pdf"_s);
    // The chosen file already in the folder under that name is no other file.
    QCOMPARE(unusedAttachmentName(stored, attachmentPath(stored)), stored);
    // A long name keeps its extension and the field's width with the number.
    const QString longName = QString(246, u'b') + u".pdf"_s;
    writeAll(attachmentPath(longName), "long");
    const QString next = unusedAttachmentName(longName, source);
    // The name was already 250 long, so " (2)" takes the place of four letters: 242 + 4 + 4 = 250.
    QCOMPARE(next, QString(242, u'b') + u" (2).pdf"_s);
}

void TestAttachments::folderIsCreatedWithItsParents()
{
    QTemporaryDir dir;
    // Neither usb nor the folder below it exists yet, so three levels have to be created in one
    // call.
    setProgramFolder(dir.filePath(QStringLiteral("usb/Ostrivel")));
    QVERIFY(ensureAttachmentFolder());
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("usb/Ostrivel/Documenti_Allegati"))).isDir());
    QVERIFY(ensureAttachmentFolder()); // already there
    // The program folder is shared state that outlasts this function, while QTemporaryDir deletes
    // its directory on return.
    setProgramFolder(QString());
}

void TestAttachments::folderThatCannotBeCreated()
{
    TempProgramFolder folder;
    // A regular file occupies the folder's name, so the folder cannot be created and the function
    // must report failure.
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

    // Six bytes replace 200000, so a copy that failed to shorten the old file would leave its tail
    // behind.
    writeAll(source, "second");
    QVERIFY(copyReplacing(source, destination));
    QCOMPARE(readAll(destination), QByteArray("second"));
    QCOMPARE(readAll(source), QByteArray("second"));

    // An empty source is a valid copy that yields an empty file, not a failure.
    writeAll(source, QByteArray());
    QVERIFY(copyReplacing(source, destination));
    QCOMPARE(readAll(destination), QByteArray());
    // The listing also shows that no temporary or backup file stays in the folder after three
    // copies.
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
    // Opening the destination for writing first would empty the source too, as both are one file.
    // The copy must succeed and leave the contents alone.
    QVERIFY(copyReplacing(spelt, inFolder));
    QCOMPARE(readAll(inFolder), QByteArray("kept"));
    QVERIFY(!isSameFile(folder.file(QStringLiteral("missing")), inFolder));
}

void TestAttachments::failedCopyKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("way");
    // This way has no branch in the test: the source file is simply never created.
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
        // The source is written before the limit is set, since its 100000 bytes exceed the 4096
        // allowed afterwards.
        writeAll(source, QByteArray(100000, 'n'));
        // The limit lasts until the end of this block, so it covers the copy but not the checks
        // below.
        FileSizeLimit limit(4096);
        // Without an active limit the copy could succeed, and the failure expected next would
        // prove nothing.
        QVERIFY(limit.active());
        QVERIFY(!copyReplacing(source, destination));
    } else {
        QVERIFY(!copyReplacing(source, destination));
    }
    QCOMPARE(readAll(destination), QByteArray("old"));
    // A failed copy must not leave a partly written file beside the old one.
    QCOMPARE(QDir(attachmentFolder()).entryList(QDir::Files),
             QStringList{QStringLiteral("scheda.pdf")});
}

// These tests use no widgets, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(TestAttachments)
#include "test_attachments.moc"
