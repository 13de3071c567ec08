#include "archive/archive.h"
#include "archive/archive_stamp.h"
#include "archive/journal.h"
#include "archive_cards.h"
#include "file_bytes.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Sets a file's modification time, as a file the program wrote a while ago has.
bool setModified(const QString& path, const QDateTime& when)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) &&
           file.setFileTime(when, QFileDevice::FileModificationTime);
}

} // namespace

class TestArchiveStamp : public QObject
{
    Q_OBJECT
private slots:
    void changesAreSeen_data();
    void changesAreSeen();
    void aChangeNearTheReadingIsNotTrusted();
};

void TestArchiveStamp::changesAreSeen_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("unchanged"); // what archiveUnchangedSince answers afterwards
    QTest::newRow("nothing") << u"nothing"_s << true;
    QTest::newRow("a card rewritten in place, same size") << u"rewrite"_s << false;
    QTest::newRow("a card appended") << u"append"_s << false;
    QTest::newRow("a journal left by an interrupted rewrite") << u"journal"_s << false;
    QTest::newRow("another file put in its place, same bytes") << u"replace"_s << false;
    QTest::newRow("the archive removed") << u"remove"_s << false;
}

// Whatever changes the archive changes its stamp: its time, its size, its journal, or the file
// itself (one put in its place with the same bytes and time).
void TestArchiveStamp::changesAreSeen()
{
    QFETCH(QString, change);
    QFETCH(bool, unchanged);
    QTemporaryDir dir;
    const QString path = dir.filePath(kArchiveFileName);
    appendCards(cardsNamed({u"A"_s, u"B"_s}), path);
    const QDateTime anHourAgo = QDateTime::currentDateTime().addSecs(-3600);
    QVERIFY(setModified(path, anHourAgo));
    const QDateTime takenAt = QDateTime::currentDateTime();
    const ArchiveStamp before = archiveStampOf(path);
    QVERIFY(before.readable);

    if (change == u"rewrite" || change == u"append") {
        Archive archive = Archive::OpenArchive(path);
        if (change == u"rewrite")
            archive.WriteCard(0, cardNamed(u"Z"_s));
        else
            archive.AppendCard(cardNamed(u"C"_s));
        archive.CloseArchive();
    } else if (change == u"journal") {
        writeAll(archive_journal::journalPath(path), "half a journal");
        QVERIFY(setModified(archive_journal::journalPath(path), anHourAgo));
    } else if (change == u"replace") {
        const QByteArray bytes = archiveFileBytes(path);
        writeAll(dir.filePath(u"nuovo"_s), bytes);
        QVERIFY(setModified(dir.filePath(u"nuovo"_s), anHourAgo));
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::rename(dir.filePath(u"nuovo"_s), path));
    } else if (change == u"remove") {
        QVERIFY(QFile::remove(path));
    }
    const ArchiveStamp after = archiveStampOf(path);
    QCOMPARE(archiveUnchangedSince(before, takenAt, after), unchanged);
}

// An archive changed in the moments before the reading may keep the same time on a coarse file
// system: counts taken then are never trusted; so are counts of files that cannot be looked at.
void TestArchiveStamp::aChangeNearTheReadingIsNotTrusted()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(kArchiveFileName);
    writeAll(path, QByteArray(TSchedaProdotto::Size, '\0'));
    const ArchiveStamp fresh = archiveStampOf(path);
    QVERIFY(!archiveUnchangedSince(fresh, QDateTime::currentDateTime(), fresh));
    QVERIFY(archiveUnchangedSince(fresh, QDateTime::currentDateTime().addSecs(10), fresh));
    // A path below a regular file cannot be looked at.
    const ArchiveStamp blocked = archiveStampOf(QDir(path).filePath(u"Magazzino.pro"_s));
    QVERIFY(!blocked.readable);
    QVERIFY(!archiveUnchangedSince(blocked, QDateTime::currentDateTime().addSecs(10), blocked));
}

QTEST_GUILESS_MAIN(TestArchiveStamp)

#include "test_archive_stamp.moc"
