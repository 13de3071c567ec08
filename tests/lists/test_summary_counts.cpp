#include "archive/archive.h"
#include "built_list.h"
#include "common_seam_guards.h"
#include "list_seam_guards.h"
#include "lists/filters.h"
#include "lists/list_build.h"
#include "lists/prechecks.h"
#include "lists/scan/list_scan.h"
#include "lists/summary_counts.h"
#include "program_folder_fixture.h"
#include "summary_fixture.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestSummaryCounts : public QObject
{
    Q_OBJECT
private slots:
    void counts_data();
    void counts();
    void countsAreTheWindowsLineCounts();
    void line();
    void missingOrEmptyArchiveIsAllZeros_data();
    void missingOrEmptyArchiveIsAllZeros();
    void damagedRecord();
    void onePassGivesEachListsOwnCount_data();
    void onePassGivesEachListsOwnCount();
    void unreadableArchive_data();
    void unreadableArchive();
};

void TestSummaryCounts::counts_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("days");
    // The first number is the count at horizon 0 and the second the count at the row's horizon, so
    // the second includes the first. Stock alert and unpaid do not depend on the day and stay at 3
    // in all the rows.
    QTest::addColumn<QList<int>>("expected"); // expired, expiring, stock alert, unpaid

    QTest::newRow("on the fixture's day") << kSummaryToday << 7 << QList<int>{2, 4, 3, 3};
    QTest::newRow("30 days ahead") << kSummaryToday << 30 << QList<int>{2, 5, 3, 3};
    QTest::newRow("horizon 0: the two expiry counts agree")
        << kSummaryToday << 0 << QList<int>{2, 2, 3, 3};
    QTest::newRow("a day later") << QDate(2026, 6, 16) << 7 << QList<int>{3, 5, 3, 3};
    // Seven days from 8 June reach 15 June: two cards are within the horizon though the expired
    // count is still 0.
    QTest::newRow("a week earlier") << QDate(2026, 6, 8) << 7 << QList<int>{0, 2, 3, 3};
}

void TestSummaryCounts::counts()
{
    QFETCH(QDate, day);
    QFETCH(int, days);
    QFETCH(QList<int>, expected);
    TempProgramFolder folder;
    QVERIFY(writeArchiveFile(archivePath(), summaryCards()));

    const Summary summary = scanSummary(archivePath(), day, days);
    QCOMPARE(
        (QList<int>{summary.count(SummaryList::Expired), summary.count(SummaryList::Expiring),
                    summary.count(SummaryList::StockAlert), summary.count(SummaryList::Unpaid)}),
        expected);
    QVERIFY(!summary.problem());
}

// Each count is the line count of its list window's build on the same day.
void TestSummaryCounts::countsAreTheWindowsLineCounts()
{
    TempProgramFolder folder;
    QList<TSchedaProdotto> cards = summaryCards();
    // More cards than one block of the scan, so that the threads share the work.
    for (int i = 0; i < 600; ++i)
        cards.append(summaryCards().at(i % 7));
    QVERIFY(writeArchiveFile(archivePath(), cards));
    const FixedClock clock(kSummaryToday);

    const Summary summary = scanSummary(archivePath(), kSummaryToday);
    const QString all;
    QCOMPARE(summary.count(SummaryList::Expired),
             buildList(archivePath(), expiryFilter(0, all), LineLayout::Expiry).lines.size());
    QCOMPARE(summary.count(SummaryList::Expiring),
             buildList(archivePath(), expiryFilter(7, all), LineLayout::Expiry).lines.size());
    QCOMPARE(summary.count(SummaryList::StockAlert),
             buildList(archivePath(), stockAlert, LineLayout::General).lines.size());
    QCOMPARE(summary.count(SummaryList::Unpaid),
             buildList(archivePath(), unpaid, LineLayout::Unpaid).lines.size());
    // 4 in the first seven cards, 4 in each of 85 rounds of seven, 4 in the last five.
    QCOMPARE(summary.count(SummaryList::Expiring), 4 + 85 * 4 + 4);
}

void TestSummaryCounts::line()
{
    TempProgramFolder folder;
    QVERIFY(writeArchiveFile(archivePath(), summaryCards()));
    QCOMPARE(summaryText(scanSummary(archivePath(), kSummaryToday)),
             u"Oggi: 2 scaduti o in scadenza oggi \u00B7 4 entro 7 giorni \u00B7 "
             u"3 sotto la scorta minima \u00B7 3 da saldare"_s);
    QCOMPARE(summaryParts(scanSummary(archivePath(), kSummaryToday, 1)).at(1),
             u"3 entro 1 giorno"_s);
}

void TestSummaryCounts::missingOrEmptyArchiveIsAllZeros_data()
{
    QTest::addColumn<bool>("emptyFile");
    QTest::newRow("missing") << false;
    QTest::newRow("empty") << true;
}

void TestSummaryCounts::missingOrEmptyArchiveIsAllZeros()
{
    QFETCH(bool, emptyFile);
    TempProgramFolder folder;
    if (emptyFile)
        QVERIFY(writeArchiveFile(archivePath(), {}));
    const Summary summary = scanSummary(archivePath(), kSummaryToday);
    for (const ListCount& list : summary.counts)
        QCOMPARE(list.count, std::size_t(0));
    QVERIFY(!summary.problem());
    QCOMPARE(summaryText(summary), u"Oggi: 0 scaduti o in scadenza oggi \u00B7 0 entro 7 giorni "
                                   u"\u00B7 0 sotto la scorta minima \u00B7 0 da saldare"_s);
    // Nothing is created: the folder holds what it held.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             emptyFile ? QStringList{u"Magazzino.pro"_s} : QStringList{});
}

void TestSummaryCounts::damagedRecord()
{
    TempProgramFolder folder;
    QList<TSchedaProdotto> cards = summaryCards();
    cards.insert(2, undatedCard()); // record 3
    QVERIFY(writeArchiveFile(archivePath(), cards));
    const Summary summary = scanSummary(archivePath(), kSummaryToday);
    QVERIFY(summary.problem());
    QCOMPARE(summary.problem()->stoppedAt, std::optional<int>(3));
    QVERIFY(!summary.problem()->archiveFailed);
    // Counted up to it, as the window lists up to it.
    QCOMPARE(summary.count(SummaryList::Expired), 2);
    {
        const FixedClock clock(kSummaryToday);
        QCOMPARE(
            summary.count(SummaryList::Expired),
            buildList(archivePath(), expiryFilter(0, QString()), LineLayout::Expiry).lines.size());
    }
    QCOMPARE(summaryProblemText(*summary.problem()),
             u"Riepilogo non disponibile: la scheda n. 3 \u00E8 danneggiata"_s);
    // The lists that can judge the card go past it.
    QVERIFY(!summary.end(SummaryList::Unpaid).stoppedAt);
    QCOMPARE(summary.count(SummaryList::Unpaid), 3);
}

void TestSummaryCounts::onePassGivesEachListsOwnCount_data()
{
    QTest::addColumn<int>("segmentRecords");
    QTest::addColumn<int>("threads");
    QTest::addColumn<QList<int>>("damaged"); // 0-based places of cards no expiry list can judge
    QTest::newRow("one thread, whole") << 4096 << 1 << QList<int>{};
    QTest::newRow("small segments, four threads") << 7 << 4 << QList<int>{};
    QTest::newRow("damaged in the first segment") << 50 << 3 << QList<int>{10};
    QTest::newRow("damaged late, and again") << 50 << 4 << QList<int>{333, 500};
    QTest::newRow("damaged first record") << 64 << 2 << QList<int>{0};
    QTest::newRow("damaged last record") << 16 << 4 << QList<int>{606};
}

// Counting the lists in one pass gives each list the count and the end its own scan gives,
// however the archive is cut among the threads, with cards some lists cannot judge.
void TestSummaryCounts::onePassGivesEachListsOwnCount()
{
    QFETCH(int, segmentRecords);
    QFETCH(int, threads);
    QFETCH(QList<int>, damaged);
    TempProgramFolder folder;
    QList<TSchedaProdotto> cards;
    for (int i = 0; i < 607; ++i)
        cards.append(summaryCards().at(i % 7));
    for (int at : damaged)
        cards[at] = undatedCard();
    QVERIFY(writeArchiveFile(archivePath(), cards));
    const ScanSplitGuard split([=](int) { return list_scan::Split{segmentRecords, threads}; });
    const QString all;
    const std::vector<CountedList> lists{
        {expiryFilter(0, all, kSummaryToday), expiryPrecheck(0, all, kSummaryToday)},
        {expiryFilter(7, all, kSummaryToday), expiryPrecheck(7, all, kSummaryToday)},
        {stockAlert, stockAlertPrecheck()},
        {unpaid, unpaidPrecheck()},
    };
    const std::vector<ListCount> together = countLists(archivePath(), lists);
    QCOMPARE(together.size(), lists.size());
    for (std::size_t l = 0; l < lists.size(); ++l) {
        const ListCount alone = countList(archivePath(), lists[l].filter, lists[l].precheck);
        QCOMPARE(together[l].count, alone.count);
        QCOMPARE(together[l].end.stoppedAt, alone.end.stoppedAt);
        QCOMPARE(together[l].end.archiveFailed, alone.end.archiveFailed);
    }
    // The expiry lists end at the first damaged card; the others read past it.
    const std::optional<int> firstDamaged =
        damaged.isEmpty() ? std::nullopt : std::optional<int>(damaged.first() + 1);
    QCOMPARE(together[0].end.stoppedAt, firstDamaged);
    QVERIFY(!together[3].end.stoppedAt);
}

void TestSummaryCounts::unreadableArchive_data()
{
    QTest::addColumn<bool>("missingFolder");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a folder in the archive's place")
        << false
        << u"Riepilogo non disponibile: impossibile leggere l'archivio (\u00E8 una cartella, "
           u"non un file)"_s;
    QTest::newRow("no data folder")
        << true << u"Riepilogo non disponibile: impossibile leggere l'archivio (non esiste)"_s;
}

void TestSummaryCounts::unreadableArchive()
{
    QFETCH(bool, missingFolder);
    QFETCH(QString, expected);
    TempProgramFolder folder;
    QString path = archivePath();
    // The subfolder is never made, so here the folder is missing and not just the file. The other
    // row puts a folder where the file should be.
    if (missingFolder)
        path = QDir(folder.path()).filePath(u"manca/Magazzino.pro"_s);
    else
        QVERIFY(QDir(folder.path()).mkdir(u"Magazzino.pro"_s));
    const Summary summary = scanSummary(path, kSummaryToday);
    QVERIFY(summary.problem());
    QVERIFY(summary.problem()->archiveFailed);
    QCOMPARE(summaryProblemText(*summary.problem()), expected);
    // Reading must not create the missing folder on its way to the archive.
    QVERIFY(!QFile::exists(QDir(folder.path()).filePath(u"manca"_s)));
}

QTEST_GUILESS_MAIN(TestSummaryCounts)
#include "test_summary_counts.moc"
