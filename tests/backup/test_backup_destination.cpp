#include "backup/backup.h"
#include "backup/zip_output.h"
#include "backup_folder.h"
#include "child_process.h"
#include "common_seam_guards.h"
#include "held_lock.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

// Where a backup the user makes is written: never inside the data folder, and with no
// temporary file left behind by a backup that was killed while it wrote.

namespace {

const QDateTime kNow(QDate(2026, 3, 14), QTime(9, 26, 53));

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

void setChanged(const QString& path, const QDateTime& moment)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(moment, QFileDevice::FileModificationTime));
}

// An entry source of 1000 bytes that runs `during` when libzip first reads it, which is while
// the zip is being written.
struct ReadHook
{
    std::function<void()> during;
    bool ran = false;
    qint64 left = 1000;
};

zip_int64_t hookedSource(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto& hook = *static_cast<ReadHook*>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_READ: {
        if (!hook.ran) {
            hook.ran = true;
            hook.during();
        }
        const zip_uint64_t n = std::min<zip_uint64_t>(length, zip_uint64_t(hook.left));
        std::memset(data, 'x', n);
        hook.left -= qint64(n);
        return zip_int64_t(n);
    }
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_FREE, ZIP_SOURCE_SUPPORTS,
                                              -1);
    default:
        return -1;
    }
}

} // namespace

class TestBackupDestination : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_clock.emplace(kNow); }
    void cleanup() { m_clock.reset(); }

    void backupInsideTheDataFolderIsRefused_data();
    void backupInsideTheDataFolderIsRefused();
    void killedBackupLeavesATemporaryTheNextOneRemoves();
    void temporaryBeingWrittenIsKept();

private:
    std::optional<FixedClock> m_clock;
};

void TestBackupDestination::backupInsideTheDataFolderIsRefused_data()
{
    QTest::addColumn<QString>("destination"); // "DATA/..." inside the data folder, "OUT/..."
    QTest::newRow("the data folder") << u"DATA"_s;
    QTest::newRow("the attachments folder") << u"DATA/Documenti_Allegati"_s;
    QTest::newRow("a folder of the attachments") << u"DATA/Documenti_Allegati/vecchi"_s;
    QTest::newRow("a link to the attachments folder") << u"OUT/collegamento"_s;
}

void TestBackupDestination::backupInsideTheDataFolderIsRefused()
{
    QFETCH(QString, destination);
    QTemporaryDir data;
    QTemporaryDir out;
    fillFolder(data.path());
    QVERIFY(QFile::link(QDir(data.path()).filePath(u"Documenti_Allegati"_s),
                        QDir(out.path()).filePath(u"collegamento"_s)));
    destination.replace(u"DATA"_s, data.path()).replace(u"OUT"_s, out.path());
    const QMap<QString, QByteArray> before = folderSnapshot(data.path());

    const backup::Outcome made = backup::makeUserBackup(data.path(), destination);
    QVERIFY(!made.ok);
    QCOMPARE(made.message,
             u"Impossibile creare la copia di sicurezza nella cartella \u00AB%1\u00BB: si trova "
             "nella cartella dei dati, che la copia deve proteggere. Scegliere un'altra "
             "cartella, per esempio su una chiavetta USB o su un altro disco."_s.arg(destination));
    QCOMPARE(folderSnapshot(data.path()), before);
    QVERIFY(backup::insideDataFolder(destination, data.path()));
    QVERIFY(!backup::insideDataFolder(out.path(), data.path()));
}

void TestBackupDestination::killedBackupLeavesATemporaryTheNextOneRemoves()
{
    QTemporaryDir data;
    QTemporaryDir out;
    fillFolder(data.path());
    writeFile(QDir(data.path()).filePath(u"9.jpg"_s), jpegBytes('9', 300000));

    // A backup killed while it writes, as by a power loss: the system ends it at the first
    // write beyond 64 KB.
    const std::optional<int> code = exitCodeInChild([&] {
        rlimit limit{64 * 1024, 64 * 1024};
        std::signal(SIGXFSZ, SIG_DFL);
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 2;
        backup::makeUserBackup(data.path(), out.path());
        return 1;
    });
    QCOMPARE(code, std::optional<int>()); // ended by the signal
    const QStringList left = entriesOf(out.path());
    QCOMPARE(left.size(), 1);
    QVERIFY2(QRegularExpression(u"\\AOstrivel-copia-2026-03-14-092653\\.zip\\.[A-Za-z0-9]{6}\\z"_s)
                 .match(left.first())
                 .hasMatch(),
             qPrintable(left.first()));
    const QString stale = QDir(out.path()).filePath(left.first());
    setChanged(stale, kNow.addSecs(-3600));

    // Kept: a temporary file still being written (locked), one changed a minute ago that an
    // older version may still be writing, and files that are not a backup's.
    const QDir dir(out.path());
    const QString locked = dir.filePath(u"Ostrivel-copia-2026-03-14-080000.zip.Lk8sZ2"_s);
    const QString recent = dir.filePath(u"Ostrivel-copia-2026-03-14-092500-2.zip.Re3ent"_s);
    const QStringList others = {dir.filePath(u"Ostrivel-copia-2026-03-14-080000.zip.abcde"_s),
                                dir.filePath(u"Mia-copia.zip.ABCDEF"_s),
                                dir.filePath(u"Ostrivel-copia-2026-03-14-080000.zip"_s)};
    for (const QString& path : QStringList{locked, recent} + others) {
        writeFile(path, "PK\x03\x04");
        setChanged(path, kNow.addSecs(-3600));
    }
    setChanged(recent, kNow.addSecs(-60));
    HeldLock lock(locked);
    QVERIFY(lock.holding());

    const backup::Outcome made = backup::makeUserBackup(data.path(), out.path());
    QVERIFY2(made.ok, qPrintable(made.message));
    QVERIFY(!QFileInfo::exists(stale));
    QStringList expected = QStringList{locked, recent, made.zipPath} + others;
    for (QString& path : expected)
        path = QFileInfo(path).fileName();
    expected.sort();
    QCOMPARE(entriesOf(out.path()), expected);
}

void TestBackupDestination::temporaryBeingWrittenIsKept()
{
    // Another backup into the same folder while this one writes finds its temporary file
    // locked, and leaves it alone, whatever its age.
    QTemporaryDir out;
    const QString path = QDir(out.path()).filePath(u"Ostrivel-copia-2026-03-14-092653.zip"_s);
    QStringList seen;
    ReadHook hook{[&] {
        seen = entriesOf(out.path());
        zip_output::removeStaleTemporaries(
            out.path(), [](const QString&) { return true; }, kNow.addYears(100));
    }};
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* output = zip_output::create(path, &error);
    QVERIFY(output);
    zip_t* zip = zip_open_from_source(output, ZIP_CREATE, &error);
    QVERIFY(zip);
    zip_source_t* entry = zip_source_function(zip, hookedSource, &hook);
    QVERIFY(zip_file_add(zip, "Ostrivel-copia.ini", entry, 0) >= 0);
    QCOMPARE(zip_close(zip), 0);
    zip_error_fini(&error);
    QVERIFY(hook.ran);
    QCOMPARE(seen.size(), 1);
    QVERIFY2(seen.first().startsWith(u"Ostrivel-copia-2026-03-14-092653.zip."_s),
             qPrintable(seen.first()));
    QCOMPARE(entriesOf(out.path()), QStringList{QFileInfo(path).fileName()});
    QCOMPARE(readAll(path).left(4), QByteArray("PK\x03\x04"));
}

QTEST_GUILESS_MAIN(TestBackupDestination)
#include "test_backup_destination.moc"
