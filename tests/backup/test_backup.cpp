#include "access/password_store.h"
#include "archive/archive.h"
#include "archive/record_io.h"
#include "archive_cards.h"
#include "backup/backup.h"
#include "backup_folder.h"
#include "backup_zips.h"
#include "child_process.h"
#include "common/clock.h"
#include "common/common_seams.h"
#include "file_bytes.h"
#include "file_size_limit.h"
#include "folder_snapshot.h"
#include "restore_step_hook.h"
#include "scripted_lock.h"
#include "stock/alert_settings.h"
#include "stock/movement.h"
#include "zip_entry.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

#include <zip.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using backup::RestoreStep;
using namespace Qt::StringLiterals;

namespace {

// Names come in the order the zip stores them, so a caller that compares lists sorts first. A file
// that cannot be opened gives one marker name, which keeps it apart from a zip with no entries.
QStringList zipNames(const QString& path)
{
    QStringList names;
    int code = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!zip)
        return {QStringLiteral("<not a zip>")};
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i)
        names << QString::fromUtf8(zip_get_name(zip, zip_uint64_t(i), 0));
    zip_discard(zip);
    return names;
}

// The 0-based index in `bytes` of the only place holding `marker`; -1 when not exactly one.
qsizetype onlyIndexOf(const QByteArray& bytes, const QByteArray& marker)
{
    // The second search starts one byte after the first hit, so overlapping repeats count too.
    // Looking for "ab" gives 1 in "xab", but -1 in "abab", where a second hit lies at 2.
    const qsizetype at = bytes.indexOf(marker);
    return at >= 0 && bytes.indexOf(marker, at + 1) < 0 ? at : -1;
}

} // namespace

// Lets a test data column carry the vector inside a QVariant. It has to stand at global scope and
// before the addColumn and QFETCH that use the type.
Q_DECLARE_METATYPE(std::vector<Crafted>)

class TestBackup : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void roundTripGivesTheFolderBack();
    void backupTellsItsProgressAndCanBeStopped_data();
    void backupTellsItsProgressAndCanBeStopped();
    void checkTellsItsProgressAndCanBeStopped();
    void restoreTellsItsProgressAndCanBeStopped_data();
    void restoreTellsItsProgressAndCanBeStopped();
    void relativeDataFolderRoundTrip();
    void restoreOfABackupWithoutAFileSetsItAside_data();
    void restoreOfABackupWithoutAFileSetsItAside();
    void backupHoldsOnlyTheDataFiles();
    void backupOfAnEmptyFolder();
    void backupReadsUnderTheSharedLock();
    void restoreReplacesTheArchiveUnderTheWriteLock();
    void restoreWaitsForALockHeldElsewhere();
    void refusedZips_data();
    void refusedZips();
    void damagedEntryIsRefused();
    void fullDiskLeavesNoZip();
    void missingDestinationIsRefused();
    void keepsTheLastTenAutomaticBackups();
    void interruptedRestoreLeavesOldOrNew();
    void backupDuringRewritesHoldsWholeCards();

private:
    QString data() const { return m_data->path(); }
    QString out() const { return m_out->path(); }
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<QTemporaryDir> m_out;
};

void TestBackup::init()
{
    m_data = std::make_unique<QTemporaryDir>();
    m_out = std::make_unique<QTemporaryDir>();
    setClockForTesting([m = QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53))] { return m; });
}

void TestBackup::cleanup()
{
    setClockForTesting({});
}

void TestBackup::roundTripGivesTheFolderBack()
{
    fillFolder(data());
    const QMap<QString, QByteArray> taken = folderState(data());
    const backup::Outcome made = backup::makeUserBackup(data(), out());
    QVERIFY2(made.ok, qPrintable(made.message));
    QCOMPARE(made.zipPath,
             QDir(out()).filePath(QStringLiteral("Ostrivel-copia-2026-03-14-092653.zip")));

    backup::Contents contents;
    QString message;
    QVERIFY2(backup::inspect(made.zipPath, &contents, &message), qPrintable(message));
    QCOMPARE(contents.cards, qint64(3));
    QCOMPARE(contents.taken, QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53)));
    QCOMPARE(contents.photos, 2);
    QCOMPARE(contents.attachments, 3);

    changeFolder(data());
    const QMap<QString, QByteArray> changed = folderState(data());
    QVERIFY(changed != taken);
    setClockForTesting([m = QDateTime(QDate(2026, 3, 15), QTime(18, 0, 0))] { return m; });
    const backup::Outcome restored = backup::restore(data(), made.zipPath);
    QVERIFY2(restored.ok, qPrintable(restored.message));
    QCOMPARE(folderState(data()), taken);
    QVERIFY(!QFileInfo::exists(QDir(data()).filePath(QStringLiteral(".ripristino"))));

    // The folder as it was before the restore is an automatic backup of its own, and restoring
    // that one brings the changes back.
    QCOMPARE(restored.zipPath,
             QDir(backup::automaticFolder(data()))
                 .filePath(QStringLiteral("Ostrivel-copia-2026-03-15-180000.zip")));
    QVERIFY2(backup::inspect(restored.zipPath, &contents, &message), qPrintable(message));
    QCOMPARE(contents.cards, qint64(4));
    const backup::Outcome back = backup::restore(data(), restored.zipPath);
    QVERIFY2(back.ok, qPrintable(back.message));
    QCOMPARE(folderState(data()), changed);
}

// A data folder named relative to the current folder (--cartella dati) is backed up and
// restored as an absolute one: the attachments keep their names inside their folder.
void TestBackup::relativeDataFolderRoundTrip()
{
    fillFolder(data());
    const QMap<QString, QByteArray> taken = folderState(data());
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(QFileInfo(data()).absolutePath()));
    const QString relative = QFileInfo(data()).fileName();
    const backup::Outcome made = backup::makeUserBackup(relative, out());
    QVERIFY2(made.ok, qPrintable(made.message));
    QVERIFY2(zipNames(made.zipPath).contains(QStringLiteral("Documenti_Allegati/vecchi/nota.txt")),
             qPrintable(zipNames(made.zipPath).join(u' ')));
    changeFolder(data());
    const backup::Outcome restored = backup::restore(relative, made.zipPath);
    QVERIFY(QDir::setCurrent(previous));
    QVERIFY2(restored.ok, qPrintable(restored.message));
    QCOMPARE(folderState(data()), taken);
}

void TestBackup::backupTellsItsProgressAndCanBeStopped_data()
{
    QTest::addColumn<int>("stopAt"); // the call of the progress that asks to stop; 0: none
    QTest::newRow("to the end") << 0;
    QTest::newRow("stopped at the first word") << 1;
    QTest::newRow("stopped later") << 3;
}

// The progress hears of the part written, rising to the whole; stopped, the backup leaves no
// file at all in the destination and says so.
void TestBackup::backupTellsItsProgressAndCanBeStopped()
{
    QFETCH(int, stopAt);
    fillFolder(data());
    QList<double> told;
    const backup::Outcome made = backup::makeUserBackup(data(), out(), [&](double part) {
        told.append(part);
        return int(told.size()) != stopAt;
    });
    QVERIFY(!told.isEmpty());
    for (qsizetype i = 1; i < told.size(); ++i)
        QVERIFY(told[i] >= told[i - 1]);
    const QStringList left = QDir(out()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    if (stopAt == 0) {
        QVERIFY2(made.ok, qPrintable(made.message));
        QCOMPARE(told.last(), 1.0);
        QCOMPARE(left.size(), 1);
        QVERIFY(backup::inspect(made.zipPath, nullptr, nullptr));
    } else {
        QVERIFY(!made.ok);
        QVERIFY(told.size() >= stopAt);
        QCOMPARE(made.message, u"La copia di sicurezza \u00E8 stata annullata: non \u00E8 rimasto "
                               u"alcun file incompleto."_s);
        QCOMPARE(left, QStringList());
    }
}

// The check before a restore tells the bytes read, up to all of them; stopped, it says so.
void TestBackup::checkTellsItsProgressAndCanBeStopped()
{
    fillFolder(data());
    const backup::Outcome made = backup::makeUserBackup(data(), out());
    QVERIFY2(made.ok, qPrintable(made.message));
    QList<std::pair<qint64, qint64>> told;
    backup::Contents contents;
    QString message;
    QVERIFY2(backup::inspect(made.zipPath, &contents, &message,
                             [&](qint64 done, qint64 total) {
                                 told.append({done, total});
                                 return true;
                             }),
             qPrintable(message));
    QCOMPARE(contents.cards, qint64(3));
    QVERIFY(told.size() > 1);
    QCOMPARE(told.last().first, told.last().second);
    int calls = 0;
    QVERIFY(!backup::inspect(made.zipPath, nullptr, &message,
                             [&](qint64, qint64) { return ++calls < 2; }));
    QCOMPARE(calls, 2);
    QCOMPARE(message, u"Il controllo della copia di sicurezza \u00E8 stato annullato."_s);
}

void TestBackup::restoreTellsItsProgressAndCanBeStopped_data()
{
    QTest::addColumn<int>("stopAt"); // the call of the progress that asks to stop; 0: none
    QTest::newRow("to the end") << 0;
    QTest::newRow("stopped at the start") << 1;
    QTest::newRow("stopped after some files") << 4;
}

// The progress hears of the bytes unpacked, never more than all of them, up to all of them at
// the end; stopped while the zip is unpacked, the restore changes nothing and says so.
void TestBackup::restoreTellsItsProgressAndCanBeStopped()
{
    QFETCH(int, stopAt);
    fillFolder(data());
    const QMap<QString, QByteArray> taken = folderState(data());
    const backup::Outcome made = backup::makeUserBackup(data(), out());
    QVERIFY2(made.ok, qPrintable(made.message));
    changeFolder(data());
    const QMap<QString, QByteArray> changed = folderState(data());

    QList<std::pair<qint64, qint64>> told;
    const backup::Outcome restored =
        backup::restore(data(), made.zipPath, [&](qint64 done, qint64 total) {
            told.append({done, total});
            return int(told.size()) != stopAt;
        });
    QVERIFY(!told.isEmpty());
    for (qsizetype i = 0; i < told.size(); ++i) {
        QVERIFY(told[i].second > 0);
        QVERIFY(told[i].first <= told[i].second);
        QVERIFY(i == 0 || told[i].first >= told[i - 1].first);
    }
    if (stopAt == 0) {
        QVERIFY2(restored.ok, qPrintable(restored.message));
        QCOMPARE(told.last().first, told.last().second);
        QCOMPARE(folderState(data()), taken);
    } else {
        QVERIFY(!restored.ok);
        QCOMPARE(int(told.size()), stopAt);
        QCOMPARE(restored.message,
                 u"Il ripristino \u00E8 stato annullato. I dati non sono stati modificati."_s);
        QCOMPARE(folderState(data()), changed);
        QVERIFY(!backup::restorePending(data()));
    }
}

void TestBackup::restoreOfABackupWithoutAFileSetsItAside_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("the movement journal") << kMovementsFileName;
    QTest::newRow("the settings") << kSettingsFileName;
}

// The movement journal goes with the archive it describes, and the settings with the folder
// they were made in: a backup made before there was one gives back a folder without it (the one
// of today is in the automatic backup).
void TestBackup::restoreOfABackupWithoutAFileSetsItAside()
{
    QFETCH(QString, name);
    fillFolder(data());
    QVERIFY(QFile::remove(QDir(data()).filePath(name)));
    const backup::Outcome made = backup::makeUserBackup(data(), out());
    QVERIFY2(made.ok, qPrintable(made.message));
    writeFile(QDir(data()).filePath(name), "Data e ora;Causale\r\n");
    const backup::Outcome restored = backup::restore(data(), made.zipPath);
    QVERIFY2(restored.ok, qPrintable(restored.message));
    QVERIFY(!QFileInfo::exists(QDir(data()).filePath(name)));
    QVERIFY(zipNames(restored.zipPath).contains(name)); // kept in the automatic backup
}

void TestBackup::backupHoldsOnlyTheDataFiles()
{
    fillFolder(data());
    // Earlier automatic backups and anything else in the folder stay out of a backup.
    QVERIFY(backup::makeAutomaticBackup(data()).ok);
    writeFile(QDir(data()).filePath(QStringLiteral("note.txt")), "x");
    writeFile(QDir(data()).filePath(QStringLiteral("foto.jpg")), jpegBytes('f', 10));
    writeFile(QDir(data()).filePath(QStringLiteral("5.jpg\n")), jpegBytes('5', 10));
    setClockForTesting([m = QDateTime(QDate(2026, 3, 14), QTime(9, 30, 0))] { return m; });
    const backup::Outcome made = backup::makeAutomaticBackup(data());
    QVERIFY2(made.ok, qPrintable(made.message));
    QStringList names = zipNames(made.zipPath);
    names.sort();
    QCOMPARE(names,
             QStringList({QStringLiteral("1.jpg"), QStringLiteral("3.jpg"),
                          QStringLiteral("Documenti_Allegati/"),
                          QStringLiteral("Documenti_Allegati/fattura.pdf"),
                          QStringLiteral("Documenti_Allegati/listino caff\u00E8.txt"),
                          QStringLiteral("Documenti_Allegati/vecchi/"),
                          QStringLiteral("Documenti_Allegati/vecchi/nota.txt"),
                          QStringLiteral("Documenti_Allegati/vuota/"),
                          QStringLiteral("Impostazioni.ini"), QStringLiteral("Magazzino.pro"),
                          QStringLiteral("Movimenti.csv"), QStringLiteral("Ostrivel-copia.ini"),
                          QStringLiteral("unins000.dll")}));
}

void TestBackup::backupOfAnEmptyFolder()
{
    // A folder where nothing was saved yet, but for the store the first start laid: the
    // restore of its backup removes what came after.
    writeFile(QDir(data()).filePath(QStringLiteral("unins000.dll")), storeText("primo"));
    const QMap<QString, QByteArray> empty = folderState(data());
    const backup::Outcome made = backup::makeUserBackup(data(), out());
    QVERIFY2(made.ok, qPrintable(made.message));
    backup::Contents contents;
    QVERIFY(backup::inspect(made.zipPath, &contents, nullptr));
    QCOMPARE(contents.cards, qint64(0));
    fillFolder(data());
    QVERIFY(QFile::remove(QDir(data()).filePath(QStringLiteral("Magazzino.xls"))));
    const backup::Outcome restored = backup::restore(data(), made.zipPath);
    QVERIFY2(restored.ok, qPrintable(restored.message));
    QCOMPARE(folderState(data()), empty);
}

void TestBackup::backupReadsUnderTheSharedLock()
{
    fillFolder(data());
    ScriptedSharedLock lock(0, archive_lock::Attempt::Taken);
    QVERIFY(backup::makeUserBackup(data(), out()).ok);
    // A count above zero shows that the backup asked for the lock instead of reading the archive
    // without it.
    QVERIFY(lock.takeTries() > 0);
}

void TestBackup::restoreReplacesTheArchiveUnderTheWriteLock()
{
    fillFolder(data());
    const backup::Outcome made = backup::makeUserBackup(data(), out());
    QVERIFY(made.ok);
    changeFolder(data());
    // Created only now, so that the lock attempts of the backup and of changeFolder's own writes
    // cannot be counted as the restore's.
    ScriptedWriteLock lock(0, archive_lock::Attempt::Taken);
    QVERIFY(backup::restore(data(), made.zipPath).ok);
    QVERIFY(lock.takeTries() > 0);
}

void TestBackup::restoreWaitsForALockHeldElsewhere()
{
    // Another instance saving for longer than the wait: the restore stops before the archive and
    // says so; the next start finishes it.
    fillFolder(data());
    const QMap<QString, QByteArray> taken = folderState(data());
    const backup::Outcome made = backup::makeUserBackup(data(), out());
    QVERIFY(made.ok);
    changeFolder(data());
    const QByteArray changedArchive = readAll(QDir(data()).filePath(kArchiveFileName));
    {
        // The huge count keeps the lock busy for longer than the restore is willing to wait; the
        // tests that expect the lock at once pass 0.
        ScriptedWriteLock lock(1 << 30, archive_lock::Attempt::Taken);
        const backup::Outcome restored = backup::restore(data(), made.zipPath);
        QVERIFY(!restored.ok);
        QVERIFY2(restored.message.contains(QStringLiteral("prossimo avvio")),
                 qPrintable(restored.message));
        // Only the archive is compared, because a restore stopped halfway promises nothing yet
        // about the rest of the folder.
        QCOMPARE(readAll(QDir(data()).filePath(kArchiveFileName)), changedArchive);
        QVERIFY(backup::restorePending(data()));
        // No backup is taken of a folder halfway through a restore.
        const backup::Outcome refused = backup::makeUserBackup(data(), out());
        QVERIFY(!refused.ok);
        QVERIFY(refused.message.contains(QStringLiteral("interrotto")));
    }
    QString message;
    // The scripted lock went away with its block. Recovery needs only the data folder, as the
    // state of the restore is kept on disk, and it goes forward to the backup's contents, not back
    // to the changed folder.
    QVERIFY2(backup::completeInterruptedRestore(data(), &message), qPrintable(message));
    QVERIFY(!backup::restorePending(data()));
    QCOMPARE(folderState(data()), taken);
}

void TestBackup::refusedZips_data()
{
    QTest::addColumn<std::vector<Crafted>>("entries");
    QTest::addColumn<QString>("says");

    const Crafted manifest{QStringLiteral("Ostrivel-copia.ini"), kManifest};
    const QString outside = QStringLiteral("fuori dalla cartella");
    QTest::newRow("parent folder")
        << std::vector<Crafted>{manifest, {QStringLiteral("../Magazzino.pro"), "x"}} << outside;
    QTest::newRow("parent inside the attachments")
        << std::vector<Crafted>{manifest, {QStringLiteral("Documenti_Allegati/../../evil"), "x"}}
        << outside;
    QTest::newRow("absolute path")
        << std::vector<Crafted>{manifest, {QStringLiteral("/tmp/Magazzino.pro"), "x"}} << outside;
    QTest::newRow("drive letter") << std::vector<Crafted>{manifest,
                                                          {QStringLiteral("C:/Magazzino.pro"), "x"}}
                                  << outside;
    QTest::newRow("backslashes")
        << std::vector<Crafted>{manifest, {QStringLiteral("Documenti_Allegati\\..\\x"), "x"}}
        << outside;
    QTest::newRow("link in the attachments")
        << std::vector<Crafted>{manifest,
                                {QStringLiteral("Documenti_Allegati/passwd"), "/etc/passwd", true}}
        << QStringLiteral("collegamento");
    QTest::newRow("link as the archive")
        << std::vector<Crafted>{manifest, {QStringLiteral("Magazzino.pro"), "/etc/passwd", true}}
        << QStringLiteral("collegamento");
    const QString notOurs = QStringLiteral("non \u00E8 una copia di sicurezza di Ostrivel");
    QTest::newRow("no description")
        << std::vector<Crafted>{{QStringLiteral("Magazzino.pro"), QByteArray(kRecord, ' ')}}
        << notOurs;
    QTest::newRow("other files") << std::vector<Crafted>{manifest,
                                                         {QStringLiteral("leggimi.txt"), "x"}}
                                 << notOurs;
    // A line break after the name of a photo makes it no photo: the restore would drop it.
    QTest::newRow("a photo name ending in a line break")
        << std::vector<Crafted>{manifest,
                                {QStringLiteral("unins000.dll"), storeText("primo")},
                                {QStringLiteral("1.jpg\n"), jpegBytes('1', 100)}}
        << notOurs;
    QTest::newRow("description of something else")
        << std::vector<Crafted>{{QStringLiteral("Ostrivel-copia.ini"), "[altro]\n"}} << notOurs;
    QTest::newRow("cards not as described")
        << std::vector<Crafted>{manifest,
                                {QStringLiteral("Magazzino.pro"), QByteArray(kRecord, ' ')}}
        << notOurs;
    QTest::newRow("archive of part of a card")
        << std::vector<Crafted>{manifest,
                                {QStringLiteral("Magazzino.pro"), "short"},
                                {QStringLiteral("unins000.dll"), storeText("primo")}}
        << QStringLiteral("danneggiata");
    // The password store the zip would put in place must let a password in: the restore is
    // reached only after a login, and no later login could succeed.
    const QString store = QStringLiteral("unins000.dll");
    const QString lockedOut = QStringLiteral(" e dopo il ripristino non sarebbe pi\u00F9 possibile "
                                             "entrare in Ostrivel.");
    QTest::newRow("no password store")
        << std::vector<Crafted>{manifest} << QStringLiteral("\u00BB manca,") + lockedOut;
    QTest::newRow("a store without the password")
        << std::vector<Crafted>{manifest, {store, "[store]\nkey=first\n"}}
        << QStringLiteral("\u00BB non contiene la password,") + lockedOut;
    QTest::newRow("a store with an empty password")
        << std::vector<Crafted>{manifest, {store, "[Accesso]\nValore=\n"}}
        << QStringLiteral("non contiene la password");
    QTest::newRow("a store of garbage bytes")
        << std::vector<Crafted>{manifest, {store, QByteArray("\x00\xFF\x13garbage", 10)}}
        << QStringLiteral("non contiene la password");
    QTest::newRow("a store with a damaged hash")
        << std::vector<Crafted>{manifest,
                                {store, "[Accesso]\nValore=$argon2id$v=19$m=zz,t=2,p=1$abc$def\n"}}
        << QStringLiteral("\u00BB \u00E8 danneggiato,") + lockedOut;
    QTest::newRow("a store with a hash asking for a huge memory")
        << std::vector<Crafted>{manifest,
                                {store, "[Accesso]\nValore=$argon2id$v=19$m=99999999,t=2,p=1$"
                                        "c2FsdHNhbHRzYWx0c2FsdA$aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNo"
                                        "aGFzaGhhcw\n"}}
        << QStringLiteral("\u00E8 danneggiato");
    QTest::newRow("a store whose ciphered value is not hexadecimal")
        << std::vector<Crafted>{manifest, {store, "[Accesso]\nValore=XYZ\n"}}
        << QStringLiteral("\u00E8 danneggiato");
    QTest::newRow("a store over the size of a store")
        << std::vector<Crafted>{manifest,
                                {store, storeText("primo") + QByteArray(1024 * 1024, ';')}}
        << QStringLiteral("\u00BB \u00E8 pi\u00F9 grande di 1 MB,") + lockedOut;
}

void TestBackup::refusedZips()
{
    QFETCH(std::vector<Crafted>, entries);
    QFETCH(QString, says);
    fillFolder(data());
    const QMap<QString, QByteArray> before = folderState(data());
    const QString zip = craftZip(QDir(out()).filePath(QStringLiteral("copia.zip")), entries);
    QVERIFY(!zip.isEmpty());

    QString message;
    QVERIFY(!backup::inspect(zip, nullptr, &message));
    QVERIFY2(message.contains(says), qPrintable(message));
    const backup::Outcome restored = backup::restore(data(), zip);
    QVERIFY(!restored.ok);
    // inspect and restore have to refuse for the same reason and in the same words.
    QCOMPARE(restored.message, message);
    QCOMPARE(folderState(data()), before);
    // folderState skips this folder, hence the separate check. Its absence shows that the zip is
    // refused before the restore backs up the current folder.
    QVERIFY(!QFileInfo::exists(backup::automaticFolder(data())));
}

void TestBackup::damagedEntryIsRefused()
{
    fillFolder(data());
    // A photo stored as it is, so that its bytes can be found in the zip and one of them spoilt.
    const QByteArray marker = "photo-marker-" + QByteArray(64, 'm');
    writeFile(QDir(data()).filePath(QStringLiteral("5.jpg")), QByteArray("\xFF\xD8", 2) + marker);
    const backup::Outcome made = backup::makeUserBackup(data(), out());
    QVERIFY(made.ok);
    QByteArray bytes = readAll(made.zipPath);
    // Gives -1 if the photo was compressed or the marker occurs twice, so the test stops here
    // instead of spoiling some other byte.
    const qsizetype at = onlyIndexOf(bytes, marker);
    QVERIFY(at >= 0);
    // "photo-marker-" takes 13 bytes, so offset 20 falls in the run of 'm'. Changing the case
    // keeps the length and the zip's structure intact, leaving the checksum as the one thing that
    // fails.
    bytes[at + 20] = 'M';
    writeAll(made.zipPath, bytes);

    QString message;
    QVERIFY(!backup::inspect(made.zipPath, nullptr, &message));
    QCOMPARE(message,
             QStringLiteral("La copia di sicurezza \u00E8 danneggiata: il file \u00AB5.jpg\u00BB "
                            "non supera il controllo di integrit\u00E0."));
    changeFolder(data());
    const QMap<QString, QByteArray> changed = folderState(data());
    QVERIFY(!backup::restore(data(), made.zipPath).ok);
    QCOMPARE(folderState(data()), changed);

    // Starts with a zip entry's signature, so the first bytes alone do not give it away. The space
    // after \x04 also ends the hex escape.
    writeAll(made.zipPath, "PK\x03\x04 not really a zip");
    QVERIFY(!backup::inspect(made.zipPath, nullptr, &message));
    QVERIFY2(!message.isEmpty(), qPrintable(message));
}

void TestBackup::fullDiskLeavesNoZip()
{
    fillFolder(data());
    // The photo is 300004 bytes against a limit of 65536. Repeated filler would shrink far below
    // that if compressed, so the test relies on photos being stored as they are.
    writeFile(QDir(data()).filePath(QStringLiteral("9.jpg")), jpegBytes('9', 300000));
    {
        FileSizeLimit limit(64 * 1024);
        QVERIFY(limit.active());
        const backup::Outcome made = backup::makeUserBackup(data(), out());
        QVERIFY(!made.ok);
        QVERIFY2(
            made.message.startsWith(QStringLiteral("Impossibile creare la copia di sicurezza: ")),
            qPrintable(made.message));
        QVERIFY2(made.message.endsWith(QStringLiteral("Non \u00E8 rimasto alcun file incompleto.")),
                 qPrintable(made.message));
    }
    // Hidden files are listed too, so a temporary file with a leading dot would also be noticed.
    QCOMPARE(QDir(out()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

void TestBackup::missingDestinationIsRefused()
{
    fillFolder(data());
    const QString missing = QDir(out()).filePath(QStringLiteral("manca"));
    const backup::Outcome made = backup::makeUserBackup(data(), missing);
    QVERIFY(!made.ok);
    QCOMPARE(made.message, QStringLiteral("Impossibile creare la copia di sicurezza nella cartella "
                                          "\u00AB%1\u00BB: non esiste.")
                               .arg(missing));
}

void TestBackup::keepsTheLastTenAutomaticBackups()
{
    fillFolder(data());
    const backup::Outcome user = backup::makeUserBackup(data(), out());
    QVERIFY(user.ok);
    const QString other = QDir(backup::automaticFolder(data())).filePath(QStringLiteral("mia.zip"));
    QVERIFY(QDir().mkpath(backup::automaticFolder(data())));
    writeFile(other, "mine");
    QStringList made;
    for (int i = 0; i < 12; ++i) {
        setClockForTesting([m = QDateTime(QDate(2026, 4, 1 + i), QTime(8, 0, 0))] { return m; });
        const backup::Outcome outcome = backup::makeAutomaticBackup(data());
        QVERIFY2(outcome.ok, qPrintable(outcome.message));
        made << QFileInfo(outcome.zipPath).fileName();
    }
    const QStringList kept =
        QDir(backup::automaticFolder(data()))
            .entryList({QStringLiteral("Ostrivel-copia-*.zip")}, QDir::Files, QDir::Name);
    QCOMPARE(kept, made.mid(2));
    QVERIFY(QFileInfo::exists(user.zipPath));
    QVERIFY(QFileInfo::exists(other));

    // Restoring the oldest one keeps it, though the backup taken first makes it the eleventh.
    const QString oldest = QDir(backup::automaticFolder(data())).filePath(kept.first());
    setClockForTesting([m = QDateTime(QDate(2026, 4, 20), QTime(8, 0, 0))] { return m; });
    const backup::Outcome restored = backup::restore(data(), oldest);
    QVERIFY2(restored.ok, qPrintable(restored.message));
    QVERIFY(QFileInfo::exists(oldest));
    QVERIFY(QFileInfo::exists(restored.zipPath));
    setClockForTesting([m = QDateTime(QDate(2026, 4, 12), QTime(8, 0, 0))] { return m; });

    // Two in the same second get two names.
    const backup::Outcome again = backup::makeAutomaticBackup(data());
    QVERIFY(again.ok);
    QCOMPARE(QFileInfo(again.zipPath).fileName(),
             QStringLiteral("Ostrivel-copia-2026-04-12-080000-2.zip"));
}

void TestBackup::interruptedRestoreLeavesOldOrNew()
{
    // The restore is ended at each of its steps in turn, as a crash would end it; after the
    // next start's recovery the folder is the old one (before the swap began) or the new one.
    fillFolder(data());
    // The names follow the restore, not the calendar: `fresh` is the earlier state, which the zip
    // brings back, and `old` is the later one, which the restore replaces.
    const QMap<QString, QByteArray> fresh = folderState(data());
    const backup::Outcome made = backup::makeUserBackup(data(), out());
    QVERIFY(made.ok);
    changeFolder(data());
    const QMap<QString, QByteArray> old = folderState(data());

    // The steps of a whole restore, seen on a copy of the folder.
    std::vector<RestoreStep> steps;
    {
        QTemporaryDir copy;
        for (auto it = old.cbegin(); it != old.cend(); ++it) {
            // The snapshot gives a folder this value in place of file contents, so it is made as a
            // folder and not written as a file.
            if (it.value() == QByteArrayLiteral("<folder>"))
                QDir(copy.path()).mkpath(it.key());
            else
                writeFile(QDir(copy.path()).filePath(it.key()), it.value());
        }
        // Records the order of steps on the copy, which leaves data() in the `old` state for the
        // loop below.
        RestoreStepHook hook([&](RestoreStep step) { steps.push_back(step); });
        QVERIFY(backup::restore(copy.path(), made.zipPath).ok);
        QCOMPARE(folderState(copy.path()), fresh);
    }
    // Makes sure the hook really saw a restore at work; with too few steps the loop would test
    // next to nothing.
    QVERIFY(steps.size() > 8);
    QCOMPARE(steps.back(), RestoreStep::Done);

    for (std::size_t stop = 0; stop < steps.size(); ++stop) {
        const std::optional<int> code = exitCodeInChild([&] {
            std::size_t seen = 0;
            RestoreStepHook hook([&](RestoreStep) {
                // _exit skips destructors and exit handlers, so neither the restore nor the
                // temporary folders get to tidy up, much as in a crash. Code 3 tells this end
                // apart from the 0 of a restore that ran through without reaching the step.
                if (seen++ == stop)
                    ::_exit(3);
            });
            backup::restore(data(), made.zipPath);
            return 0;
        });
        QCOMPARE(code, std::optional<int>(3));
        QString message;
        QVERIFY2(backup::completeInterruptedRestore(data(), &message), qPrintable(message));
        // A stop at Unpacked falls back to the old folder; a stop at any other step, Done
        // included, ends with the new one.
        const bool committed = steps[stop] != RestoreStep::Unpacked;
        const QMap<QString, QByteArray> now = folderState(data());
        QVERIFY2(now == (committed ? fresh : old), qPrintable(QString::number(stop)));
        QVERIFY(!QFileInfo::exists(QDir(data()).filePath(QStringLiteral(".ripristino"))));
        if (committed) {
            // Back to the old folder for the next stop.
            const QStringList automatic =
                QDir(backup::automaticFolder(data())).entryList(QDir::Files, QDir::Name);
            QVERIFY(!automatic.isEmpty());
            // The clock stands still here, so these backups share one second and differ by a
            // number. '-' sorts before '.', so a name ending in 092653-2.zip comes before
            // 092653.zip, and last() picks the unnumbered one, taken first, from the old folder.
            const QString previous =
                QDir(backup::automaticFolder(data())).filePath(automatic.last());
            QVERIFY(backup::restore(data(), previous).ok);
            QCOMPARE(folderState(data()), old);
        }
    }
}

void TestBackup::backupDuringRewritesHoldsWholeCards()
{
    // Another process rewrites every card again and again, each write in two halves with a
    // pause between them (a torn card is then easy to catch); every backup taken meanwhile
    // holds only whole cards.
    constexpr int kCards = 16;
    const QString path = QDir(data()).filePath(kArchiveFileName);
    QVERIFY(writeArchiveFile(path, filledCards(QByteArray(kCards, 'A'))));
    std::vector<QByteArray> whole;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        whole.push_back(recordBytes(filledCard(letter)));

    std::fflush(nullptr);
    const pid_t writer = ::fork();
    QVERIFY(writer >= 0);
    if (writer == 0) {
        archive_io::setStepHookForTesting([](archive_io::Step step) {
            if (step == archive_io::Step::RecordHalf)
                ::usleep(2000);
        });
        try {
            for (int round = 1;; ++round) {
                Archive archive = Archive::OpenArchive(path);
                for (int i = 0; i < kCards; ++i) {
                    archive.WriteCard(i, filledCard(char('A' + round % 26)));
                    ::usleep(1000); // a copy saves one card at a time
                }
                archive.CloseArchive();
            }
        } catch (...) {
            ::_exit(1);
        }
    }
    struct Stop
    {
        pid_t pid;
        ~Stop()
        {
            ::kill(pid, SIGKILL);
            int status = 0;
            ::waitpid(pid, &status, 0);
        }
    } stop{writer};

    ::usleep(50000);
    for (int i = 0; i < 30; ++i) {
        setClockForTesting(
            [m = QDateTime(QDate(2026, 5, 1), QTime(10, 0, 0)).addSecs(i)] { return m; });
        const backup::Outcome made = backup::makeUserBackup(data(), out());
        QVERIFY2(made.ok, qPrintable(made.message));
        const QByteArray archive = zipEntry(made.zipPath, kArchiveFileName);
        QCOMPARE(archive.size(), qsizetype(kCards) * kRecord);
        for (int card = 0; card < kCards; ++card) {
            const QByteArray record = archive.mid(qsizetype(card) * kRecord, kRecord);
            QVERIFY2(std::find(whole.begin(), whole.end(), record) != whole.end(),
                     qPrintable(QStringLiteral("backup %1, card %2 torn").arg(i).arg(card)));
        }
    }
    int status = 0;
    QCOMPARE(::waitpid(writer, &status, WNOHANG), pid_t(0)); // still rewriting
}

// Starts a QCoreApplication, so no display is needed. The .moc include below belongs with it,
// since a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestBackup)
#include "test_backup.moc"
