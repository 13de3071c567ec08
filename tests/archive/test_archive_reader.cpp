#include "archive/archive.h"
#include "archive/archive_reader.h"
#include "archive/file_lock.h"
#include "archive_cards.h"
#include "held_lock.h"
#include "program_folder_fixture.h"
#include "scripted_lock.h"

#include <QtTest>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <latch>
#include <thread>
#include <utility>
#include <vector>

using archive_lock::Attempt;

namespace {

constexpr int kRecord = TSchedaProdotto::Size;

// Every entry below the folder, for "nothing was created".
QStringList entriesBelow(const QString& folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << it.next();
    names.sort();
    return names;
}

// The three ways to read: a card of an Archive, a block of an Archive, a block of a reader.
enum class Way { Card, Block, Reader };

// Reads the record at `index` the given way; the record's bytes.
QByteArray readOne(Way way, const QString& path, int index)
{
    if (way == Way::Reader) {
        std::optional<ArchiveReader> reader = ArchiveReader::open(path);
        if (!reader)
            return {};
        QByteArray out(kRecord, '\0');
        return reader->readBlock(index, 1, out.data()) == 1 ? out : QByteArray();
    }
    Archive a = Archive::OpenArchive(path);
    if (way == Way::Card)
        return recordBytes(a.ReadCard(index));
    QByteArray out(kRecord, '\0');
    return a.readBlock(index, 1, out.data()) == 1 ? out : QByteArray();
}

// Forks a process that waits for a byte on `go`, then tries an exclusive lock on the file as a
// save does, a try every kPause, and ends with 0 once it holds it (2 when it cannot open the
// file). Only async-signal-safe calls run in the child.
pid_t forkWriter(const QByteArray& path, int go)
{
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    char c = 0;
    while (::read(go, &c, 1) == -1 && errno == EINTR) {
    }
    const int fd = ::open(path.constData(), O_RDWR);
    if (fd < 0)
        _exit(2);
    for (;;) {
        struct flock fl
        {
        };
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        if (::fcntl(fd, F_SETLK, &fl) == 0)
            _exit(0);
        const timespec pause{0, long(archive_lock::kPause.count()) * 1000000};
        ::nanosleep(&pause, nullptr);
    }
}

} // namespace

Q_DECLARE_METATYPE(Attempt)
Q_DECLARE_METATYPE(Way)

class TestArchiveReader : public QObject
{
    Q_OBJECT
private slots:
    void blockReadsMatchCardReads_data();
    void blockReadsMatchCardReads();
    void negativeRangeFails();
    void readerOfAMissingFileCreatesNothing_data();
    void readerOfAMissingFileCreatesNothing();
    void readerFailsWhereTheFileCannotBeOpened();
    void readerNeverWrites();
    void readWaitsForTheSharedLockOrGoesOnWithout_data();
    void readWaitsForTheSharedLockOrGoesOnWithout();
    void readFailsWhileAnotherProcessWrites_data();
    void readFailsWhileAnotherProcessWrites();
    void threadsShareOneReader();
    void threadsReadingLeaveTheWriterItsTurn();
};

void TestArchiveReader::blockReadsMatchCardReads_data()
{
    QTest::addColumn<int>("cards");
    QTest::addColumn<int>("tail");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("read");
    QTest::newRow("empty file") << 0 << 0 << 0 << 4 << 0;
    QTest::newRow("only stray bytes") << 0 << 100 << 0 << 4 << 0;
    QTest::newRow("nothing asked") << 5 << 0 << 1 << 0 << 0;
    QTest::newRow("one card") << 5 << 0 << 3 << 1 << 1;
    QTest::newRow("the whole file") << 5 << 0 << 0 << 5 << 5;
    QTest::newRow("count past the end") << 5 << 0 << 2 << 10 << 3;
    QTest::newRow("stray bytes are not a card") << 5 << 100 << 3 << 10 << 2;
    QTest::newRow("stray bytes one short of a card") << 5 << kRecord - 1 << 0 << 10 << 5;
    QTest::newRow("from the count on") << 5 << 100 << 5 << 3 << 0;
    QTest::newRow("far beyond the end") << 5 << 0 << 40 << 3 << 0;
}

void TestArchiveReader::blockReadsMatchCardReads()
{
    QFETCH(int, cards);
    QFETCH(int, tail);
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(int, read);
    TempProgramFolder folder;
    const QString path = archivePath();
    QVERIFY(writeArchiveFile(path, numberedCards(cards), QByteArray(tail, '\x5A')));
    const QByteArray bytes = archiveFileBytes(path);
    QCOMPARE(bytes.size(), qsizetype(cards) * kRecord + tail);

    // Room for two records more than asked: nothing past the records read is touched.
    const QByteArray untouched((count + 2) * kRecord, '\xA5');
    QByteArray fromArchive = untouched;
    QByteArray fromReader = untouched;
    Archive a = Archive::OpenArchive(path);
    QCOMPARE(a.CardCount(), cards);
    QCOMPARE(a.readBlock(first, count, fromArchive.data()), read);
    std::optional<ArchiveReader> reader = ArchiveReader::open(path);
    QVERIFY(reader.has_value());
    QCOMPARE(reader->CardCount(), cards);
    QCOMPARE(reader->readBlock(first, count, fromReader.data()), read);

    for (int i = 0; i < read; ++i) {
        const QByteArray card = recordBytes(a.ReadCard(first + i));
        QCOMPARE(fromArchive.mid(qsizetype(i) * kRecord, kRecord), card);
        QCOMPARE(fromReader.mid(qsizetype(i) * kRecord, kRecord), card);
        QCOMPARE(card, bytes.mid(qsizetype(first + i) * kRecord, kRecord));
    }
    QCOMPARE(fromArchive.mid(qsizetype(read) * kRecord), untouched.mid(qsizetype(read) * kRecord));
    QCOMPARE(fromReader.mid(qsizetype(read) * kRecord), untouched.mid(qsizetype(read) * kRecord));
    QCOMPARE(archiveFileBytes(path), bytes);
}

void TestArchiveReader::negativeRangeFails()
{
    TempProgramFolder folder;
    const QString path = archivePath();
    QVERIFY(writeArchiveFile(path, numberedCards(3)));
    QByteArray out(4 * kRecord, '\0');
    Archive a = Archive::OpenArchive(path);
    std::optional<ArchiveReader> reader = ArchiveReader::open(path);
    QVERIFY(reader.has_value());
    for (const auto& [first, count] : {std::pair{-1, 2}, std::pair{0, -1}}) {
        const std::optional<QString> error =
            archiveErrorOf([&] { a.readBlock(first, count, out.data()); });
        QVERIFY(error.has_value());
        QVERIFY2(error->contains(QDir::toNativeSeparators(path)), qPrintable(*error));
        QVERIFY(archiveErrorOf([&] { reader->readBlock(first, count, out.data()); }).has_value());
    }
}

void TestArchiveReader::readerOfAMissingFileCreatesNothing_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("fails"); // the folder is no folder to read: an error, not "empty"
    QTest::newRow("no file in the folder") << QStringLiteral("Magazzino.pro") << false;
    QTest::newRow("no folder either") << QStringLiteral("mancante/altra/Magazzino.pro") << true;
    QTest::newRow("a path below a regular file")
        << QStringLiteral("semplice/Magazzino.pro") << true;
}

void TestArchiveReader::readerOfAMissingFileCreatesNothing()
{
    QFETCH(QString, relative);
    QFETCH(bool, fails);
    TempProgramFolder folder;
    QFile plain(folder.file(QStringLiteral("semplice")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QStringList before = entriesBelow(folder.path());
    if (fails) {
        QVERIFY_THROWS_EXCEPTION(ArchiveError, ArchiveReader::open(folder.file(relative)));
    } else {
        const std::optional<ArchiveReader> reader = ArchiveReader::open(folder.file(relative));
        QVERIFY(!reader.has_value());
    }
    QCOMPARE(entriesBelow(folder.path()), before);
}

void TestArchiveReader::readerFailsWhereTheFileCannotBeOpened()
{
    // A folder in the archive's place exists but is no archive.
    TempProgramFolder folder;
    const QString path = archivePath();
    QVERIFY(QDir().mkdir(path));
    const std::optional<QString> error = archiveErrorOf([&] { ArchiveReader::open(path); });
    QVERIFY(error.has_value());
    QVERIFY2(error->startsWith(QStringLiteral("open failed (") + QDir::toNativeSeparators(path)),
             qPrintable(*error));
}

void TestArchiveReader::readerNeverWrites()
{
    // Reading a whole archive with stray bytes leaves the folder exactly as it was.
    TempProgramFolder folder;
    const QString path = archivePath();
    QVERIFY(writeArchiveFile(path, numberedCards(4), QByteArray(77, '\x5A')));
    const QByteArray bytes = archiveFileBytes(path);
    const QStringList before = entriesBelow(folder.path());
    {
        std::optional<ArchiveReader> reader = ArchiveReader::open(path);
        QVERIFY(reader.has_value());
        QByteArray out(8 * kRecord, '\0');
        QCOMPARE(reader->readBlock(0, 8, out.data()), 4);
        QCOMPARE(out.left(4 * kRecord), bytes.left(4 * kRecord));
    }
    QCOMPARE(entriesBelow(folder.path()), before);
    QCOMPARE(archiveFileBytes(path), bytes);
}

void TestArchiveReader::readWaitsForTheSharedLockOrGoesOnWithout_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<int>("held");
    QTest::addColumn<Attempt>("last");
    for (const auto& [way, name] : {std::pair{Way::Card, "card"}, std::pair{Way::Block, "block"},
                                    std::pair{Way::Reader, "reader"}}) {
        QTest::addRow("%s, taken at once", name) << way << 0 << Attempt::Taken;
        QTest::addRow("%s, held for a few tries, then taken", name) << way << 3 << Attempt::Taken;
        QTest::addRow("%s, file system cannot lock", name) << way << 0 << Attempt::Unsupported;
    }
}

void TestArchiveReader::readWaitsForTheSharedLockOrGoesOnWithout()
{
    QFETCH(Way, way);
    QFETCH(int, held);
    QFETCH(Attempt, last);
    TempProgramFolder folder;
    const QString path = archivePath();
    QVERIFY(writeArchiveFile(path, numberedCards(3)));
    const QByteArray bytes = archiveFileBytes(path);
    ScriptedSharedLock lock(held, last);

    // One lock for one read, whichever way; the count and the opening take none.
    QCOMPARE(readOne(way, path, 2), bytes.mid(2 * kRecord));
    QCOMPARE(lock.takeTries(), held + 1);

    // Writes take the exclusive lock, never the shared one.
    Archive a = Archive::OpenArchive(path);
    a.WriteCard(0, cardNamed(QStringLiteral("nuovo")));
    a.AppendCard(cardNamed(QStringLiteral("altro")));
    QCOMPARE(a.CardCount(), 4);
    QCOMPARE(lock.takeTries(), 0);
}

void TestArchiveReader::readFailsWhileAnotherProcessWrites_data()
{
    QTest::addColumn<Way>("way");
    QTest::newRow("card") << Way::Card;
    QTest::newRow("block") << Way::Block;
    QTest::newRow("reader") << Way::Reader;
}

void TestArchiveReader::readFailsWhileAnotherProcessWrites()
{
    // Another process's exclusive lock (a write under way, or one stuck) keeps the read out for
    // the bounded wait, then the read fails with the archive error; once it lets go, it works.
    QFETCH(Way, way);
    TempProgramFolder folder;
    const QString path = archivePath();
    QVERIFY(writeArchiveFile(path, numberedCards(3)));
    const QByteArray bytes = archiveFileBytes(path);
    HeldLock other(path);
    QVERIFY(other.holding());
    const std::optional<QString> error = archiveErrorOf([&] { readOne(way, path, 1); });
    QVERIFY(error.has_value());
    QVERIFY2(error->startsWith(QStringLiteral("lock failed (") + QDir::toNativeSeparators(path)),
             qPrintable(*error));
    QVERIFY(other.release());
    QCOMPARE(readOne(way, path, 1), bytes.mid(kRecord, kRecord));
}

void TestArchiveReader::threadsShareOneReader()
{
    // Several threads read blocks of one reader at once and each gets the file's bytes; once
    // all are done, a failing read among them included, no lock is left behind: another
    // process can take the exclusive lock.
    TempProgramFolder folder;
    const QString path = archivePath();
    QVERIFY(writeArchiveFile(path, numberedCards(1200)));
    const QByteArray bytes = archiveFileBytes(path);
    std::optional<ArchiveReader> reader = ArchiveReader::open(path);
    QVERIFY(reader.has_value());
    constexpr int kThreads = 4;
    constexpr int kBlock = 37;
    std::array<bool, kThreads> same{};
    std::array<bool, kThreads> negativeFailed{};
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                QByteArray out(kBlock * kRecord, '\0');
                bool ok = true;
                // Each thread walks the blocks in its own order, over and over.
                for (int round = 0; round < 5; ++round) {
                    for (int b = 0; b * kBlock < 1200; ++b) {
                        const int first =
                            ((b + t * 7) * kBlock) % (1200 / kBlock * kBlock + kBlock);
                        const int got = reader->readBlock(first, kBlock, out.data());
                        const int expected = std::max(0, std::min(kBlock, 1200 - first));
                        ok = ok && got == expected &&
                             out.left(qsizetype(got) * kRecord) ==
                                 bytes.mid(qsizetype(first) * kRecord, qsizetype(got) * kRecord);
                    }
                }
                same[std::size_t(t)] = ok;
                try {
                    reader->readBlock(-1, 1, out.data());
                } catch (const ArchiveError&) {
                    negativeFailed[std::size_t(t)] = true;
                }
            });
        }
    }
    for (int t = 0; t < kThreads; ++t) {
        QVERIFY2(same[std::size_t(t)], qPrintable(QString::number(t)));
        QVERIFY(negativeFailed[std::size_t(t)]);
    }
    HeldLock other(path);
    QVERIFY(other.holding());
}

void TestArchiveReader::threadsReadingLeaveTheWriterItsTurn()
{
    // Two threads reading back to back would keep their shared lock without a break; another
    // copy saving a card, trying as a save does, must still get its turn while they go on
    // reading. The test waits for the writer's end, not for a time: readers that never let
    // go keep it waiting until the test run's watchdog fails it.
    TempProgramFolder folder;
    const QString path = archivePath();
    QVERIFY(writeArchiveFile(path, numberedCards(1024)));
    std::optional<ArchiveReader> reader = ArchiveReader::open(path);
    QVERIFY(reader.has_value());
    int go[2];
    QCOMPARE(::pipe(go), 0);
    // Forked before the reading threads start; the child makes only async-signal-safe calls.
    const pid_t writer = forkWriter(QFile::encodeName(path), go[0]);
    QVERIFY(writer > 0);
    ::close(go[0]);
    std::atomic<bool> stop = false;
    // Opens once both threads are reading.
    std::latch reading(2);
    {
        std::vector<std::jthread> threads;
        // Ends the reading before the threads are joined, however the test leaves this block.
        struct Stop
        {
            std::atomic<bool>& stop;
            ~Stop() { stop = true; }
        } stopFirst{stop};
        for (int t = 0; t < 2; ++t) {
            threads.emplace_back([&, t] {
                std::vector<char> out(std::size_t(256) * kRecord);
                for (int i = t; !stop; ++i) {
                    reader->readBlock(i % 4 * 256, 256, out.data());
                    if (i == t)
                        reading.count_down();
                }
            });
        }
        reading.wait();
        const char c = 'G';
        QCOMPARE(::write(go[1], &c, 1), ssize_t(1));
        int status = 0;
        while (::waitpid(writer, &status, 0) == -1 && errno == EINTR) {
        }
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }
    ::close(go[1]);
}

QTEST_GUILESS_MAIN(TestArchiveReader)

#include "test_archive_reader.moc"
