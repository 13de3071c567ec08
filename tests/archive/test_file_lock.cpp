#include "archive/archive.h"
#include "archive/archive_reader.h"
#include "archive/file_lock.h"
#include "archive_cards.h"
#include "archive_seam_guards.h"
#include "child_process.h"
#include "held_lock.h"
#include "program_folder_fixture.h"
#include "scripted_lock.h"

#include <QtTest>

#include <cerrno>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

using archive_lock::Attempt;

namespace {

constexpr int kRecord = TSchedaProdotto::Size;

// Whether another process is refused the exclusive lock on the file right now, as a copy of the
// program saving would be (2 when the probe cannot open the file). The probe asks with a
// classic process lock, as older versions of the program do; such locks and open-file-description
// locks keep each other out.
std::optional<int> anotherProcessRefused(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    return exitCodeInChild([&name] {
        const int fd = ::open(name.constData(), O_RDWR);
        if (fd < 0)
            return 2;
        struct flock fl
        {
        };
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        return ::fcntl(fd, F_SETLK, &fl) == 0 ? 0 : 1;
    });
}

} // namespace

Q_DECLARE_METATYPE(Attempt)
Q_DECLARE_METATYPE(archive_io::Step)

class TestFileLock : public QObject
{
    Q_OBJECT
private slots:
    void lockHeldByAnotherProcessFailsTheWrite_data();
    void lockHeldByAnotherProcessFailsTheWrite();
    void writeGoesOnOnceTakenOrWhereLockingIsUnsupported_data();
    void writeGoesOnOnceTakenOrWhereLockingIsUnsupported();
    void errnoTellsHeldFromUnsupported_data();
    void errnoTellsHeldFromUnsupported();
    void anotherThreadNeverDropsTheSaveLock_data();
    void anotherThreadNeverDropsTheSaveLock();
};

void TestFileLock::lockHeldByAnotherProcessFailsTheWrite_data()
{
    QTest::addColumn<bool>("append");
    QTest::newRow("append") << true;
    QTest::newRow("rewrite") << false;
}

void TestFileLock::lockHeldByAnotherProcessFailsTheWrite()
{
    QFETCH(bool, append);
    TempProgramFolder folder;
    const QString path = archivePath();
    appendCards(numberedCards(3));
    const QByteArray before = archiveFileBytes(path);
    QCOMPARE(before.size(), 3 * kRecord);

    const TSchedaProdotto card = cardNamed(QStringLiteral("nuovo"));
    Archive a = Archive::OpenArchive();
    // The record number written: the append's result, or the rewritten card's number.
    auto write = [&]() -> int {
        if (append)
            return a.AppendCard(card);
        a.WriteCard(1, card);
        return 2;
    };
    {
        HeldLock other(path);
        QVERIFY(other.holding());
        // The wait is bounded: the write gives up with the archive error and touches nothing;
        // its cause is the other instance, not the disk or the permissions.
        std::optional<QString> error;
        try {
            write();
        } catch (const ArchiveError& failure) {
            error = QString::fromStdString(failure.what());
            QCOMPARE(failure.problem(), FileProblem::InUse);
        }
        QVERIFY(error.has_value());
        QVERIFY2(error->contains(QDir::toNativeSeparators(path)), qPrintable(*error));
        QCOMPARE(archiveFileBytes(path), before);
        QCOMPARE(a.CardCount(), 3);
        QVERIFY(other.release());
    }
    // Once the other process has let go, the same write goes through.
    QCOMPARE(write(), append ? 4 : 2);
    a.CloseArchive();
    const QByteArray after = archiveFileBytes(path);
    if (append) {
        QCOMPARE(after.size(), 4 * kRecord);
        QCOMPARE(after.left(3 * kRecord), before);
        QCOMPARE(after.mid(3 * kRecord), recordBytes(card));
    } else {
        QCOMPARE(after.size(), 3 * kRecord);
        QCOMPARE(after.mid(kRecord, kRecord), recordBytes(card));
        QCOMPARE(after.left(kRecord), before.left(kRecord));
        QCOMPARE(after.mid(2 * kRecord), before.mid(2 * kRecord));
    }
}

void TestFileLock::writeGoesOnOnceTakenOrWhereLockingIsUnsupported_data()
{
    // The number of attempts answered as held before the one that gives the last result.
    QTest::addColumn<int>("held");
    QTest::addColumn<Attempt>("last");
    QTest::newRow("taken at once") << 0 << Attempt::Taken;
    // Three held attempts and the one that succeeds make 4 tries.
    QTest::newRow("held for a few tries, then taken") << 3 << Attempt::Taken;
    QTest::newRow("file system cannot lock") << 0 << Attempt::Unsupported;
    QTest::newRow("held, then the lock fails as unsupported") << 2 << Attempt::Unsupported;
}

void TestFileLock::writeGoesOnOnceTakenOrWhereLockingIsUnsupported()
{
    QFETCH(int, held);
    QFETCH(Attempt, last);
    TempProgramFolder folder;
    const QString path = archivePath();
    Archive a = Archive::OpenArchive();
    // Set up after the archive is opened, so the tries counted below belong to the writes alone.
    ScriptedWriteLock lock(held, last);

    const TSchedaProdotto first = cardNamed(QStringLiteral("A"));
    QCOMPARE(a.AppendCard(first), 1);
    // An unsupported lock is not tried again: the write goes on without it.
    QCOMPARE(lock.takeTries(), held + 1);
    QCOMPARE(archiveFileBytes(path), recordBytes(first));

    const TSchedaProdotto second = cardNamed(QStringLiteral("B"));
    a.WriteCard(0, second);
    // The rewrite goes through the script from its start, and the count is not a running total:
    // with 3 held attempts it is 4 for the append and 4 again here.
    QCOMPARE(lock.takeTries(), held + 1);
    QCOMPARE(archiveFileBytes(path), recordBytes(second));
    QCOMPARE(a.CardCount(), 1);
}

void TestFileLock::errnoTellsHeldFromUnsupported_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<Attempt>("attempt");
    // POSIX lets a lock request that meets another process's lock fail with either EACCES or
    // EAGAIN, so both must lead to another try.
    QTest::newRow("EACCES") << EACCES << Attempt::HeldElsewhere;
    QTest::newRow("EAGAIN") << EAGAIN << Attempt::HeldElsewhere;
    // From here on the errors mean that no lock can be had. Taken as held, they would make writes
    // wait and then fail wherever locking does not work.
    QTest::newRow("ENOLCK") << ENOLCK << Attempt::Unsupported;
    QTest::newRow("EOPNOTSUPP") << EOPNOTSUPP << Attempt::Unsupported;
    QTest::newRow("EINVAL") << EINVAL << Attempt::Unsupported;
    QTest::newRow("ENOSYS") << ENOSYS << Attempt::Unsupported;
}

void TestFileLock::errnoTellsHeldFromUnsupported()
{
    QFETCH(int, error);
    QFETCH(Attempt, attempt);
    QCOMPARE(archive_lock::attemptFromErrno(error), attempt);
}

void TestFileLock::anotherThreadNeverDropsTheSaveLock_data()
{
    QTest::addColumn<archive_io::Step>("during"); // a step of the save, under its lock
    QTest::addColumn<bool>("scan");               // a list scan; else an open and close
    using archive_io::Step;
    QTest::newRow("rewrite, a scan") << Step::RecordWritten << true;
    QTest::newRow("rewrite, an open and close") << Step::RecordWritten << false;
    QTest::newRow("append, a scan") << Step::AppendWritten << true;
    QTest::newRow("append, an open and close") << Step::AppendWritten << false;
}

// While a save holds the archive's lock, another thread of the program reads or opens and closes
// the archive through a file of its own (the launcher's summary scan does). That thread waits for
// the save as another process would, and when it lets go the save still holds its lock: a copy
// of the program on another machine stays out until the save is done.
void TestFileLock::anotherThreadNeverDropsTheSaveLock()
{
    QFETCH(archive_io::Step, during);
    QFETCH(bool, scan);
    TempProgramFolder folder;
    const QString path = archivePath();
    appendCards(numberedCards(3));

    std::optional<QString> threadError;
    std::optional<int> refusedBefore;
    std::optional<int> refusedAfter;
    StepHookGuard hook([&](archive_io::Step step) {
        if (step != during)
            return;
        refusedBefore = anotherProcessRefused(path);
        std::thread other([&] {
            threadError = archiveErrorOf([&] {
                if (scan) {
                    std::optional<ArchiveReader> reader = ArchiveReader::open(path);
                    QByteArray block(kRecord, '\0');
                    reader->readBlock(0, 1, block.data());
                } else {
                    Archive mine = Archive::OpenArchive();
                    mine.CardCount();
                    mine.CloseArchive();
                }
            });
        });
        other.join();
        refusedAfter = anotherProcessRefused(path);
    });

    const TSchedaProdotto card = cardNamed(QStringLiteral("nuovo"));
    Archive a = Archive::OpenArchive();
    if (during == archive_io::Step::RecordWritten)
        a.WriteCard(1, card);
    else
        QCOMPARE(a.AppendCard(card), 4);
    a.CloseArchive();

    QCOMPARE(refusedBefore, std::optional<int>(1));
    QCOMPARE(refusedAfter, std::optional<int>(1));
    // The other thread was kept out for the bounded wait, as another process would be. An open
    // takes the lock only to complete the rewrite's journal; an append leaves none.
    const bool keptOut = scan || during == archive_io::Step::RecordWritten;
    QVERIFY2(threadError.has_value() == keptOut, qPrintable(threadError.value_or(QString())));
    if (keptOut)
        QVERIFY2(threadError->startsWith(QStringLiteral("lock failed")), qPrintable(*threadError));
    const QByteArray bytes = archiveFileBytes(path);
    const qint64 at = during == archive_io::Step::RecordWritten ? kRecord : 3 * kRecord;
    QCOMPARE(bytes.mid(at, kRecord), recordBytes(card));
    // Once the save is done, the lock is free for everyone.
    QCOMPARE(anotherProcessRefused(path), std::optional<int>(0));
}

QTEST_GUILESS_MAIN(TestFileLock)

#include "test_file_lock.moc"
