#include "backup/backup.h"
#include "backup_folder.h"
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

QTEST_GUILESS_MAIN(TestHostileZips)
#include "test_hostile_zips.moc"
