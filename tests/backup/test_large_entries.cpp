#include "backup/backup.h"
#include "backup/backup_zip.h"
#include "backup_folder.h"
#include "backup_zips.h"
#include "child_process.h"
#include "common_seam_guards.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>

#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// Backups and restores of large entries: each is streamed in chunks, never held whole.

namespace {

const Crafted kStoreEntry{u"unins000.dll"_s, storeText("primo")};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

// The address space this process takes now, in bytes.
qint64 addressSpace()
{
    std::ifstream statm("/proc/self/statm");
    qint64 pages = 0;
    statm >> pages;
    return pages * ::sysconf(_SC_PAGESIZE);
}

QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

} // namespace

class TestLargeEntries : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_clock.emplace(QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53))); }
    void cleanup() { m_clock.reset(); }

    void entriesOfManyChunksRoundTrip();
    void largeEntriesAreStreamed();
    void thousandsOfEntriesRoundTrip();
    void entriesBeyondTheLimitAreRefused();
    void backupOfALargeArchiveIsStreamed();
    void backupIsStoppedInTheMiddleOfAFile();

private:
    std::optional<FixedClock> m_clock;
};

void TestLargeEntries::entriesOfManyChunksRoundTrip()
{
    // Bytes that do not shrink, a few chunks and a part of one long: each comes back in order.
    QTemporaryDir data;
    QTemporaryDir out;
    fillFolder(data.path());
    const QDir dir(data.path());
    writeFile(dir.filePath(u"8.jpg"_s), jpegBytes('8', 0) + randomBytes(2 * (1 << 20) + 17, 8));
    writeFile(dir.filePath(u"Documenti_Allegati/grande.bin"_s), randomBytes(3 * (1 << 20) + 5, 3));
    writeFile(dir.filePath(u"Documenti_Allegati/un chunk.bin"_s), randomBytes(1 << 20, 1));
    const QMap<QString, QByteArray> taken = folderState(data.path());
    const backup::Outcome made = backup::makeUserBackup(data.path(), out.path());
    QVERIFY2(made.ok, qPrintable(made.message));
    changeFolder(data.path());
    QVERIFY(QFile::remove(dir.filePath(u"8.jpg"_s)));
    const backup::Outcome restored = backup::restore(data.path(), made.zipPath);
    QVERIFY2(restored.ok, qPrintable(restored.message));
    QCOMPARE(folderState(data.path()), taken);
}

void TestLargeEntries::largeEntriesAreStreamed()
{
    if (kAddressSanitizer)
        QSKIP("AddressSanitizer reserves more address space than the cap this test sets");
    // A zip of a megabyte or so holding a large archive and a larger attachment of zeros, restored
    // while the process may take no more than 96 MB of memory beyond what it holds: no entry
    // is ever held whole.
    constexpr qint64 kArchive = qint64(TSchedaProdotto::Size) * 50000; // about 124 MB
    constexpr qint64 kAttachment = qint64(160) << 20;
    QTemporaryDir out;
    QByteArray manifest = kManifest;
    manifest.replace("schede=0", "schede=50000");
    const QString zip = craftZip(QDir(out.path()).filePath(u"copia.zip"_s),
                                 {{u"Ostrivel-copia.ini"_s, manifest},
                                  kStoreEntry,
                                  {u"Magazzino.pro"_s, {}, false, kArchive},
                                  {u"Documenti_Allegati/"_s, {}},
                                  {u"Documenti_Allegati/zeri.bin"_s, {}, false, kAttachment}});
    QVERIFY(!zip.isEmpty());
    QVERIFY(QFileInfo(zip).size() < 2 * 1024 * 1024);
    QTemporaryDir data;
    const std::optional<int> code = exitCodeInChild([&] {
        const rlim_t cap = rlim_t(addressSpace() + (qint64(96) << 20));
        const rlimit limit{cap, cap};
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            return 2;
        const backup::Outcome restored = backup::restore(data.path(), zip);
        return restored.ok ? 0 : 1;
    });
    QCOMPARE(code, std::optional<int>(0));
    QVERIFY(holdsZeros(QDir(data.path()).filePath(u"Documenti_Allegati/zeri.bin"_s), kAttachment));
    QVERIFY(holdsZeros(QDir(data.path()).filePath(u"Magazzino.pro"_s), kArchive));
}

void TestLargeEntries::thousandsOfEntriesRoundTrip()
{
    // Thousands of photos and attachments, in folders several deep, some of them empty: every
    // one comes back, and nothing of the folder after the backup stays.
    QTemporaryDir data;
    QTemporaryDir out;
    fillFolder(data.path());
    const QDir dir(data.path());
    for (int i = 10; i < 2010; ++i)
        writeFile(dir.filePath(u"%1.jpg"_s.arg(i)), jpegBytes(char('a' + i % 26), i % 50));
    for (int i = 0; i < 3000; ++i)
        writeFile(
            dir.filePath(
                u"Documenti_Allegati/anno %1/mese %2/doc%3.txt"_s.arg(i % 7).arg(i % 12).arg(i)),
            QByteArray::number(i));
    for (int i = 0; i < 40; ++i)
        QVERIFY(dir.mkpath(u"Documenti_Allegati/vuote/%1"_s.arg(i)));
    const QMap<QString, QByteArray> taken = folderState(data.path());
    QVERIFY(taken.size() > 5000);
    const backup::Outcome made = backup::makeUserBackup(data.path(), out.path());
    QVERIFY2(made.ok, qPrintable(made.message));
    backup::Contents contents;
    QVERIFY(backup::inspect(made.zipPath, &contents, nullptr));
    QCOMPARE(contents.photos, 2002);
    QCOMPARE(contents.attachments, 3003);

    changeFolder(data.path());
    for (int i = 10; i < 2010; i += 3)
        QVERIFY(QFile::remove(dir.filePath(u"%1.jpg"_s.arg(i))));
    for (int i = 3000; i < 3100; ++i)
        writeFile(dir.filePath(u"%1.jpg"_s.arg(i)), "dopo");
    QVERIFY(QDir(dir.filePath(u"Documenti_Allegati/anno 3"_s)).removeRecursively());
    writeFile(dir.filePath(u"Documenti_Allegati/anno 9/nuovo.txt"_s), "nuovo");
    const backup::Outcome restored = backup::restore(data.path(), made.zipPath);
    QVERIFY2(restored.ok, qPrintable(restored.message));
    QCOMPARE(folderState(data.path()), taken);
}

void TestLargeEntries::entriesBeyondTheLimitAreRefused()
{
    // One entry more than a restore takes: the zip is refused before anything is unpacked, and
    // a backup of a folder that would give such a zip is refused before anything is written.
    QTemporaryDir data;
    QTemporaryDir out;
    fillFolder(data.path());
    const QMap<QString, QByteArray> before = folderState(data.path());
    std::vector<Crafted> entries{{u"Ostrivel-copia.ini"_s, kManifest}, kStoreEntry};
    while (qint64(entries.size()) <= backup_zip::kEntryLimit)
        entries.push_back({u"%1.jpg"_s.arg(entries.size()), "\xFF\xD8"});
    const QString zip = craftZip(QDir(out.path()).filePath(u"grande.zip"_s), entries);
    QVERIFY(!zip.isEmpty());
    const QString tooMany = u"La copia di sicurezza non pu\u00F2 essere ripristinata: contiene "
                            "100.001 file e cartelle, e il ripristino ne accetta al massimo "
                            "100.000."_s;
    QString message;
    QVERIFY(!backup::inspect(zip, nullptr, &message));
    QCOMPARE(message, tooMany);
    const backup::Outcome restored = backup::restore(data.path(), zip);
    QCOMPARE(restored.message, tooMany);
    QCOMPARE(folderState(data.path()), before);
    QVERIFY(QFile::remove(zip));

    // Files added up to one entry beyond the limit: how many a backup of the folder holds now
    // is read from one.
    const backup::Outcome small = backup::makeUserBackup(data.path(), out.path());
    QVERIFY2(small.ok, qPrintable(small.message));
    int code = 0;
    zip_t* opened = zip_open(QFile::encodeName(small.zipPath).constData(), ZIP_RDONLY, &code);
    QVERIFY(opened);
    const qint64 present = zip_get_num_entries(opened, 0) + 1; // and the folder added below
    zip_discard(opened);
    QVERIFY(QFile::remove(small.zipPath));
    const QDir folder(data.path() + u"/Documenti_Allegati/molti"_s);
    QVERIFY(folder.mkpath(u"."_s));
    for (qint64 i = present; i <= backup_zip::kEntryLimit; ++i)
        writeFile(folder.filePath(u"%1.txt"_s.arg(i)), QByteArray());
    const backup::Outcome made = backup::makeUserBackup(data.path(), out.path());
    QVERIFY(!made.ok);
    QCOMPARE(made.message,
             u"Impossibile creare la copia di sicurezza: la cartella dei dati conterrebbe "
             "100.001 file e cartelle (foto e allegati compresi), e una copia ne pu\u00F2 "
             "contenere al massimo 100.000 per poter essere ripristinata."_s);
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

namespace {

// A data folder whose archive holds `cards` blank records (a sparse file: quick to make).
void folderWithLargeArchive(const QString& folder, qint64 cards)
{
    QFile archive(QDir(folder).filePath(u"Magazzino.pro"_s));
    QVERIFY(archive.open(QIODevice::WriteOnly));
    QVERIFY(archive.resize(cards * TSchedaProdotto::Size));
    archive.close();
    writeFile(QDir(folder).filePath(u"unins000.dll"_s), storeText("primo"));
}

} // namespace

void TestLargeEntries::backupOfALargeArchiveIsStreamed()
{
    if (kAddressSanitizer)
        QSKIP("AddressSanitizer reserves more address space than the cap this test sets");
    // An archive of about 124 MB backed up while the process may take no more than 96 MB beyond
    // what it holds: the archive is never held whole; the restore gives it back.
    constexpr qint64 kCards = 50000;
    QTemporaryDir data;
    QTemporaryDir out;
    folderWithLargeArchive(data.path(), kCards);
    const std::optional<int> code = exitCodeInChild([&] {
        const rlim_t cap = rlim_t(addressSpace() + (qint64(96) << 20));
        const rlimit limit{cap, cap};
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            return 2;
        return backup::makeUserBackup(data.path(), out.path()).ok ? 0 : 1;
    });
    QCOMPARE(code, std::optional<int>(0));
    const QStringList zips = QDir(out.path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(zips.size(), 1);
    backup::Contents contents;
    QVERIFY(backup::inspect(QDir(out.path()).filePath(zips.first()), &contents, nullptr));
    QCOMPARE(contents.cards, kCards);
    // Nothing of the copy the backup read is left beside the archive.
    QCOMPARE(QDir(data.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({u"Magazzino.pro"_s, u"unins000.dll"_s}));
}

void TestLargeEntries::backupIsStoppedInTheMiddleOfAFile()
{
    // A folder that is almost all one archive: the progress moves while that file is packed,
    // and a stop asked for then is obeyed there, leaving nothing behind.
    QTemporaryDir data;
    QTemporaryDir out;
    folderWithLargeArchive(data.path(), 20000);
    QList<double> told;
    const backup::Outcome made = backup::makeUserBackup(data.path(), out.path(), [&](double part) {
        told.append(part);
        return part < 0.3;
    });
    QVERIFY(!made.ok);
    QCOMPARE(made.message, u"La copia di sicurezza \u00E8 stata annullata: non \u00E8 rimasto "
                           u"alcun file incompleto."_s);
    QVERIFY(told.size() > 10);
    QVERIFY2(told.last() >= 0.3 && told.last() < 0.5, qPrintable(QString::number(told.last())));
    QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

QTEST_GUILESS_MAIN(TestLargeEntries)
#include "test_large_entries.moc"
