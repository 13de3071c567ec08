#include "backup/backup.h"
#include "backup_folder.h"
#include "backup_seam_guards.h"
#include "backup_zips.h"
#include "common_seam_guards.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <vector>

using namespace Qt::StringLiterals;

// Zips made to harm a restore: each is refused by the check and by the restore with the same
// message, and the data folder stays as it was.

namespace {

const Crafted kManifestEntry{u"Ostrivel-copia.ini"_s, kManifest};
const Crafted kStoreEntry{u"unins000.dll"_s, storeText("primo")};

} // namespace

Q_DECLARE_METATYPE(std::vector<Crafted>)

class TestHostileZips : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_clock.emplace(QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53))); }
    void cleanup() { m_clock.reset(); }

    void nameUsedTwiceIsDamaged_data();
    void nameUsedTwiceIsDamaged();
    void fileListedBeforeItsFolderIsTaken();
    void descriptionBeyondItsBoundIsRefused_data();
    void descriptionBeyondItsBoundIsRefused();
    void lyingSizesAreDamaged_data();
    void lyingSizesAreDamaged();
    void moreThanTheFreeSpaceIsRefused_data();
    void moreThanTheFreeSpaceIsRefused();

private:
    // Checks the zip and restores it into a filled data folder: both refuse it with a message
    // holding `says`, and the folder is left as it was.
    void refusedByCheckAndRestore(const QString& zip, const QString& says);

    std::optional<FixedClock> m_clock;
};

void TestHostileZips::refusedByCheckAndRestore(const QString& zip, const QString& says)
{
    QTemporaryDir data;
    fillFolder(data.path());
    const QMap<QString, QByteArray> before = folderState(data.path());
    QString message;
    QVERIFY(!backup::inspect(zip, nullptr, &message));
    QVERIFY2(message.contains(says), qPrintable(message));
    const backup::Outcome restored = backup::restore(data.path(), zip);
    QVERIFY(!restored.ok);
    QCOMPARE(restored.message, message);
    QCOMPARE(folderState(data.path()), before);
    QVERIFY(!QFileInfo::exists(backup::automaticFolder(data.path())));
}

void TestHostileZips::nameUsedTwiceIsDamaged_data()
{
    QTest::addColumn<std::vector<Crafted>>("entries");
    // The name of the entry `entries` hold that is renamed, in the zip's bytes, to the same
    // name as another: libzip itself cannot write two entries of one name.
    QTest::addColumn<QString>("renamed");
    QTest::addColumn<QString>("twice");
    const Crafted store{u"unins000.dll"_s, storeText("primo")};
    QTest::newRow("two photos") << std::vector<Crafted>{kManifestEntry,
                                                        store,
                                                        {u"1.jpg"_s, "uno"},
                                                        {u"2.jpg"_s, "due"}}
                                << u"2.jpg"_s << u"1.jpg"_s;
    QTest::newRow("two password stores")
        << std::vector<Crafted>{kManifestEntry, store, {u"unins001.dll"_s, "[Accesso]\n"}}
        << u"unins001.dll"_s << u"unins000.dll"_s;
    QTest::newRow("a folder twice") << std::vector<Crafted>{kManifestEntry,
                                                            store,
                                                            {u"Documenti_Allegati/"_s, {}},
                                                            {u"Documenti_Allegati/a/"_s, {}},
                                                            {u"Documenti_Allegati/b/"_s, {}}}
                                    << u"Documenti_Allegati/b/"_s << u"Documenti_Allegati/a/"_s;
    QTest::newRow("a file and a folder")
        << std::vector<Crafted>{kManifestEntry,
                                store,
                                {u"Documenti_Allegati/"_s, {}},
                                {u"Documenti_Allegati/a"_s, "file"},
                                {u"Documenti_Allegati/a/"_s, {}}}
        << QString() << u"Documenti_Allegati/a"_s;
    QTest::newRow("a file inside a file")
        << std::vector<Crafted>{kManifestEntry,
                                store,
                                {u"Documenti_Allegati/a/b.txt"_s, "dentro"},
                                {u"Documenti_Allegati/a"_s, "file"}}
        << QString() << u"Documenti_Allegati/a"_s;
    QTest::newRow("two attachments")
        << std::vector<Crafted>{kManifestEntry,
                                store,
                                {u"Documenti_Allegati/"_s, {}},
                                {u"Documenti_Allegati/x.txt"_s, "x"},
                                {u"Documenti_Allegati/y.txt"_s, "y"}}
        << u"Documenti_Allegati/y.txt"_s << u"Documenti_Allegati/x.txt"_s;
}

void TestHostileZips::nameUsedTwiceIsDamaged()
{
    QFETCH(std::vector<Crafted>, entries);
    QFETCH(QString, renamed);
    QFETCH(QString, twice);
    QTemporaryDir out;
    const QString zip = craftZip(QDir(out.path()).filePath(u"copia.zip"_s), entries);
    QVERIFY(!zip.isEmpty());
    if (!renamed.isEmpty()) {
        QByteArray bytes = readAll(zip);
        QCOMPARE(bytes.count(renamed.toUtf8()), 2); // the local and the central header
        writeAll(zip, bytes.replace(renamed.toUtf8(), twice.toUtf8()));
    }
    refusedByCheckAndRestore(zip,
                             u"La copia di sicurezza \u00E8 danneggiata: il nome \u00AB%1\u00BB "
                             "vi compare pi\u00F9 di una volta."_s.arg(twice));
}

void TestHostileZips::fileListedBeforeItsFolderIsTaken()
{
    // Not twice named: a folder both implied by a file inside it and listed after it.
    QTemporaryDir out;
    const QString zip = craftZip(QDir(out.path()).filePath(u"copia.zip"_s),
                                 {kManifestEntry,
                                  {u"unins000.dll"_s, storeText("primo")},
                                  {u"Documenti_Allegati/a/b.txt"_s, "dentro"},
                                  {u"Documenti_Allegati/a/"_s, {}},
                                  {u"Documenti_Allegati/"_s, {}}});
    QVERIFY(!zip.isEmpty());
    QTemporaryDir data;
    const backup::Outcome restored = backup::restore(data.path(), zip);
    QVERIFY2(restored.ok, qPrintable(restored.message));
    QCOMPARE(readAll(QDir(data.path()).filePath(u"Documenti_Allegati/a/b.txt"_s)),
             QByteArray("dentro"));
}

void TestHostileZips::descriptionBeyondItsBoundIsRefused_data()
{
    // The description as ours, made longer by comment lines up to `size` bytes.
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("taken");
    QTest::newRow("at the bound") << 16 * 1024 << true;
    QTest::newRow("a byte beyond") << 16 * 1024 + 1 << false;
    QTest::newRow("a megabyte") << 1024 * 1024 << false;
}

void TestHostileZips::descriptionBeyondItsBoundIsRefused()
{
    QFETCH(int, size);
    QFETCH(bool, taken);
    QByteArray manifest = kManifest;
    while (manifest.size() < size)
        manifest += QByteArray(std::min<qsizetype>(99, size - manifest.size() - 1), ';') + '\n';
    QCOMPARE(manifest.size(), size);
    QTemporaryDir out;
    const QString zip = craftZip(QDir(out.path()).filePath(u"copia.zip"_s),
                                 {{u"Ostrivel-copia.ini"_s, manifest}, kStoreEntry});
    QVERIFY(!zip.isEmpty());
    if (taken) {
        QString message;
        QVERIFY2(backup::inspect(zip, nullptr, &message), qPrintable(message));
        return;
    }
    refusedByCheckAndRestore(zip, u"Il file scelto non \u00E8 una copia di sicurezza di Ostrivel: "
                                  "la sua descrizione \u00ABOstrivel-copia.ini\u00BB \u00E8 "
                                  "pi\u00F9 grande di 16 KB."_s);
}

void TestHostileZips::lyingSizesAreDamaged_data()
{
    QTest::addColumn<std::vector<Crafted>>("entries");
    QTest::addColumn<QString>("lying"); // the entry whose declared size is changed
    QTest::addColumn<quint32>("declared");
    const Crafted folder{u"Documenti_Allegati/"_s, {}};
    QTest::newRow("fewer bytes declared than held")
        << std::vector<Crafted>{kManifestEntry,
                                kStoreEntry,
                                folder,
                                {u"Documenti_Allegati/zeri.bin"_s, {}, false, 4 << 20}}
        << u"Documenti_Allegati/zeri.bin"_s << quint32(1000);
    QTest::newRow("more bytes declared than held")
        << std::vector<Crafted>{kManifestEntry, kStoreEntry, {u"4.jpg"_s, QByteArray(500, 'j')}}
        << u"4.jpg"_s << quint32(100000);
    QTest::newRow("a description declared small")
        << std::vector<Crafted>{{u"Ostrivel-copia.ini"_s, kManifest + QByteArray(1 << 20, '\n')},
                                kStoreEntry}
        << u"Ostrivel-copia.ini"_s << quint32(kManifest.size());
    QTest::newRow("a store declared small")
        << std::vector<Crafted>{kManifestEntry,
                                {u"unins000.dll"_s, storeText("primo") + QByteArray(4 << 20, ';')}}
        << u"unins000.dll"_s << quint32(storeText("primo").size());
}

void TestHostileZips::lyingSizesAreDamaged()
{
    QFETCH(std::vector<Crafted>, entries);
    QFETCH(QString, lying);
    QFETCH(quint32, declared);
    QTemporaryDir out;
    const QString zip = craftZip(QDir(out.path()).filePath(u"copia.zip"_s), entries);
    QVERIFY(!zip.isEmpty());
    QByteArray bytes = readAll(zip);
    QVERIFY(setDeclaredSize(bytes, lying.toUtf8(), declared));
    writeAll(zip, bytes);
    refusedByCheckAndRestore(zip,
                             u"La copia di sicurezza \u00E8 danneggiata: il file \u00AB%1\u00BB "
                             "non supera il controllo di integrit\u00E0."_s.arg(lying));
}

void TestHostileZips::moreThanTheFreeSpaceIsRefused_data()
{
    QTest::addColumn<std::vector<Crafted>>("entries");
    QTest::addColumn<quint32>("declared"); // the attachment's declared size, 0: as it is
    QTest::addColumn<qint64>("free");
    QTest::addColumn<QString>("says"); // empty: restored
    const Crafted folder{u"Documenti_Allegati/"_s, {}};
    const qint64 store = storeText("primo").size();
    const qint64 mb = 1024 * 1024;
    const std::vector<Crafted> fiveMegabytes{
        kManifestEntry, kStoreEntry, folder, {u"Documenti_Allegati/zeri.bin"_s, {}, false, 5 * mb}};
    const QString room = u"La copia di sicurezza non pu\u00F2 essere ripristinata: i suoi file "
                         "occupano %1, ma sul disco della cartella dei dati restano liberi solo "
                         "%2. I dati non sono stati modificati."_s;
    QTest::newRow("more than is free")
        << fiveMegabytes << quint32(0) << 3 * mb << room.arg(u"5 MB"_s, u"3 MB"_s);
    QTest::newRow("a byte more than is free")
        << fiveMegabytes << quint32(0) << 5 * mb + store - 1 << room.arg(u"5 MB"_s, u"5 MB"_s);
    QTest::newRow("just what is free")
        << fiveMegabytes << quint32(0) << 5 * mb + store << QString();
    // Refused on what the zip declares, before a byte of it is unpacked.
    QTest::newRow("gigabytes declared")
        << fiveMegabytes << quint32(3u << 30) << 1024 * mb << room.arg(u"3 GB"_s, u"1 GB"_s);
}

void TestHostileZips::moreThanTheFreeSpaceIsRefused()
{
    QFETCH(std::vector<Crafted>, entries);
    QFETCH(quint32, declared);
    QFETCH(qint64, free);
    QFETCH(QString, says);
    QTemporaryDir out;
    const QString zip = craftZip(QDir(out.path()).filePath(u"copia.zip"_s), entries);
    QVERIFY(!zip.isEmpty());
    if (declared != 0) {
        QByteArray bytes = readAll(zip);
        QVERIFY(setDeclaredSize(bytes, "Documenti_Allegati/zeri.bin", declared));
        writeAll(zip, bytes);
    }
    QTemporaryDir data;
    fillFolder(data.path());
    const QMap<QString, QByteArray> before = folderState(data.path());
    QStringList asked;
    const FreeSpaceOverride disk([&](const QString& folder) {
        asked << folder;
        return free;
    });
    const backup::Outcome restored = backup::restore(data.path(), zip);
    QCOMPARE(asked, QStringList{data.path()});
    if (says.isEmpty()) {
        QVERIFY2(restored.ok, qPrintable(restored.message));
        QVERIFY(holdsZeros(QDir(data.path()).filePath(u"Documenti_Allegati/zeri.bin"_s), 5 << 20));
        return;
    }
    QVERIFY(!restored.ok);
    QCOMPARE(restored.message, says);
    QCOMPARE(folderState(data.path()), before);
    QVERIFY(!QFileInfo::exists(backup::automaticFolder(data.path())));
}

QTEST_GUILESS_MAIN(TestHostileZips)
#include "test_hostile_zips.moc"
