#include "archive/archive.h"
#include "archive/archive_reader.h"
#include "archive/batch_journal.h"
#include "archive/journal.h"
#include "archive/record_io.h"
#include "archive_cards.h"
#include "archive_seam_guards.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

using archive_io::Step;

namespace {

constexpr int kRecord = TSchedaProdotto::Size;
const QString kTextName = QStringLiteral("Movimenti.csv");
const QByteArray kTextBefore = QByteArrayLiteral("Data;Codice\r\n01/01/2026;A\r\n");
const QByteArray kTextAdded = QByteArrayLiteral("02/01/2026;M\r\n02/01/2026;N\r\n");

// The files of a data folder as they are on disk, read without Archive.
struct Files
{
    QByteArray archive;
    QByteArray text;
    bool operator==(const Files&) const = default;
};

QByteArray rawBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Files filesIn(const QString& folder)
{
    return {rawBytes(QDir(folder).filePath(kArchiveFileName)),
            rawBytes(QDir(folder).filePath(kTextName))};
}

QByteArray cardsBytes(const QByteArray& letters)
{
    QByteArray bytes;
    for (char letter : letters)
        bytes += recordBytes(filledCard(letter));
    return bytes;
}

// Before the step: cards A B C D, stray bytes of an interrupted append, two lines of text. The
// step rewrites C and A (in that order), appends P and Q over the stray bytes, and adds two lines.
const QByteArray kStray(700, 'z');
Files filesBefore()
{
    return {cardsBytes("ABCD") + kStray, kTextBefore};
}
Files filesAfter()
{
    return {cardsBytes("MBNDPQ"), kTextBefore + kTextAdded};
}

void writeFolder(const QString& folder)
{
    const Files before = filesBefore();
    for (const auto& [name, bytes] :
         {std::pair{kArchiveFileName, before.archive}, std::pair{kTextName, before.text}}) {
        QFile file(QDir(folder).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
}

ArchiveBatch theBatch(const QString& folder)
{
    ArchiveBatch batch;
    batch.rewrites = {{2, filledCard('N')}, {0, filledCard('M')}};
    batch.appends = {filledCard('P'), filledCard('Q')};
    batch.appendPath = QDir(folder).filePath(kTextName);
    batch.appendBytes = kTextAdded;
    return batch;
}

int writeTheBatch(const QString& folder)
{
    Archive archive = Archive::OpenArchive(QDir(folder).filePath(kArchiveFileName));
    const int first = archive.WriteBatch([&](const LockedArchive&) { return theBatch(folder); });
    archive.CloseArchive();
    return first;
}

// Child process: writes the batch (or only opens the archive) and kills itself at the step.
int stopChild(int step, bool batch, const QString& folder)
{
    ScopedStop stop(Step(step), true);
    try {
        if (batch)
            writeTheBatch(folder);
        else
            Archive::OpenArchive(QDir(folder).filePath(kArchiveFileName)).CloseArchive();
    } catch (const ArchiveError&) {
        return 2;
    }
    return 0;
}

bool killedAt(Step step, bool batch, const QString& folder)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--stop"), QString::number(int(step)),
                 batch ? QStringLiteral("batch") : QStringLiteral("open"), folder});
    return child.waitForFinished(60000) && child.exitStatus() == QProcess::CrashExit;
}

// Child process: `count` batches, each adding one to the stock of the first card and a line
// with the new stock to the text file. Exit code 0 when all went through.
int incrementChild(const QString& folder, int count)
{
    const QString path = QDir(folder).filePath(kArchiveFileName);
    WritePacer pacer;
    try {
        for (int i = 0; i < count; ++i) {
            Archive archive = Archive::OpenArchive(path);
            archive.WriteBatch([&](const LockedArchive& locked) {
                TSchedaProdotto card = locked.ReadCard(0);
                const int stock = card.field(Field::Giacenza).toInt() + 1;
                card.setField(Field::Giacenza, QString::number(stock));
                ArchiveBatch batch;
                batch.rewrites = {{0, card}};
                batch.appendPath = QDir(folder).filePath(kTextName);
                batch.appendBytes = QByteArray::number(stock) + '\n';
                return batch;
            });
            archive.CloseArchive();
            pacer.betweenWrites();
        }
    } catch (const ArchiveError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
    return 0;
}

// Child process: tells whether another process holds a lock that keeps a reader out (exit 10)
// or not (exit 0); 3 when the file cannot be asked.
int probeChild(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return 3;
    struct flock fl
    {
    };
    fl.l_type = F_RDLCK;
    fl.l_whence = SEEK_SET;
    const int rc = ::fcntl(fd, F_GETLK, &fl);
    ::close(fd);
    if (rc != 0)
        return 3;
    return fl.l_type == F_UNLCK ? 0 : 10;
}

bool readerKeptOut(const QString& path)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--probe"), path});
    return child.waitForFinished(60000) && child.exitStatus() == QProcess::NormalExit &&
           child.exitCode() == 10;
}

// The records a reader shows, through ArchiveReader, up to 10.
QByteArray readerRecords(const QString& path)
{
    std::optional<ArchiveReader> reader = ArchiveReader::open(path);
    if (!reader)
        return "<none>";
    QByteArray block(10 * kRecord, '\0');
    return block.left(qsizetype(reader->readBlock(0, 10, block.data())) * kRecord);
}

archive_journal::Batch journalBatch()
{
    archive_journal::Batch batch;
    batch.indexes = {0, 2};
    batch.next = cardsBytes("MN");
    batch.previous = cardsBytes("AC");
    batch.firstAppend = 4;
    batch.appended = cardsBytes("PQ");
    batch.textName = kTextName;
    batch.textLength = kTextBefore.size();
    batch.textBytes = kTextAdded;
    return batch;
}

} // namespace

Q_DECLARE_METATYPE(Step)

class TestArchiveBatch : public QObject
{
    Q_OBJECT
private slots:
    void interruptedBatch_data();
    void interruptedBatch();
    void interruptedCompletion_data();
    void interruptedCompletion();
    void leftJournalIsUsedWhereItFits_data();
    void leftJournalIsUsedWhereItFits();
    void nextBatchCompletesAJournalLeftLater();
    void movedFolderCompletesIntoItsOwnText();
    void singleRewriteJournalStillCompletes();
    void planSeesTheFileUnderTheHeldLock();
    void planThrowingWritesNothing();
    void badBatchIsRefused_data();
    void badBatchIsRefused();
    void emptyBatchWritesNothing();
    void batchJournalLayout();
    void damagedBatchJournalIsNotValid_data();
    void damagedBatchJournalIsNotValid();
    void twoProcessesShareTheArchive();
};

void TestArchiveBatch::interruptedBatch_data()
{
    QTest::addColumn<Step>("step");
    QTest::addColumn<bool>("kill");
    QTest::addColumn<bool>("isAfter");
    const Step steps[] = {
        Step::JournalOpened,       Step::JournalHalf,     Step::JournalWritten,
        Step::JournalSynced,       Step::FolderSynced,    Step::BatchRecordsHalf,
        Step::BatchRecordsWritten, Step::BatchAppendHalf, Step::BatchAppendWritten,
        Step::BatchSynced,         Step::TextHalf,        Step::TextWritten,
        Step::TextSynced,          Step::JournalRemoved,
    };
    for (Step step : steps) {
        for (bool kill : {true, false}) {
            // A killed step has the whole journal from the moment it is written; a failing one
            // is reported as failed, so it takes back whatever it wrote and leaves the files as
            // before, unless all that was left was removing its journal.
            const bool journalMade =
                kill ? step >= Step::JournalWritten : step == Step::JournalRemoved;
            QTest::addRow("%s, %s", archive_io::stepName(step), kill ? "killed" : "failed")
                << step << kill << journalMade;
        }
    }
}

// After a crash or a failure at any step, the archive and the text file are both as before or
// both as after, as the raw files show once the next opening has completed the journal; readers
// show the outcome before that.
void TestArchiveBatch::interruptedBatch()
{
    QFETCH(Step, step);
    QFETCH(bool, kill);
    QFETCH(bool, isAfter);
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString path = QDir(folder).filePath(kArchiveFileName);
    writeFolder(folder);

    std::optional<Archive> same;
    if (kill) {
        QVERIFY2(killedAt(step, true, folder), "the child did not die at the step");
    } else {
        same.emplace(Archive::OpenArchive(path));
        ScopedStop stop(step, false);
        QVERIFY(archiveErrorOf([&] {
                    same->WriteBatch([&](const LockedArchive&) { return theBatch(folder); });
                }).has_value());
        QVERIFY(StopAt::reached);
    }
    // A failing step that wrote to the files takes its writes back: the cards and the text as
    // before; stray bytes an older interrupted append had left go with the new cards' room.
    const bool takenBack = !kill && !isAfter && step >= Step::BatchRecordsHalf;
    const Files outcome = isAfter     ? filesAfter()
                          : takenBack ? Files{cardsBytes("ABCD"), kTextBefore}
                                      : filesBefore();
    const Files left = filesIn(folder);
    const int shownCount = int(left.archive.size() / kRecord);

    // Readers show the outcome's records, as far as the file reaches, and change nothing.
    QCOMPARE(readerRecords(path), outcome.archive.left(qsizetype(shownCount) * kRecord));
    if (same) {
        QByteArray cards;
        for (int i = 0; i < same->CardCount(); ++i)
            cards += recordBytes(same->ReadCard(i));
        QCOMPARE(cards, outcome.archive.left(qsizetype(shownCount) * kRecord));
        same->CloseArchive();
    }
    QVERIFY(filesIn(folder) == left);

    Archive::OpenArchive(path).CloseArchive();
    QVERIFY(!QFileInfo::exists(archive_journal::journalPath(path)));
    const Files done = filesIn(folder);
    QCOMPARE(done.text, outcome.text);
    QCOMPARE(done.archive, outcome.archive);

    // And the archive goes on working.
    Archive archive = Archive::OpenArchive(path);
    QCOMPARE(archive.AppendCard(filledCard('X')), isAfter ? 7 : 5);
}

void TestArchiveBatch::interruptedCompletion_data()
{
    QTest::addColumn<Step>("step");
    for (Step step : {Step::BatchRecordsHalf, Step::BatchRecordsWritten, Step::BatchAppendHalf,
                      Step::BatchAppendWritten, Step::BatchSynced, Step::TextHalf,
                      Step::TextWritten, Step::TextSynced, Step::RecoveryRemoved})
        QTest::addRow("%s", archive_io::stepName(step)) << step;
}

// A crash while an opening completes a batch's journal is met by the next opening like the
// first: every part of the completion can be done again.
void TestArchiveBatch::interruptedCompletion()
{
    QFETCH(Step, step);
    QTemporaryDir dir;
    const QString folder = dir.path();
    writeFolder(folder);
    QVERIFY(killedAt(Step::TextHalf, true, folder));
    QVERIFY2(killedAt(step, false, folder), "the opening did not die at the step");
    Archive::OpenArchive(QDir(folder).filePath(kArchiveFileName)).CloseArchive();
    QVERIFY(filesIn(folder) == filesAfter());
}

void TestArchiveBatch::leftJournalIsUsedWhereItFits_data()
{
    // What a crash (or something else) left beside a whole journal of the step, and what
    // readers show and the next opening leaves of it.
    QTest::addColumn<QByteArray>("disk");
    QTest::addColumn<QByteArray>("shown");
    QTest::addColumn<QByteArray>("completed");
    const QByteArray zeros(2 * kRecord, '\0');
    QTest::newRow("new records' place zeroed by a power loss")
        << cardsBytes("ABCD") + zeros << cardsBytes("MBNDPQ") << cardsBytes("MBNDPQ");
    QTest::newRow("first new record torn")
        << cardsBytes("MBND") + recordBytes(filledCard('P')).left(900) + kStray.left(500)
        << cardsBytes("MBND") << cardsBytes("MBNDPQ");
    QTest::newRow("stray bytes after the new records")
        << cardsBytes("MBNDPQ") + kStray << cardsBytes("MBNDPQ") << cardsBytes("MBNDPQ");
    // Something else wrote there since: the journal does not undo that.
    QTest::newRow("another card in a rewritten place")
        << cardsBytes("XBCD") << cardsBytes("XBND") << cardsBytes("XBNDPQ");
    QTest::newRow("fewer cards than the step began with")
        << cardsBytes("ABC") << cardsBytes("MBN") << cardsBytes("MBN");
    QTest::newRow("more cards than the step ends with")
        << cardsBytes("ABCDXYZ") << cardsBytes("MBNDXYZ") << cardsBytes("MBNDXYZ");
}

void TestArchiveBatch::leftJournalIsUsedWhereItFits()
{
    QFETCH(QByteArray, disk);
    QFETCH(QByteArray, shown);
    QFETCH(QByteArray, completed);
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString path = QDir(folder).filePath(kArchiveFileName);
    writeFolder(folder);
    const QByteArray journal = archive_journal::encodeBatch(journalBatch());
    for (const auto& [name, bytes] :
         {std::pair{path, disk}, std::pair{archive_journal::journalPath(path), journal}}) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    QCOMPARE(readerRecords(path), shown);
    QCOMPARE(rawBytes(path), disk);
    Archive::OpenArchive(path).CloseArchive();
    QVERIFY(!QFileInfo::exists(archive_journal::journalPath(path)));
    QVERIFY(filesIn(folder) == (Files{completed, kTextBefore + kTextAdded}));
}

void TestArchiveBatch::nextBatchCompletesAJournalLeftLater()
{
    // An archive opened before another instance crashed in the middle of a batch: its next batch
    // completes that one first, and its plan sees the archive as after it.
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString path = QDir(folder).filePath(kArchiveFileName);
    writeFolder(folder);
    Archive archive = Archive::OpenArchive(path);
    QVERIFY(killedAt(Step::BatchAppendHalf, true, folder));
    QByteArray seen;
    const int first = archive.WriteBatch([&](const LockedArchive& locked) {
        for (int i = 0; i < locked.CardCount(); ++i)
            seen += recordBytes(locked.ReadCard(i));
        ArchiveBatch batch;
        batch.appends = {filledCard('R')};
        return batch;
    });
    QCOMPARE(seen, filesAfter().archive);
    QCOMPARE(first, 7);
    archive.CloseArchive();
    Files after = filesAfter();
    after.archive += cardsBytes("R");
    QVERIFY(filesIn(folder) == after);
}

void TestArchiveBatch::movedFolderCompletesIntoItsOwnText()
{
    // The journal names the text file relative to the archive's folder: a folder moved (or
    // copied) after a crash completes into its own file, and the old place gets nothing.
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("prima"));
    const QString second = dir.filePath(QStringLiteral("dopo"));
    QVERIFY(QDir().mkdir(first));
    writeFolder(first);
    QVERIFY(killedAt(Step::BatchSynced, true, first));
    QVERIFY(QDir().rename(first, second));
    QVERIFY(QDir().mkdir(first));
    Archive::OpenArchive(QDir(second).filePath(kArchiveFileName)).CloseArchive();
    QVERIFY(filesIn(second) == filesAfter());
    QVERIFY(QDir(first).isEmpty());
}

void TestArchiveBatch::singleRewriteJournalStillCompletes()
{
    // A single rewrite's journal, as earlier versions leave it, beside a torn record: the batch
    // completes it before its plan reads, and removes it.
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString path = QDir(folder).filePath(kArchiveFileName);
    writeFolder(folder);
    QByteArray torn = filesBefore().archive;
    torn.replace(kRecord, 1000, recordBytes(filledCard('K')).left(1000));
    QByteArray journal("OSTVJNL1\x01\x00\x00\x00", 12);
    journal += recordBytes(filledCard('K')) + recordBytes(filledCard('B'));
    journal += QByteArrayLiteral("\0\0\0\0");
    archive_journal::putU32(journal.data() + 5196, archive_journal::crc32(journal.data(), 5196));
    for (const auto& [name, bytes] :
         {std::pair{path, torn}, std::pair{archive_journal::journalPath(path), journal}}) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    QCOMPARE(readerRecords(path).mid(kRecord, kRecord), recordBytes(filledCard('K')));

    Archive archive = Archive::OpenArchive(path);
    QVERIFY(!QFileInfo::exists(archive_journal::journalPath(path)));
    QCOMPARE(rawBytes(path).mid(kRecord, kRecord), recordBytes(filledCard('K')));
    // Left again, for the batch to meet.
    {
        QFile file(archive_journal::journalPath(path));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(journal), journal.size());
        QFile record(path);
        QVERIFY(record.open(QIODevice::ReadWrite));
        QVERIFY(record.seek(kRecord));
        QCOMPARE(record.write(torn.mid(kRecord, kRecord)), kRecord);
    }
    QByteArray seen;
    archive.WriteBatch([&](const LockedArchive& locked) {
        seen = recordBytes(locked.ReadCard(1));
        return ArchiveBatch{};
    });
    QCOMPARE(seen, recordBytes(filledCard('K')));
    QVERIFY(!QFileInfo::exists(archive_journal::journalPath(path)));
}

void TestArchiveBatch::planSeesTheFileUnderTheHeldLock()
{
    // The plan reads under the step's exclusive lock, which stays whole meanwhile: another
    // process's reader is kept out while the plan reads and after it.
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString path = QDir(folder).filePath(kArchiveFileName);
    writeFolder(folder);
    Archive archive = Archive::OpenArchive(path);
    QVERIFY(!readerKeptOut(path));
    bool keptOutAfterReads = false;
    QByteArray seen;
    archive.WriteBatch([&](const LockedArchive& locked) {
        for (int i = 0; i < locked.CardCount(); ++i)
            seen += recordBytes(locked.ReadCard(i));
        keptOutAfterReads = readerKeptOut(path);
        return theBatch(folder);
    });
    QCOMPARE(seen, cardsBytes("ABCD"));
    QVERIFY(keptOutAfterReads);
    QVERIFY(!readerKeptOut(path));
    QVERIFY(filesIn(folder) == filesAfter());
    QVERIFY(archiveErrorOf([&] {
                archive.WriteBatch([](const LockedArchive& locked) {
                    locked.ReadCard(locked.CardCount());
                    return ArchiveBatch{};
                });
            }).has_value());
}

void TestArchiveBatch::planThrowingWritesNothing()
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString path = QDir(folder).filePath(kArchiveFileName);
    writeFolder(folder);
    Archive archive = Archive::OpenArchive(path);
    int steps = 0;
    const StepHookGuard count([&](Step) { ++steps; });
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, archive.WriteBatch([&](const LockedArchive&) {
        throw std::runtime_error("no");
        return theBatch(folder);
    }));
    QCOMPARE(steps, 0);
    QVERIFY(filesIn(folder) == filesBefore());
    QVERIFY(!QFileInfo::exists(archive_journal::journalPath(path)));
    // The lock went with the exception.
    QVERIFY(!readerKeptOut(path));
}

void TestArchiveBatch::badBatchIsRefused_data()
{
    QTest::addColumn<QList<int>>("indexes");
    QTest::addColumn<bool>("textWithoutFile");
    QTest::newRow("negative index") << QList<int>{1, -1} << false;
    QTest::newRow("index at the card count") << QList<int>{4} << false;
    QTest::newRow("index twice") << QList<int>{3, 1, 3} << false;
    QTest::newRow("text bytes without a file") << QList<int>{1} << true;
}

void TestArchiveBatch::badBatchIsRefused()
{
    QFETCH(QList<int>, indexes);
    QFETCH(bool, textWithoutFile);
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString path = QDir(folder).filePath(kArchiveFileName);
    writeFolder(folder);
    QVERIFY(QFile::remove(QDir(folder).filePath(kTextName)));
    Archive archive = Archive::OpenArchive(path);
    const std::optional<QString> error = archiveErrorOf([&] {
        archive.WriteBatch([&](const LockedArchive&) {
            ArchiveBatch batch = theBatch(folder);
            batch.rewrites.clear();
            for (int index : indexes)
                batch.rewrites.push_back({index, filledCard('N')});
            if (textWithoutFile)
                batch.appendPath.clear();
            return batch;
        });
    });
    QVERIFY(error.has_value());
    QVERIFY2(error->startsWith(u"batch refused"), qPrintable(*error));
    QCOMPARE(rawBytes(path), filesBefore().archive);
    QVERIFY(!QFileInfo::exists(QDir(folder).filePath(kTextName)));
    QVERIFY(!QFileInfo::exists(archive_journal::journalPath(path)));
}

void TestArchiveBatch::emptyBatchWritesNothing()
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    writeFolder(folder);
    Archive archive = Archive::OpenArchive(QDir(folder).filePath(kArchiveFileName));
    int steps = 0;
    const StepHookGuard count([&](Step) { ++steps; });
    ArchiveBatch nothing;
    nothing.appendPath = QDir(folder).filePath(QStringLiteral("Altro.csv"));
    QCOMPARE(archive.WriteBatch([&](const LockedArchive&) { return nothing; }), 0);
    QCOMPARE(steps, 0);
    QVERIFY(filesIn(folder) == filesBefore());
    QVERIFY(!QFileInfo::exists(nothing.appendPath));
}

void TestArchiveBatch::batchJournalLayout()
{
    const archive_journal::Batch batch = journalBatch();
    const QByteArray bytes = archive_journal::encodeBatch(batch);
    const qsizetype r = 2, a = 2, t = kTextName.size(), b = kTextAdded.size();
    QCOMPARE(bytes.size(), 52 + 4 * r + 2 * kRecord * r + kRecord * a + t + b);
    QCOMPARE(bytes.left(8), QByteArrayLiteral("OSTVJNL2"));
    QCOMPARE(archive_journal::getU64(bytes.data() + 8), std::uint64_t(bytes.size()));
    QCOMPARE(archive_journal::getU32(bytes.data() + 16), 2u);
    QCOMPARE(archive_journal::getU32(bytes.data() + 20), 2u);
    QCOMPARE(archive_journal::getU32(bytes.data() + 24), 4u);
    QCOMPARE(archive_journal::getU32(bytes.data() + 28), std::uint32_t(t));
    QCOMPARE(archive_journal::getU64(bytes.data() + 32), std::uint64_t(kTextBefore.size()));
    QCOMPARE(archive_journal::getU64(bytes.data() + 40), std::uint64_t(b));
    QCOMPARE(bytes.mid(48, 8), QByteArray("\0\0\0\0\2\0\0\0", 8));
    qsizetype at = 56;
    for (const QByteArray& part :
         {cardsBytes("MN"), cardsBytes("AC"), cardsBytes("PQ"), kTextName.toUtf8(), kTextAdded}) {
        QCOMPARE(bytes.mid(at, part.size()), part);
        at += part.size();
    }
    QCOMPARE(archive_journal::getU32(bytes.data() + at), archive_journal::crc32(bytes.data(), at));

    const std::optional<archive_journal::Batch> back = archive_journal::decodeBatch(bytes);
    QVERIFY(back.has_value());
    QCOMPARE(back->indexes, batch.indexes);
    QCOMPARE(back->next, batch.next);
    QCOMPARE(back->previous, batch.previous);
    QCOMPARE(back->firstAppend, batch.firstAppend);
    QCOMPARE(back->appended, batch.appended);
    QCOMPARE(back->textName, batch.textName);
    QCOMPARE(back->textLength, batch.textLength);
    QCOMPARE(back->textBytes, batch.textBytes);
    // The table CRC is the IEEE one.
    QCOMPARE(archive_journal::crc32("123456789", 9), 0xCBF43926u);
}

void TestArchiveBatch::damagedBatchJournalIsNotValid_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray whole = archive_journal::encodeBatch(journalBatch());
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("header only") << whole.left(48);
    QTest::newRow("first half") << whole.left(whole.size() / 2);
    QTest::newRow("one byte short") << whole.chopped(1);
    QTest::newRow("one byte more") << whole + '\0';
    QTest::newRow("zeros where the end was not written")
        << whole.left(6000) + QByteArray(whole.size() - 6000, '\0');
    for (int at : {0, 8, 16, 20, 24, 28, 32, 40, 48, 60, 6000, int(whole.size()) - 5,
                   int(whole.size()) - 1}) {
        QByteArray flipped = whole;
        flipped[at] = char(flipped[at] ^ 0x01);
        QTest::addRow("bit flipped at %d", at) << flipped;
    }
}

void TestArchiveBatch::damagedBatchJournalIsNotValid()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(!archive_journal::decodeBatch(bytes).has_value());
}

void TestArchiveBatch::twoProcessesShareTheArchive()
{
    // Two running copies, 500 batches each, every batch adding one to a card's stock and a line
    // to the text file: none is lost, and the lines follow the stock step by step.
    constexpr int kEach = 500;
    QTemporaryDir dir;
    const QString folder = dir.path();
    QVERIFY(writeArchiveFile(QDir(folder).filePath(kArchiveFileName),
                             {cardWith({{Field::Giacenza, QStringLiteral("0")}})}));
    QList<QProcess*> children;
    for (int i = 0; i < 2; ++i) {
        auto* child = new QProcess(this);
        child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--increment"), folder, QString::number(kEach)});
        children.append(child);
    }
    for (QProcess* child : children) {
        QVERIFY(child->waitForFinished(600000));
        QCOMPARE(child->exitStatus(), QProcess::NormalExit);
        QCOMPARE(child->exitCode(), 0);
    }
    const QByteArray archive = rawBytes(QDir(folder).filePath(kArchiveFileName));
    QCOMPARE(archive.size(), kRecord);
    TSchedaProdotto card;
    std::memcpy(card.bytes.data(), archive.constData(), kRecord);
    QCOMPARE(card.field(Field::Giacenza), QString::number(2 * kEach));
    QByteArray expected;
    for (int i = 1; i <= 2 * kEach; ++i)
        expected += QByteArray::number(i) + '\n';
    QCOMPARE(rawBytes(QDir(folder).filePath(kTextName)), expected);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 5 && qstrcmp(argv[1], "--stop") == 0) {
        return stopChild(QByteArray(argv[2]).toInt(), qstrcmp(argv[3], "batch") == 0,
                         QString::fromLocal8Bit(argv[4]));
    }
    if (argc == 4 && qstrcmp(argv[1], "--increment") == 0)
        return incrementChild(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    if (argc == 3 && qstrcmp(argv[1], "--probe") == 0)
        return probeChild(QString::fromLocal8Bit(argv[2]));
    TestArchiveBatch test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_archive_batch.moc"
