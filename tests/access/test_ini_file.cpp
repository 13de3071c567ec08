#include "access/access_error.h"
#include "access/ini_file.h"
#include "child_process.h"
#include "file_size_limit.h"
#include "store_files.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

#include <sys/stat.h>

namespace {

// The byte texts in the tables spell these two names out, so a change here has to be made in the
// rows as well.
const QString kSection = QStringLiteral("Accesso");
const QString kKey = QStringLiteral("Valore");

} // namespace

class TestIniFile : public QObject
{
    Q_OBJECT
private slots:
    void findValue_data();
    void findValue();
    void setValue_data();
    void setValue();
    void setValueRefusesALineBreak();
    void setSection_data();
    void setSection();
    void entriesOfASection();
    void missingFileReadsEmptyAndIsNotCreated();
    void writeCreatesFileSectionAndKey();
    void writeKeepsEveryOtherByte();
    void unreadableStoreFails();
    void writeFailureLeavesEverythingAsItWas_data();
    void writeFailureLeavesEverythingAsItWas();
    void failedWriteKeepsTheOldValue();
    void onlySmallRegularFilesAreRead_data();
    void onlySmallRegularFilesAreRead();
};

void TestIniFile::findValue_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << QByteArray("[Accesso]\nValore=ABCD\n") << true
                           << QStringLiteral("ABCD");
    QTest::newRow("CRLF") << QByteArray("[Accesso]\r\nValore=ABCD\r\n") << true
                          << QStringLiteral("ABCD");
    QTest::newRow("no final line ending")
        << QByteArray("[Accesso]\nValore=ABCD") << true << QStringLiteral("ABCD");
    // Section and key are found whatever their case, while the value keeps its own: x1 stays x1.
    QTest::newRow("names in other case")
        << QByteArray("[ACCESSO]\nvalore=x1\n") << true << QStringLiteral("x1");
    // Blanks are trimmed around the section name, the key and the value, but the blank between A
    // and B belongs to the value.
    QTest::newRow("blanks around names and value")
        << QByteArray("  [ Accesso ]  \n\t Valore \t=  A B  \n") << true << QStringLiteral("A B");
    // An empty value counts as found. The rows with false also give an empty text, so the found
    // column is what tells the two apart.
    QTest::newRow("empty value") << QByteArray("[Accesso]\nValore=\n") << true << QString();
    // The first = ends the key; later ones belong to the value.
    QTest::newRow("value holding =")
        << QByteArray("[Accesso]\nValore=a=b\n") << true << QStringLiteral("a=b");
    // A search that ignored the section headers would stop at the first Valore and return "no".
    QTest::newRow("section among others")
        << QByteArray("[Altro]\nValore=no\n[Accesso]\nChiave=no\nValore=si\n[Fine]\nValore=no\n")
        << true << QStringLiteral("si");
    // The first key wins, which matches setValue: it also changes the first one.
    QTest::newRow("first of two keys")
        << QByteArray("[Accesso]\nValore=uno\nValore=due\n") << true << QStringLiteral("uno");
    // The three bytes stand before the bracket. If they were taken as part of the line, the header
    // would not be recognised and the value not found.
    QTest::newRow("byte order mark")
        << QByteArray("\xEF\xBB\xBF[Accesso]\nValore=bom\n") << true << QStringLiteral("bom");
    QTest::newRow("hash value")
        << QByteArray("[Accesso]\nValore=$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA\n") << true
        << QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA");
    QTest::newRow("key only in another section")
        << QByteArray("[Altro]\nValore=no\n[Accesso]\nChiave=no\n") << false << QString();
    // A key above the first header belongs to no section, even when the wanted section follows it.
    QTest::newRow("key before any section")
        << QByteArray("Valore=no\n[Accesso]\n") << false << QString();
    QTest::newRow("commented out")
        << QByteArray("[Accesso]\n;Valore=no\n# Valore=no\n") << false << QString();
    QTest::newRow("section missing") << QByteArray("[Accessi]\nValore=no\n") << false << QString();
    // Key names are compared whole, so ValoreX must not pass for Valore.
    QTest::newRow("key name is a prefix")
        << QByteArray("[Accesso]\nValoreX=no\n") << false << QString();
    QTest::newRow("empty text") << QByteArray() << false << QString();
}

void TestIniFile::findValue()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, found);
    QFETCH(QString, value);
    const std::optional<QString> result = ini::findValue(text, kSection, kKey);
    // Compared before the value, because value_or turns "not found" into the same empty text as an
    // empty value.
    QCOMPARE(result.has_value(), found);
    QCOMPARE(result.value_or(QString()), value);
}

void TestIniFile::setValue_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("empty text") << QByteArray() << QByteArray("[Accesso]\nValore=NEW\n");
    QTest::newRow("replaced in place, LF")
        << QByteArray("; store\n[Accesso]\nValore=OLD\nAltro=1\n")
        << QByteArray("; store\n[Accesso]\nValore=NEW\nAltro=1\n");
    // The indentation, the spelling VALORE, the blanks around = and the CRLF stay. The two blanks
    // after OLD OLD go away with the old value.
    QTest::newRow("replaced in place, CRLF, spelling and blanks kept")
        << QByteArray("[X]\r\na = 1\r\n\r\n[accesso]\r\n  VALORE = OLD OLD  \r\nb=2\r\n")
        << QByteArray("[X]\r\na = 1\r\n\r\n[accesso]\r\n  VALORE = NEW\r\nb=2\r\n");
    // Replacing a value adds no line ending at the end of the text; a newly added line, as in the
    // rows further down, does get one.
    QTest::newRow("last line without line ending")
        << QByteArray("[Accesso]\nValore=OLD") << QByteArray("[Accesso]\nValore=NEW");
    QTest::newRow("empty value filled")
        << QByteArray("[Accesso]\nValore=\n") << QByteArray("[Accesso]\nValore=NEW\n");
    // The new line goes below the last line with content, here the note, so the blank line still
    // separates the section from the next. The Valore of Dopo must not be taken for the missing
    // key.
    QTest::newRow("key added after the section's last line, blank lines stay")
        << QByteArray("[Accesso]\r\nAltro=1\r\n; note\r\n\r\n[Dopo]\r\nValore=keep\r\n")
        << QByteArray(
               "[Accesso]\r\nAltro=1\r\n; note\r\nValore=NEW\r\n\r\n[Dopo]\r\nValore=keep\r\n");
    // The header has to be closed with a line ending first, or the key would end up on the
    // header's own line.
    QTest::newRow("key added to a last section without line ending")
        << QByteArray("[Accesso]") << QByteArray("[Accesso]\nValore=NEW\n");
    // Added lines take the line ending the text already uses, here CRLF; the empty text in the
    // first row gets LF.
    QTest::newRow("section appended, CRLF")
        << QByteArray("[Altro]\r\nValore=keep\r\n")
        << QByteArray("[Altro]\r\nValore=keep\r\n[Accesso]\r\nValore=NEW\r\n");
    // The open last line is closed before the header is added; otherwise the old value would
    // become keep[Accesso].
    QTest::newRow("section appended after a line without ending")
        << QByteArray("[Altro]\nValore=keep")
        << QByteArray("[Altro]\nValore=keep\n[Accesso]\nValore=NEW\n");
    // The text ends in a lone CR, so just the LF is supplied. Adding a full CRLF would give two
    // CRs in a row.
    QTest::newRow("section appended after a cut CRLF line ending")
        << QByteArray("[Altro]\r\nValore=keep\r")
        << QByteArray("[Altro]\r\nValore=keep\r\n[Accesso]\r\nValore=NEW\r\n");
    QTest::newRow("key added after a cut CRLF line ending")
        << QByteArray("[Accesso]\r\nAltro=keep\r")
        << QByteArray("[Accesso]\r\nAltro=keep\r\nValore=NEW\r\n");
    QTest::newRow("byte order mark kept") << QByteArray("\xEF\xBB\xBF[Accesso]\nValore=OLD\n")
                                          << QByteArray("\xEF\xBB\xBF[Accesso]\nValore=NEW\n");
    // A second key and a second section of the same name stay as they are, since findValue reads
    // the first and would not see a change made there.
    QTest::newRow("only the first key of the first section")
        << QByteArray("[Accesso]\nValore=OLD\nValore=OLD\n[Accesso]\nValore=OLD\n")
        << QByteArray("[Accesso]\nValore=NEW\nValore=OLD\n[Accesso]\nValore=OLD\n");
    // A commented key is not a key, so a new line is added below it and the comment stays.
    QTest::newRow("commented key left alone") << QByteArray("[Accesso]\n;Valore=OLD\n")
                                              << QByteArray("[Accesso]\n;Valore=OLD\nValore=NEW\n");
}

void TestIniFile::setValue()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    const QByteArray result = ini::setValue(before, kSection, kKey, QStringLiteral("NEW"));
    QCOMPARE(result, after);
    // Reading the result back shows that setValue changed the very line that findValue looks at.
    QCOMPARE(ini::findValue(result, kSection, kKey).value_or(QString()), QStringLiteral("NEW"));
}

void TestIniFile::setValueRefusesALineBreak()
{
    const QByteArray text("[Accesso]\nValore=OLD\n");
    // Written as it is, "A\nB" would store A and leave B as a line of its own. CR and LF are tried
    // apart because either one alone has to be refused.
    QVERIFY_THROWS_EXCEPTION(AccessError,
                             ini::setValue(text, kSection, kKey, QStringLiteral("A\nB")));
    QVERIFY_THROWS_EXCEPTION(AccessError,
                             ini::setValue(text, kSection, kKey, QStringLiteral("A\rB")));
}

void TestIniFile::setSection_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("empty text") << QByteArray() << QByteArray("[Accesso]\na=1\nb%3D=2\n");
    QTest::newRow("the section's lines replaced, the others kept, CRLF")
        << QByteArray("; top\r\n[X]\r\nk=v\r\n[accesso]\r\nold=9\r\n; gone\r\n\r\n[Y]\r\nz=1\r\n")
        << QByteArray("; top\r\n[X]\r\nk=v\r\n[Accesso]\r\na=1\r\nb%3D=2\r\n\r\n[Y]\r\nz=1\r\n");
    QTest::newRow("the last section, no final line ending")
        << QByteArray("[X]\nk=v\n[Accesso]\nold=9")
        << QByteArray("[X]\nk=v\n[Accesso]\na=1\nb%3D=2\n");
    QTest::newRow("appended after a line without ending")
        << QByteArray("[X]\nk=v") << QByteArray("[X]\nk=v\n[Accesso]\na=1\nb%3D=2\n");
    QTest::newRow("only the first section of the name")
        << QByteArray("[Accesso]\nold=1\n[Accesso]\nold=2\n")
        << QByteArray("[Accesso]\na=1\nb%3D=2\n[Accesso]\nold=2\n");
    QTest::newRow("byte order mark kept") << QByteArray("\xEF\xBB\xBF[Accesso]\nold=1\n")
                                          << QByteArray("\xEF\xBB\xBF[Accesso]\na=1\nb%3D=2\n");
}

void TestIniFile::setSection()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    const QList<ini::Entry> entries{{QStringLiteral("a"), QStringLiteral("1")},
                                    {QStringLiteral("b%3D"), QStringLiteral("2")}};
    const QByteArray result = ini::setSection(before, kSection, entries);
    QCOMPARE(result, after);
    QVERIFY(ini::hasSection(result, kSection));
    QCOMPARE(ini::entries(result, kSection).size(), 2);
    QVERIFY_THROWS_EXCEPTION(
        AccessError, ini::setSection(before, kSection, {{QStringLiteral("a\nb"), QString()}}));
}

void TestIniFile::entriesOfASection()
{
    const QByteArray text("[X]\nx=0\n[ accesso ]\n  a = 1 \n; c=3\nnot a key\nb==2\n\n[Y]\ny=9\n");
    const QList<ini::Entry> found = ini::entries(text, kSection);
    QCOMPARE(found.size(), 2);
    QCOMPARE(found.at(0).key, QStringLiteral("a"));
    QCOMPARE(found.at(0).value, QStringLiteral("1"));
    QCOMPARE(found.at(1).key, QStringLiteral("b"));
    QCOMPARE(found.at(1).value, QStringLiteral("=2"));
    QVERIFY(ini::entries(text, QStringLiteral("Z")).isEmpty());
    QVERIFY(!ini::hasSection(text, QStringLiteral("Z")));
    QVERIFY(ini::hasSection(QByteArray("[Z]"), QStringLiteral("Z")));
}

void TestIniFile::missingFileReadsEmptyAndIsNotCreated()
{
    QTemporaryDir dir;
    // The name ends in .dll, but what the program keeps under it is INI text.
    const QString path = dir.filePath(QStringLiteral("unins000.dll"));
    QCOMPARE(readIniString(path, kSection, kKey), QString());
    QVERIFY(!QFileInfo::exists(path));
    // Lists the whole folder, so that any other file left behind by reading would show up too.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TestIniFile::writeCreatesFileSectionAndKey()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("unins000.dll"));
    writeIniString(path, kSection, kKey, QStringLiteral("V1"));
    QCOMPARE(readBytes(path), QByteArray("[Accesso]\nValore=V1\n"));
    QCOMPARE(readIniString(path, kSection, kKey), QStringLiteral("V1"));
}

void TestIniFile::writeKeepsEveryOtherByte()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("unins000.dll"));
    // The text mixes a comment, a blank line, other keys and a second Valore in another section,
    // all with CRLF. Each of them would show damage if the writer rebuilt the file instead of
    // replacing one value.
    const QByteArray before("; installato il 01/02/2024\r\n"
                            "[Setup]\r\nLingua=IT\r\n\r\n"
                            "[Accesso]\r\nValore=0A0175\r\nUltimo=ieri\r\n"
                            "[Altro]\r\nValore=non toccare\r\n");
    QVERIFY(writeBytes(path, before));
    writeIniString(path, kSection, kKey, QStringLiteral("$argon2id$x"));
    QByteArray expected = before;
    // replace() changes every occurrence, but this text stands in the file once, so the expected
    // bytes differ from the old ones in that value alone.
    expected.replace("Valore=0A0175", "Valore=$argon2id$x");
    QCOMPARE(readBytes(path), expected);
    QCOMPARE(readIniString(path, QStringLiteral("Altro"), kKey), QStringLiteral("non toccare"));
}

void TestIniFile::unreadableStoreFails()
{
    // A folder where the store file should be cannot be read, not even by root.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("unins000.dll"));
    QVERIFY(QDir().mkdir(path));
    // A missing file reads as empty, but something that exists and cannot be read has to throw.
    // Otherwise a broken store would look like one that has not been written yet.
    QVERIFY_THROWS_EXCEPTION(AccessError, readIniString(path, kSection, kKey));
}

void TestIniFile::writeFailureLeavesEverythingAsItWas_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder in place of the file") << QStringLiteral("folder");
    QTest::newRow("program folder below a regular file") << QStringLiteral("below file");
}

void TestIniFile::writeFailureLeavesEverythingAsItWas()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QString path;
    // Two ways to make the write fail without touching permissions: the path is itself a folder,
    // or its parent is a regular file, so that nothing can be created below it.
    if (kind == QStringLiteral("folder")) {
        path = dir.filePath(QStringLiteral("unins000.dll"));
        QVERIFY(QDir().mkdir(path));
    } else {
        const QString file = dir.filePath(QStringLiteral("plain"));
        QVERIFY(writeBytes(file, "x"));
        path = file + QStringLiteral("/unins000.dll");
    }
    // Taken before the attempt, so the comparison after it also reveals a temporary file left
    // beside the target.
    const QStringList entries = QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);

    QVERIFY_THROWS_EXCEPTION(AccessError,
                             writeIniString(path, kSection, kKey, QStringLiteral("V")));
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), entries);
    if (kind == QStringLiteral("folder"))
        QVERIFY(QFileInfo(path).isDir());
    else
        QCOMPARE(readBytes(dir.filePath(QStringLiteral("plain"))), QByteArray("x"));
}

void TestIniFile::failedWriteKeepsTheOldValue()
{
    // The file is readable but the new text cannot be written out in full: the old file must
    // stay whole and no temporary file may be left behind.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("unins000.dll"));
    const QByteArray before("[Accesso]\nValore=0A0175351BC6997B1C9FD19ABEA8\n");
    QVERIFY(writeBytes(path, before));
    {
        // The new text would need 10 + 7 + 200 + 1 = 218 bytes, far above the limit. The inner
        // block ends the life of the limit object before the files are checked.
        FileSizeLimit limit(16);
        // If the limit were not in force, the write could succeed and the test would say nothing
        // about failures.
        QVERIFY(limit.active());
        QVERIFY_THROWS_EXCEPTION(AccessError,
                                 writeIniString(path, kSection, kKey, QString(200, u'H')));
    }
    QCOMPARE(readBytes(path), before);
    // One name in the folder means that the old file is there and that no partly written one lies
    // beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{QStringLiteral("unins000.dll")});
}

void TestIniFile::onlySmallRegularFilesAreRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("write");
    QTest::addColumn<bool>("refused");
    // A file of exactly kIniFileLimit bytes is still read; the rows for "over" have one byte more
    // and must be refused.
    QTest::newRow("blank lines up to the limit, read") << QStringLiteral("limit") << false << false;
    QTest::newRow("one byte over the limit, read") << QStringLiteral("over") << false << true;
    QTest::newRow("one byte over the limit, write") << QStringLiteral("over") << true << true;
    QTest::newRow("a FIFO, read") << QStringLiteral("fifo") << false << true;
    QTest::newRow("a FIFO, write") << QStringLiteral("fifo") << true << true;
    QTest::newRow("a link to /dev/zero, read") << QStringLiteral("zero") << false << true;
}

// A store is a few hundred bytes. Anything larger, or not a regular file, is refused before it
// is read whole: a FIFO would make the open wait for ever, /dev/zero never ends, and a huge file
// would freeze the login or exhaust the memory. Each step runs in a child process, so that a
// wait or a runaway read fails the test instead of hanging it.
void TestIniFile::onlySmallRegularFilesAreRead()
{
    QFETCH(QString, kind);
    QFETCH(bool, write);
    QFETCH(bool, refused);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("unins000.dll"));
    const QByteArray store("[Accesso]\nValore=0A01\n");
    if (kind == QStringLiteral("fifo")) {
        // Mode 0600 lets the owner read and write, so a refusal comes from the kind of file and
        // not from its permissions.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QStringLiteral("zero")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else {
        // The store text has 22 bytes and stands at the very end, after kIniFileLimit - 22 line
        // breaks, or one more for "over". A reader that cut the file short instead of refusing it
        // would miss the value.
        const qint64 size = kIniFileLimit + (kind == QStringLiteral("over") ? 1 : 0);
        QVERIFY(writeBytes(path, QByteArray(size - store.size(), '\n') + store));
    }
    const bool plainFile = kind == QStringLiteral("limit") || kind == QStringLiteral("over");
    // The test itself must not read the FIFO or /dev/zero here, because this line runs in the
    // parent, where a wait would hang the whole run.
    const QByteArray before = plainFile ? readBytes(path) : QByteArray();

    // 0: the value read; 1: refused with an AccessError; 2: another value read.
    const std::optional<int> code = exitCodeInChild([&] {
        // An exception cannot cross from the child to the parent, so the outcome is turned into an
        // exit code here.
        try {
            if (write) {
                writeIniString(path, kSection, kKey, QStringLiteral("0B02"));
                return 0;
            }
            return readIniString(path, kSection, kKey) == QStringLiteral("0A01") ? 0 : 2;
        } catch (const AccessError&) {
            return 1;
        }
    });
    QVERIFY2(code.has_value(), "the store was read without end, or the child crashed");
    // A value that was read wrongly ends with code 2, which fits neither expectation and so fails
    // in each row.
    QCOMPARE(*code, refused ? 1 : 0);
    // A refused write must leave the target alone. For the FIFO and the link the check is that
    // something other than a regular file is still there, since a writer that swaps in a new file
    // would have replaced it.
    if (plainFile)
        QCOMPARE(readBytes(path), before);
    else
        QVERIFY(QFileInfo(path).exists() && !QFileInfo(path).isFile());
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "test_ini_file.moc"
