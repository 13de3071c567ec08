/*
 * Checks what an archive write does about the file lock. While the lock is held elsewhere the
 * write must fail and leave the file as it was; once the lock is taken, or where locking is
 * unsupported, it must go on. The first test holds a lock on the real file, the second scripts the
 * results of the attempts and counts them, and the third checks how errno values map to those
 * results.
 */
#include "archive/archive.h"
#include "archive/file_lock.h"
#include "archive_cards.h"
#include "held_lock.h"
#include "program_folder_fixture.h"
#include "scripted_lock.h"

#include <QtTest>

#include <cerrno>
#include <utility>

using archive_lock::Attempt;

namespace {

constexpr int kRecord = TSchedaProdotto::Size;

// An archive of three cards "1", "2", "3" at the program folder's path.
void writeThreeCards()
{
    // No path is given, so a TempProgramFolder must already be in place when this runs.
    Archive a = Archive::OpenArchive();
    for (const char* code : {"1", "2", "3"})
        a.AppendCard(cardNamed(QString::fromLatin1(code)));
    a.CloseArchive();
}

} // namespace

// Lets Attempt be used as a test data column. The macro has to stand at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Attempt)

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
    writeThreeCards();
    const QByteArray before = archiveFileBytes(path);
    QCOMPARE(before.size(), 3 * kRecord);

    const TSchedaProdotto card = cardNamed(QStringLiteral("nuovo"));
    // Opened before the lock is held, so the error caught below can only come from the write.
    Archive a = Archive::OpenArchive();
    // The record number written: the append's result, or the rewritten card's number.
    auto write = [&]() -> int {
        if (append)
            return a.AppendCard(card);
        // WriteCard takes an index from 0, while AppendCard returns a number from 1. Index 1 is
        // therefore record 2, and an append to three cards returns 4.
        a.WriteCard(1, card);
        return 2;
    };
    {
        HeldLock other(path);
        // Without a lock really held the write would succeed, and the failure checked below would
        // mean nothing.
        QVERIFY(other.holding());
        // The wait is bounded: the write gives up with the archive error and touches nothing.
        const std::optional<QString> error = archiveErrorOf(write);
        QVERIFY(error.has_value());
        QVERIFY2(error->contains(QDir::toNativeSeparators(path)), qPrintable(*error));
        QCOMPARE(archiveFileBytes(path), before);
        // A failed append must not be counted, or the open archive would disagree with its file.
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
        // Index 1 starts one record into the file. The records on both sides are compared too, so
        // a write at the wrong offset is noticed.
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

QTEST_GUILESS_MAIN(TestFileLock)

#include "test_file_lock.moc"
