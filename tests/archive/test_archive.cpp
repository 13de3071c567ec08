#include "archive/archive.h"
#include "archive/archive_reader.h"
#include "archive_cards.h"
#include "child_process.h"
#include "file_size_limit.h"
#include "program_folder_fixture.h"

#include <QtTest>

#include <cerrno>
#include <climits>
#include <functional>
#include <set>
#include <vector>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Bytes of one card on disk. Record i starts at i * kRecord, and bytes after the last whole record
// do not count: a file of 2 * kRecord + 7 bytes holds 2 cards.
constexpr int kRecord = TSchedaProdotto::Size;

// Replaces whatever the file held. The check macros return from this helper only, so after a
// failed write the test is marked as failed but its caller runs on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Child process of concurrentAppendsFromTwoProcesses: appends n cards tagged with its name.
int appendChild(const QString& path, const QString& tag, int n)
{
    try {
        for (int i = 0; i < n; ++i) {
            // Opened and closed again for each card, so the two processes keep meeting at the file
            // and every append has to find the current end. Codes run from "P-0" to "P-199" for
            // tag P and 200 cards.
            Archive a = Archive::OpenArchive(path);
            a.AppendCard(cardNamed(QStringLiteral("%1-%2").arg(tag).arg(i)));
            a.CloseArchive();
        }
    } catch (const ArchiveError&) {
        return 1;
    }
    return 0;
}

} // namespace

class TestArchive : public QObject
{
    Q_OBJECT
private slots:
    void missingFileIsCreatedEmpty();
    void strayTailIsIgnoredAndOverwrittenByTheNextAppend();
    void updateInPlaceKeepsTheNumber();
    void replacedArchive_data();
    void replacedArchive();
    void readAndWriteOutsideTheFileFail_data();
    void readAndWriteOutsideTheFileFail();
    void openFailsWhereNoFileCanBe_data();
    void openFailsWhereNoFileCanBe();
    void damagedRecordsReadWithoutCrashing();
    void concurrentAppendsFromTwoProcesses();
    void shortWriteFailsAndSparesTheOtherRecords_data();
    void shortWriteFailsAndSparesTheOtherRecords();
    void failuresNameTheFile();
    void notRegularFilesFailWithoutWaiting_data();
    void notRegularFilesFailWithoutWaiting();
    void recordsBeyondCountingFailAsTooLarge_data();
    void recordsBeyondCountingFailAsTooLarge();
};

void TestArchive::missingFileIsCreatedEmpty()
{
    TempProgramFolder folder;
    const QString path = folder.file(QStringLiteral("Magazzino.pro"));
    QVERIFY(!QFile::exists(path));
    Archive a = Archive::OpenArchive();
    QCOMPARE(a.CardCount(), 0);
    a.CloseArchive();
    QVERIFY(QFile::exists(path));
    // Zero bytes, because the format has no header: an empty archive is an empty file.
    QCOMPARE(QFileInfo(path).size(), 0);
}

void TestArchive::strayTailIsIgnoredAndOverwrittenByTheNextAppend()
{
    TempProgramFolder folder;
    const QString path = archivePath();
    QByteArray bytes;
    for (int i = 0; i < 3; ++i) {
        const TSchedaProdotto c = cardNamed(QString::number(i + 1));
        bytes.append(c.bytes.data(), kRecord);
    }
    bytes.append(QByteArray(100, '\x7F'));
    writeFile(path, bytes);

    Archive a = Archive::OpenArchive();
    QCOMPARE(a.CardCount(), 3);
    QCOMPARE(a.ReadCard(2).field(Field::Codice), QStringLiteral("3"));
    // Append returns the card's number counted from 1, while reads and writes take an index from
    // 0: the card numbered 4 is at index 3.
    QCOMPARE(a.AppendCard(cardNamed(QStringLiteral("4"))), 4);
    a.CloseArchive();

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray after = f.readAll();
    // The new record starts at 3 * kRecord and covers the 100 stray bytes. Written at the end of
    // the file instead, it would be out of step with the record grid and the size would be 100
    // bytes more.
    QCOMPARE(after.size(), 4 * kRecord);
    QCOMPARE(after.left(3 * kRecord), bytes.left(3 * kRecord));
    const TSchedaProdotto fourth = cardNamed(QStringLiteral("4"));
    QCOMPARE(after.mid(3 * kRecord), QByteArray(fourth.bytes.data(), kRecord));
}

void TestArchive::updateInPlaceKeepsTheNumber()
{
    TempProgramFolder folder;
    Archive a = Archive::OpenArchive();
    for (const char* code : {"A", "B", "C"})
        a.AppendCard(cardNamed(QString::fromLatin1(code)));
    // A copy in memory; setField changes nothing on disk until WriteCard puts the record back at
    // its index.
    TSchedaProdotto b = a.ReadCard(1);
    b.setField(Field::Nome, QStringLiteral("Cambiato"));
    a.WriteCard(1, b);
    QCOMPARE(a.CardCount(), 3);
    QCOMPARE(a.ReadCard(1).field(Field::Nome), QStringLiteral("Cambiato"));
    QCOMPARE(a.ReadCard(1).field(Field::Codice), QStringLiteral("B"));
    QCOMPARE(a.ReadCard(2).field(Field::Codice), QStringLiteral("C"));
    // A new card always goes after the last one, whatever was read or written before.
    QCOMPARE(a.AppendCard(cardNamed(QStringLiteral("D"))), 4);
}

void TestArchive::replacedArchive_data()
{
    QTest::addColumn<bool>("removed");
    QTest::addColumn<bool>("append");
    QTest::newRow("replaced, append") << false << true;
    QTest::newRow("replaced, rewrite") << false << false;
    QTest::newRow("removed, append") << true << true;
    QTest::newRow("removed, rewrite") << true << false;
}

void TestArchive::replacedArchive()
{
    // An instance that opened the archive before a restore replaced it must not save into the old
    // file, where the card would be lost: the save fails, the new archive is untouched.
    QFETCH(bool, removed);
    QFETCH(bool, append);
    TempProgramFolder folder;
    // Stays open across the replacement below, so it still refers to the file that was there
    // before.
    Archive old = Archive::OpenArchive();
    old.AppendCard(cardNamed(QStringLiteral("A")));
    QByteArray restored;
    if (!removed) {
        const QString replacement = folder.file(QStringLiteral("nuovo.pro"));
        // Two records, so that the append at the end of the test must get number 3.
        restored = recordBytes(cardNamed(QStringLiteral("R"))).repeated(2);
        QFile file(replacement);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(restored), restored.size());
        // Closed before the file is moved into place, so that no bytes are still waiting in
        // QFile's buffer.
        file.close();
        ReplaceArchive(archivePath(), replacement);
    } else {
        ReplaceArchive(archivePath(), QString());
    }
    const std::optional<QString> error = archiveErrorOf([&] {
        if (append)
            old.AppendCard(cardNamed(QStringLiteral("B")));
        else
            old.WriteCard(0, cardNamed(QStringLiteral("B")));
    });
    QVERIFY(error.has_value());
    QVERIFY2(error->contains(QStringLiteral("replaced")), qPrintable(*error));
    // The failed save must not bring a removed archive back by creating the file anew.
    QCOMPARE(QFileInfo::exists(archivePath()), !removed);
    if (!removed)
        QCOMPARE(archiveFileBytes(archivePath()), restored);
    // Opened again, the archive is the new one and takes the save.
    old.CloseArchive();
    Archive again = Archive::OpenArchive();
    // The number shows which file took the card: 1 in a new empty archive after a removal, 3
    // behind the two restored records.
    QCOMPARE(again.AppendCard(cardNamed(QStringLiteral("B"))), removed ? 1 : 3);
}

// With two cards the valid indexes are 0 and 1. Index 2 is the edge case: a write there must fail
// and not act as an append.
void TestArchive::readAndWriteOutsideTheFileFail_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("write");
    QTest::newRow("read at count") << 2 << false;
    QTest::newRow("read negative") << -1 << false;
    QTest::newRow("write at count") << 2 << true;
    QTest::newRow("write far beyond") << 99 << true;
}

void TestArchive::readAndWriteOutsideTheFileFail()
{
    QFETCH(int, index);
    QFETCH(bool, write);
    TempProgramFolder folder;
    Archive a = Archive::OpenArchive();
    a.AppendCard(cardNamed(QStringLiteral("1")));
    a.AppendCard(cardNamed(QStringLiteral("2")));
    if (write)
        QVERIFY_THROWS_EXCEPTION(ArchiveError, a.WriteCard(index, cardNamed({})));
    else
        QVERIFY_THROWS_EXCEPTION(ArchiveError, a.ReadCard(index));
    // A write that went through at index 2 or 99 would have lengthened the file and raised this
    // count.
    QCOMPARE(a.CardCount(), 2);
}

void TestArchive::openFailsWhereNoFileCanBe_data()
{
    QTest::addColumn<bool>("directory");
    QTest::newRow("a directory in place of the file") << true;
    QTest::newRow("a path below a regular file") << false;
}

void TestArchive::openFailsWhereNoFileCanBe()
{
    // Both fail for root too, unlike a read-only file.
    QFETCH(bool, directory);
    TempProgramFolder folder;
    QString path = archivePath();
    if (directory) {
        QVERIFY(QDir().mkdir(path));
    } else {
        // A regular file used as a folder in the path, so neither opening nor creating the archive
        // below it can succeed.
        writeFile(folder.file(QStringLiteral("plain")), "x");
        path = folder.file(QStringLiteral("plain/Magazzino.pro"));
    }
    QVERIFY_THROWS_EXCEPTION(ArchiveError, Archive::OpenArchive(path));
}

void TestArchive::damagedRecordsReadWithoutCrashing()
{
    TempProgramFolder folder;
    QByteArray bytes(2 * kRecord + 7, '\xFF'); // every length byte says 255
    writeFile(archivePath(), bytes);
    Archive a = Archive::OpenArchive();
    QCOMPARE(a.CardCount(), 2);
    const TSchedaProdotto card = a.ReadCard(1);
    for (int i = 0; i < kFieldCount; ++i) {
        const QString text = card.field(Field(i));
        // A length byte of 255 has to be cut to the field's width, or the text would take in bytes
        // of the next field, and for the last field bytes beyond the record. Each byte 0xFF reads
        // as the one character U+00FF, so characters and bytes count the same here.
        QCOMPARE(text.size(), kFieldLayout[std::size_t(i)].width);
        QCOMPARE(text.at(0), QChar(0xFF));
    }
}

void TestArchive::concurrentAppendsFromTwoProcesses()
{
    TempProgramFolder folder;
    const QString path = archivePath();
    constexpr int perProcess = 200;
    QProcess first;
    QProcess second;
    // The children run this same executable; the program name and the four arguments make up the
    // argc of 5 that main looks for.
    const QString self = QCoreApplication::applicationFilePath();
    first.start(
        self, {QStringLiteral("--append"), path, QStringLiteral("P"), QString::number(perProcess)});
    second.start(
        self, {QStringLiteral("--append"), path, QStringLiteral("Q"), QString::number(perProcess)});
    QVERIFY(first.waitForFinished(120000));
    QVERIFY(second.waitForFinished(120000));
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(second.exitCode(), 0);

    // 400 records exactly. If both processes took the same end of file for an append, one card
    // would cover the other and the file would come out shorter.
    QCOMPARE(QFileInfo(path).size(), qint64(2 * perProcess) * kRecord);
    Archive a = Archive::OpenArchive(path);
    QCOMPARE(a.CardCount(), 2 * perProcess);
    // Equal codes collapse in a set, so 400 different ones at the end mean that no card was lost
    // or stored twice.
    std::set<QString> codes;
    for (int i = 0; i < a.CardCount(); ++i) {
        const TSchedaProdotto card = a.ReadCard(i);
        const QString code = card.field(Field::Codice);
        // A whole card: every field it was given is intact.
        QCOMPARE(card.field(Field::Nome), QStringLiteral("Prodotto ") + code);
        QCOMPARE(card.field(Field::Pagato), kPagatoSi);
        codes.insert(code);
    }
    QCOMPARE(int(codes.size()), 2 * perProcess);
}

void TestArchive::shortWriteFailsAndSparesTheOtherRecords_data()
{
    // The file size cap makes the write stop where the cap is (root included): at the write's
    // first byte, or partway through the record.
    QTest::addColumn<bool>("append");
    QTest::addColumn<qint64>("cap");
    // Three cards are in the file, so an append starts at 3 * kRecord: this cap stops its first
    // byte, and the next row lets 10 bytes through.
    QTest::newRow("append, nothing fits") << true << qint64(3 * kRecord);
    QTest::newRow("append, a few bytes fit") << true << qint64(3 * kRecord + 10);
    // The last of three cards starts at 2 * kRecord. This cap stops the rewrite at once; the next
    // row lets 100 bytes of the new card through, over the start of the old one.
    QTest::newRow("rewrite of the last, nothing fits") << false << qint64(2 * kRecord);
    QTest::newRow("rewrite of the last, torn inside") << false << qint64(2 * kRecord + 100);
}

void TestArchive::shortWriteFailsAndSparesTheOtherRecords()
{
    QFETCH(bool, append);
    QFETCH(qint64, cap);
    TempProgramFolder folder;
    const QString path = archivePath();
    std::vector<TSchedaProdotto> cards;
    Archive a = Archive::OpenArchive();
    for (const char* code : {"1", "2", "3"}) {
        cards.push_back(cardNamed(QString::fromLatin1(code)));
        a.AppendCard(cards.back());
    }
    const QByteArray before = archiveFileBytes(path);
    // The records the failing write must leave alone: all of them on append, all but the last
    // on its rewrite.
    const int spared = append ? 3 : 2;

    const TSchedaProdotto card = cardNamed(QStringLiteral("nuovo"));
    std::optional<QString> error;
    {
        // The cap holds for this block only; the same open archive must be able to write again
        // afterwards.
        FileSizeLimit limit{rlim_t(cap)};
        QVERIFY(limit.active());
        error = archiveErrorOf([&] {
            if (append)
                a.AppendCard(card);
            else
                a.WriteCard(2, card);
        });
    }
    QVERIFY(error.has_value());
    // EFBIG is the system's error for a write beyond the file size limit, so the message must
    // carry the real cause and not just report a short write.
    QVERIFY2(error->contains(qt_error_string(EFBIG)), qPrintable(*error));

    // A torn tail after an append is stray bytes: still three cards, each as it was.
    const QByteArray after = archiveFileBytes(path);
    // A torn append leaves the file ending at the cap, for example at 3 * kRecord + 10. A rewrite
    // stays within the existing length, so the size remains three records however little was
    // written.
    QCOMPARE(after.size(), append ? cap : qint64(3 * kRecord));
    QCOMPARE(after.left(spared * kRecord), before.left(spared * kRecord));
    QCOMPARE(a.CardCount(), 3);
    for (int i = 0; i < spared; ++i)
        QCOMPARE(recordBytes(a.ReadCard(i)), recordBytes(cards[std::size_t(i)]));

    // With the cap lifted the same write lands on its record, over any torn bytes.
    if (append) {
        // Number 4 again: the torn bytes of the first try were not counted as a card and do not
        // push the new one along.
        QCOMPARE(a.AppendCard(card), 4);
    } else {
        a.WriteCard(2, card);
    }
    a.CloseArchive();
    const QByteArray fixed = archiveFileBytes(path);
    QCOMPARE(fixed.size(), qint64(append ? 4 : 3) * kRecord);
    QCOMPARE(fixed.left(spared * kRecord), before.left(spared * kRecord));
    QCOMPARE(fixed.right(kRecord), recordBytes(card));
}

void TestArchive::failuresNameTheFile()
{
    // Callers log the message: it names the step and the file, with the OS error text.
    TempProgramFolder folder;
    const QString path = archivePath();
    QVERIFY(QDir().mkdir(path));
    const std::optional<QString> openError = archiveErrorOf([&] { Archive::OpenArchive(path); });
    QVERIFY(openError.has_value());
    QVERIFY2(openError->startsWith(QStringLiteral("open failed (") +
                                   QDir::toNativeSeparators(path) + QStringLiteral("): ")),
             qPrintable(*openError));
    // Frees the name, so that the next open can create a regular file there.
    QVERIFY(QDir().rmdir(path));

    Archive a = Archive::OpenArchive(path);
    a.AppendCard(cardNamed(QStringLiteral("1")));
    // Index 1 is the first one past the end when there is one card, hence "index 1, 1 cards" in
    // the message.
    const std::optional<QString> readError = archiveErrorOf([&] { a.ReadCard(1); });
    QVERIFY(readError.has_value());
    QVERIFY2(readError->contains(QDir::toNativeSeparators(path)), qPrintable(*readError));
    QVERIFY2(readError->contains(QStringLiteral("index 1, 1 cards")), qPrintable(*readError));
}

namespace {

// What a child opening an archive answers: 0 when it opened the file and read its cards, else
// 10 plus the cause of the ArchiveError it met.
constexpr int kOpened = 0;
// The offset keeps each cause apart from kOpened and from the 1 that a child returns for a wrong
// card count.
int failedWith(FileProblem problem)
{
    return 10 + int(problem);
}

} // namespace

// The file column says which path is spoiled, the archive or its journal. The kind is "fifo",
// "folder" or else the target of a symbolic link put in that place.
void TestArchive::notRegularFilesFailWithoutWaiting_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("reader");
    QTest::addColumn<int>("outcome");

    const int notRegular = failedWith(FileProblem::NotRegular);
    QTest::newRow("archive a FIFO, writer") << u"archive"_s << u"fifo"_s << false << notRegular;
    QTest::newRow("archive a FIFO, reader") << u"archive"_s << u"fifo"_s << true << notRegular;
    QTest::newRow("archive a link to /dev/zero, writer")
        << u"archive"_s << u"/dev/zero"_s << false << notRegular;
    QTest::newRow("archive a link to /dev/zero, reader")
        << u"archive"_s << u"/dev/zero"_s << true << notRegular;
    QTest::newRow("archive a folder, reader")
        << u"archive"_s << u"folder"_s << true << failedWith(FileProblem::IsFolder);
    // A writer must complete a journal before anything else: one it cannot read fails the
    // action. A reader never writes, and reads on without a journal it cannot use.
    QTest::newRow("journal a FIFO, writer") << u"journal"_s << u"fifo"_s << false << notRegular;
    QTest::newRow("journal a FIFO, reader") << u"journal"_s << u"fifo"_s << true << kOpened;
    QTest::newRow("journal a link to /dev/zero, writer")
        << u"journal"_s << u"/dev/zero"_s << false << notRegular;
}

// A FIFO in place of a file would make an ordinary open wait for a writer for ever; each open
// runs in a child process, so that a wait fails the test instead of hanging it.
void TestArchive::notRegularFilesFailWithoutWaiting()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(bool, reader);
    QFETCH(int, outcome);

    TempProgramFolder folder;
    const QString archive = archivePath();
    // Here the journal alone is spoiled, so a sound archive with two cards must exist first. The
    // reader has to find those two, and the bytes are compared again at the end.
    if (file == u"journal") {
        Archive a = Archive::OpenArchive(archive);
        a.AppendCard(cardNamed(QStringLiteral("1")));
        a.AppendCard(cardNamed(QStringLiteral("2")));
        a.CloseArchive();
    }
    const QString path = file == u"journal" ? archive + QStringLiteral(".jnl") : archive;
    if (kind == u"fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == u"folder")
        QVERIFY(QDir().mkdir(path));
    else
        QVERIFY(QFile::link(kind, path));
    const QByteArray before = file == u"journal" ? archiveFileBytes(archive) : QByteArray();

    // The value returned here becomes the child's exit code. An exception is turned into a code
    // inside the child, since it cannot cross to the parent process; no code at all means that the
    // child did not end by itself in time.
    const std::optional<int> code = exitCodeInChild([&] {
        try {
            char block[2 * kRecord];
            if (reader) {
                std::optional<ArchiveReader> r = ArchiveReader::open(archive);
                // A reader without a value means that no file was found, which is wrong here as
                // something stands at the path in every row.
                if (!r || r->CardCount() != (file == u"journal" ? 2 : 0))
                    return 1;
                r->readBlock(0, 2, block);
            } else {
                Archive a = Archive::OpenArchive(archive);
                a.readBlock(0, 2, block);
                a.CloseArchive();
            }
        } catch (const ArchiveError& e) {
            return failedWith(e.problem());
        }
        return kOpened;
    });
    QVERIFY2(code.has_value(), "the open waited, or the child crashed");
    QCOMPARE(*code, outcome);
    // The failed open must leave the odd file where it is. exists() follows a link to its target,
    // so isSymLink() also accepts a link whose target is not there.
    QVERIFY(QFileInfo(path).exists() || QFileInfo(path).isSymLink());
    if (file == u"journal")
        QCOMPARE(archiveFileBytes(archive), before);
}

void TestArchive::recordsBeyondCountingFailAsTooLarge_data()
{
    QTest::addColumn<qint64>("records");
    QTest::addColumn<bool>("tooLarge");
    QTest::newRow("the last countable record") << qint64(INT_MAX) << false;
    QTest::newRow("one record more") << qint64(INT_MAX) + 1 << true;
    // Cut to 32 bits, this count would be 0 and the file would pass for an empty archive; INT_MAX
    // + 1 in the row above would turn negative.
    QTest::newRow("2^32 records and a stray byte") << (qint64(1) << 32) << true;
}

// A damaged or sparse file may claim more records than an int counts (over 5 TiB): it fails
// as too large, for the writer and the reader, instead of a negative or wrapped count.
void TestArchive::recordsBeyondCountingFailAsTooLarge()
{
    QFETCH(qint64, records);
    QFETCH(bool, tooLarge);
    TempProgramFolder folder;
    const QString path = archivePath();
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Only the length is set and no data is written, so the file takes little space where
        // sparse files are supported. The extra byte in the rows that are too large is less than a
        // record and leaves the count as it is.
        if (!f.resize(records * kRecord + (tooLarge ? 1 : 0)))
            QSKIP("this file system cannot hold a sparse file of over 5 TiB");
    }
    const qint64 size = QFileInfo(path).size();

    Archive a = Archive::OpenArchive(path);
    std::optional<ArchiveReader> reader = ArchiveReader::open(path);
    QVERIFY(reader.has_value());
    if (tooLarge) {
        // Runs the same check on the writer's and the reader's count; each must throw, so reaching
        // the line after the call is a failure.
        for (const auto& count : std::vector<std::function<int()>>{
                 [&] { return a.CardCount(); }, [&] { return reader->CardCount(); }}) {
            try {
                count();
                QFAIL("the count did not fail");
            } catch (const ArchiveError& e) {
                QCOMPARE(e.problem(), FileProblem::TooLarge);
            }
        }
    } else {
        QCOMPARE(a.CardCount(), INT_MAX);
        QCOMPARE(reader->CardCount(), INT_MAX);
    }
    // No card may be added: its number would not fit either.
    try {
        // At INT_MAX cards the next number would be INT_MAX + 1, so the append fails even in the
        // row where counting still works.
        a.AppendCard(cardNamed(QStringLiteral("1")));
        QFAIL("the append did not fail");
    } catch (const ArchiveError& e) {
        QCOMPARE(e.problem(), FileProblem::TooLarge);
    }
    a.CloseArchive();
    // The refused append must not have written a byte or cut off the stray one.
    QCOMPARE(QFileInfo(path).size(), size);
}

int main(int argc, char** argv)
{
    // Checked before Qt Test sees the arguments, as it would take --append for an option of its
    // own. Any other command line runs the tests.
    if (argc == 5 && qstrcmp(argv[1], "--append") == 0) {
        QCoreApplication app(argc, argv);
        return appendChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                           QByteArray(argv[4]).toInt());
    }
    QCoreApplication app(argc, argv);
    TestArchive test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_archive.moc"
