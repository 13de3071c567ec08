#include "access/password_store.h"
#include "archive/archive.h"
#include "archive_cards.h"
#include "archive_seam_guards.h"
#include "backup/backup.h"
#include "backup/backup_texts.h"
#include "backup/import_mark.h"
#include "child_process.h"
#include "file_bytes.h"
#include "import/import_plan.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QStringList kHeader = {u"Codice"_s, u"Descrizione"_s, u"Categoria"_s,
                             u"Costo"_s,  u"Prezzo"_s,      u"Scadenza"_s};

// A data folder with its password store and 30 cards C0..C29.
void fillFolder(const QString& data)
{
    QVERIFY(createInitialStore(data));
    QList<TSchedaProdotto> cards;
    for (int i = 0; i < 30; ++i)
        cards.append(cardNamed(u"C%1"_s.arg(i)));
    appendCards(cards, QDir(data).filePath(kArchiveFileName));
}

// A sheet that updates the 30 cards and adds 2,500 new ones (three append batches).
ImportPlan bigPlan(const QString& archive)
{
    Sheet sheet{kHeader};
    for (int i = 0; i < 2530; ++i)
        sheet.append({u"C%1"_s.arg(i), u"Prodotto %1"_s.arg(i), u"Latticini"_s, u"1,5"_s, u"2"_s,
                      u"31/12/2027"_s});
    ImportPlan plan(sheet);
    plan.setExistingCodes(archiveCodes(archive));
    return plan;
}

// The import as the import window runs it: the automatic backup, the mark, the writes.
ImportResult markedImport(const QString& data)
{
    const QString archive = QDir(data).filePath(kArchiveFileName);
    const ImportPlan plan = bigPlan(archive);
    std::optional<backup::ImportMark> mark;
    ImportResult result = runImport(plan, archive, [&] {
        const backup::Outcome copy = backup::makeAutomaticBackup(data);
        if (!copy.ok)
            return false;
        mark.emplace(data, copy.zipPath);
        return mark->ok();
    });
    if (mark)
        mark->end();
    return result;
}

} // namespace

Q_DECLARE_METATYPE(archive_io::Step)

class TestImportMark : public QObject
{
    Q_OBJECT
private slots:
    void killedImportIsRolledBackAtStart_data();
    void killedImportIsRolledBackAtStart();
    void finishedImportLeavesNoMark();
    void importUnderWayInAnotherCopyIsLeftAlone();
    void markNamingNoBackupIsReported();
};

void TestImportMark::killedImportIsRolledBackAtStart_data()
{
    QTest::addColumn<archive_io::Step>("step");
    QTest::addColumn<int>("nth"); // the program dies at the n-th time it reaches the step
    using archive_io::Step;
    // The 30 updates go in batches of 1, 2, 4, 8 and 15 cards.
    QTest::newRow("the second batch of updates half written") << Step::BatchRecordsHalf << 2;
    QTest::newRow("the third batch of updates synced") << Step::BatchSynced << 3;
    QTest::newRow("the last batch of updates' journal removed") << Step::JournalRemoved << 5;
    QTest::newRow("the first batch of new cards half written") << Step::AppendHalf << 1;
    QTest::newRow("the second batch of new cards synced") << Step::AppendSynced << 2;
    QTest::newRow("the last batch written") << Step::AppendWritten << 3;
}

// The program killed at a moment of an import: at the next start the archive is as it was
// before the import, the user is told so, and the mark is gone.
void TestImportMark::killedImportIsRolledBackAtStart()
{
    QFETCH(archive_io::Step, step);
    QFETCH(int, nth);
    QTemporaryDir data;
    fillFolder(data.path());
    const QString archive = QDir(data.path()).filePath(kArchiveFileName);
    const QByteArray before = archiveFileBytes(archive);

    const std::optional<int> code = exitCodeInChild([&] {
        int seen = 0;
        StepHookGuard hook([&](archive_io::Step reached) {
            if (reached == step && ++seen == nth)
                ::_exit(9); // as a kill: nothing more is written, nothing is cleaned
        });
        markedImport(data.path());
        return 0;
    });
    QCOMPARE(code, std::optional<int>(9));
    QVERIFY(QFileInfo::exists(QDir(data.path()).filePath(backup::kImportMarkName)));
    QVERIFY(archiveFileBytes(archive) != before);

    const backup::InterruptedImport found = backup::rollBackInterruptedImport(data.path());
    QVERIFY(found.found);
    QVERIFY(found.rolledBack);
    QCOMPARE(found.message, backup_texts::kImportRolledBack);
    QCOMPARE(archiveFileBytes(archive), before);
    QVERIFY(!QFileInfo::exists(QDir(data.path()).filePath(backup::kImportMarkName)));
    // Nothing is left to do at the start after that.
    QVERIFY(!backup::rollBackInterruptedImport(data.path()).found);
}

void TestImportMark::finishedImportLeavesNoMark()
{
    QTemporaryDir data;
    fillFolder(data.path());
    const ImportResult result = markedImport(data.path());
    QVERIFY(!result.failed);
    QCOMPARE(result.written, 2530);
    QVERIFY(!QFileInfo::exists(QDir(data.path()).filePath(backup::kImportMarkName)));
    const QByteArray after = archiveFileBytes(QDir(data.path()).filePath(kArchiveFileName));
    QVERIFY(!backup::rollBackInterruptedImport(data.path()).found);
    QCOMPARE(archiveFileBytes(QDir(data.path()).filePath(kArchiveFileName)), after);
}

// Another instance starting while this one imports (a shared folder) finds the mark locked: the
// import under way is not rolled back.
void TestImportMark::importUnderWayInAnotherCopyIsLeftAlone()
{
    QTemporaryDir data;
    fillFolder(data.path());
    const backup::Outcome copy = backup::makeAutomaticBackup(data.path());
    QVERIFY(copy.ok);
    backup::ImportMark mark(data.path(), copy.zipPath);
    QVERIFY(mark.ok());
    appendCards({cardNamed(u"IMPORTATA"_s)}, QDir(data.path()).filePath(kArchiveFileName));
    const QByteArray during = archiveFileBytes(QDir(data.path()).filePath(kArchiveFileName));
    QVERIFY(!backup::rollBackInterruptedImport(data.path()).found);
    QCOMPARE(archiveFileBytes(QDir(data.path()).filePath(kArchiveFileName)), during);
    QVERIFY(QFileInfo::exists(QDir(data.path()).filePath(backup::kImportMarkName)));
    mark.end();
    QVERIFY(!QFileInfo::exists(QDir(data.path()).filePath(backup::kImportMarkName)));
}

// A mark whose backup is gone (or that names a file outside the folder) cannot be rolled back:
// the user is told, and the mark goes so that the next start does not say it again.
void TestImportMark::markNamingNoBackupIsReported()
{
    QTemporaryDir data;
    fillFolder(data.path());
    const QString markPath = QDir(data.path()).filePath(backup::kImportMarkName);
    writeAll(markPath, "[Ostrivel-importazione]\ncopia=../fuori.zip\n");
    const QByteArray before = archiveFileBytes(QDir(data.path()).filePath(kArchiveFileName));
    const backup::InterruptedImport found = backup::rollBackInterruptedImport(data.path());
    QVERIFY(found.found);
    QVERIFY(!found.rolledBack);
    QVERIFY2(found.message.startsWith(u"L'ultima importazione non si \u00E8 conclusa"_s),
             qPrintable(found.message));
    QVERIFY2(found.message.contains(u"solo una parte delle schede"_s), qPrintable(found.message));
    QCOMPARE(archiveFileBytes(QDir(data.path()).filePath(kArchiveFileName)), before);
    QVERIFY(!QFileInfo::exists(markPath));
}

QTEST_GUILESS_MAIN(TestImportMark)

#include "test_import_mark.moc"
