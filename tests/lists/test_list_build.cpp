#include "archive/archive.h"
#include "archive_cards.h"
#include "built_list.h"
#include "list_seam_guards.h"
#include "lists/list_build.h"
#include "lists/scan/list_scan.h"
#include "program_folder_fixture.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The code and the two numbers that decide the stock alert vary: a stock of 5 with threshold 5 is
// listed, 9 with 5 is not.
TSchedaProdotto stockCard(const QString& code, const QString& stock, const QString& threshold)
{
    TSchedaProdotto card = cardNamed(code);
    card.setField(Field::Giacenza, stock);
    card.setField(Field::Avviso, threshold);
    return card;
}

QStringList codesOf(const BuiltList& list)
{
    // "Cod. " takes the first five characters of a line and the code column the next 22, padded
    // with blanks that trimmed() drops.
    QStringList codes;
    for (const QString& line : list.lines)
        codes << line.mid(5, 22).trimmed();
    return codes;
}

} // namespace

class TestListBuild : public QObject
{
    Q_OBJECT
private slots:
    void missingArchiveIsCreatedEmpty();
    void listedInOrderWithNumbers();
    void damagedRecordEndsTheList();
    void unopenableArchive();
    void recallLastMatch_data();
    void recallLastMatch();
    void recallFailure();
    void recallAcrossSegments_data();
    void recallAcrossSegments();
    void anySplitGivesTheSameList_data();
    void anySplitGivesTheSameList();
};

void TestListBuild::missingArchiveIsCreatedEmpty()
{
    TempProgramFolder folder;
    QVERIFY(!QFile::exists(archivePath()));
    const BuiltList list = buildList(archivePath(), stockAlert, LineLayout::General);
    QVERIFY(list.lines.isEmpty());
    QVERIFY(!list.stoppedAt);
    QVERIFY(!list.archiveFailed);
    QVERIFY(QFile::exists(archivePath()));
    QCOMPARE(QFileInfo(archivePath()).size(), 0);
}

void TestListBuild::listedInOrderWithNumbers()
{
    TempProgramFolder folder;
    QVERIFY(
        writeArchiveFile(archivePath(),
                         {stockCard(u"A2"_s, u"1"_s, u"5"_s), stockCard(u"a10"_s, u"0"_s, u"0"_s),
                          stockCard(u"Z"_s, u"9"_s, u"1"_s), stockCard(u"A1"_s, u"5"_s, u"5"_s)},
                         QByteArray(100, 'x'))); // stray bytes after the last record are no card
    const BuiltList list = buildList(archivePath(), stockAlert, LineLayout::General);
    QCOMPARE(codesOf(list), (QStringList{u"A1"_s, u"a10"_s, u"A2"_s}));
    QCOMPARE(list.numbers, (QList<int>{4, 2, 1}));
    QCOMPARE(list.lines.first(),
             RigaRiepilogo(stockCard(u"A1"_s, u"5"_s, u"5"_s), LineLayout::General));
    QVERIFY(!list.stoppedAt);
}

void TestListBuild::damagedRecordEndsTheList()
{
    TempProgramFolder folder;
    QVERIFY(writeArchiveFile(
        archivePath(), {stockCard(u"C"_s, u"1"_s, u"5"_s), stockCard(u"B"_s, u"9"_s, u"5"_s),
                        stockCard(u"D"_s, u"x"_s, u"5"_s), stockCard(u"A"_s, u"1"_s, u"5"_s)}));
    const BuiltList list = buildList(archivePath(), stockAlert, LineLayout::General);
    QCOMPARE(codesOf(list), QStringList{u"C"_s});
    QCOMPARE(list.stoppedAt, std::optional<int>(3));
    QVERIFY(!list.archiveFailed);

    // The same archive in the unpaid list, whose filter reads no number, lists past it.
    const BuiltList unpaidList = buildList(archivePath(), unpaid, LineLayout::Unpaid);
    QVERIFY(!unpaidList.stoppedAt);
}

void TestListBuild::unopenableArchive()
{
    TempProgramFolder folder;
    // A folder under the archive's name makes opening it as a file fail.
    QVERIFY(QDir(folder.path()).mkdir(u"Magazzino.pro"_s));
    const BuiltList list = buildList(archivePath(), unpaid, LineLayout::Unpaid);
    QVERIFY(list.lines.isEmpty());
    // Zero means stopped before the first record, a number no damaged record can have.
    QCOMPARE(list.stoppedAt, std::optional<int>(0));
    QVERIFY(list.archiveFailed);
    QVERIFY(!list.error.isEmpty());
}

void TestListBuild::recallLastMatch_data()
{
    QTest::addColumn<int>("pick");     // index into the built list
    QTest::addColumn<int>("expected"); // record number recalled
    // The sorted list holds A, A, B, from records 1, 3 and 2. Both A lines read the same, so
    // either one leads to record 3.
    QTest::newRow("duplicate recalls the later card") << 0 << 3;
    QTest::newRow("other duplicate, same card") << 1 << 3;
    QTest::newRow("single card") << 2 << 2;
}

void TestListBuild::recallLastMatch()
{
    QFETCH(int, pick);
    QFETCH(int, expected);
    TempProgramFolder folder;
    TSchedaProdotto first = stockCard(u"A"_s, u"1"_s, u"5"_s);
    TSchedaProdotto duplicate = first;
    // Not shown in the line, so both cards give the same line.
    first.setField(Field::Note, u"first"_s);
    duplicate.setField(Field::Note, u"second"_s);
    QVERIFY(writeArchiveFile(archivePath(), {first, stockCard(u"B"_s, u"1"_s, u"5"_s), duplicate}));
    const BuiltList list = buildList(archivePath(), stockAlert, LineLayout::General);
    QCOMPARE(list.lines.size(), 3);
    const Recall recall = recallCard(archivePath(), LineLayout::General, list.lines.at(pick));
    QVERIFY(!recall.archiveFailed);
    QVERIFY(recall.card);
    QCOMPARE(recall.number, expected);
    if (expected == 3)
        QCOMPARE(recall.card->field(Field::Note), u"second"_s);

    // A line of another layout finds no card.
    const Recall none = recallCard(archivePath(), LineLayout::Unpaid, list.lines.at(pick));
    QVERIFY(!none.card);
}

void TestListBuild::recallFailure()
{
    TempProgramFolder folder;
    QVERIFY(QDir(folder.path()).mkdir(u"Magazzino.pro"_s));
    const Recall recall = recallCard(archivePath(), LineLayout::General, u"Cod. A"_s);
    QVERIFY(recall.archiveFailed);
    QVERIFY(!recall.card);
}

void TestListBuild::recallAcrossSegments_data()
{
    QTest::addColumn<int>("record");   // the record whose line is selected
    QTest::addColumn<QString>("edit"); // how the selected line is changed first
    QTest::addColumn<int>("expected"); // record number recalled, 0 for none
    // Cards with the same line in many of the scan's segments: the last one in file order wins,
    // whichever thread met it.
    QTest::newRow("last of many") << 200 << QString() << 2900;
    QTest::newRow("blanks around the selected line") << 500 << u"blanks"_s << 2900;
    QTest::newRow("only in the first block") << 1 << QString() << 1;
    QTest::newRow("accented code") << 1500 << QString() << 1500;
    // Codes longer than the line's column show the same line: each is a match.
    QTest::newRow("codes cut at the column's width") << 250 << QString() << 2950;
    // The same code with another name is another line.
    QTest::newRow("same code, other name") << 100 << QString() << 2500;
    // Code N is on records 100, 400 and so on to 2800, but 2800 alone is named Altro: the last one
    // with the usual name is 2500, and the line of 2800 matches no other card.
    QTest::newRow("same code, the other name") << 2800 << QString() << 2800;
    // No record can hold this character, so no line can be it.
    QTest::newRow("character outside the records' set") << 1500 << u"alpha"_s << 0;
    QTest::newRow("part of a line") << 200 << u"cut"_s << 0;
}

void TestListBuild::recallAcrossSegments()
{
    QFETCH(int, record);
    QFETCH(QString, edit);
    QFETCH(int, expected);
    TempProgramFolder folder;
    QList<TSchedaProdotto> cards;
    for (int n = 1; n <= 3000; ++n) {
        QString code = u"X%1"_s.arg(n);
        if (n == 1)
            code = u"F"_s;
        else if (n == 1500)
            code = u"\u00C8"_s;
        else if (n % 300 == 200)
            code = u"M"_s;
        else if (n % 300 == 250)
            code = u"C"_s.repeated(22) + QString::number(n);
        else if (n % 300 == 100)
            code = u"N"_s;
        TSchedaProdotto card = cardNamed(code);
        if (n % 300 == 250)
            card.setField(Field::Nome, u"Lungo"_s);
        else if (n == 2800)
            card.setField(Field::Nome, u"Altro"_s);
        card.setField(Field::Note, QString::number(n)); // not in the line
        cards.append(card);
    }
    QVERIFY(writeArchiveFile(archivePath(), cards));
    const BuiltList all = buildList(
        archivePath(), [](const TSchedaProdotto&) { return Verdict::Listed; }, LineLayout::General);
    QCOMPARE(all.lines.size(), 3000);
    QString selected = all.lines.at(all.numbers.indexOf(record));
    if (edit == u"blanks")
        selected = u" \t"_s + selected + u"   "_s;
    else if (edit == u"alpha")
        selected.replace(QChar(0xC8), QChar(0x3B1));
    else if (edit == u"cut")
        selected = selected.left(20);
    const Recall recall = recallCard(archivePath(), LineLayout::General, selected);
    QVERIFY(!recall.archiveFailed);
    QCOMPARE(recall.number, expected);
    QCOMPARE(recall.card.has_value(), expected != 0);
    if (expected != 0)
        QCOMPARE(recall.card->field(Field::Note), QString::number(expected));
}

void TestListBuild::anySplitGivesTheSameList_data()
{
    QTest::addColumn<int>("segmentRecords");
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("damaged"); // the record the list stops at, 0 for none
    for (const int damaged : {0, 1, 6, 11}) {
        // With 11 records these give eleven segments of one, six with one record in the last, four
        // with two in the last, three on a single thread, and one segment for two threads.
        for (const auto& [segment, threads] : {std::pair{1, 3}, std::pair{2, 2}, std::pair{3, 4},
                                               std::pair{4, 1}, std::pair{11, 2}}) {
            QTest::addRow("%d per segment, %d threads, stop at %d", segment, threads, damaged)
                << segment << threads << damaged;
        }
    }
}

// However the scan cuts the archive, in segments of any size on any number of threads, the
// list is the one a scan in file order makes: the same lines in the same order, the same
// numbers and cards, and the same stop.
void TestListBuild::anySplitGivesTheSameList()
{
    QFETCH(int, segmentRecords);
    QFETCH(int, threads);
    QFETCH(int, damaged);
    TempProgramFolder folder;
    QList<TSchedaProdotto> cards;
    QList<int> expected;
    for (int n = 1; n <= 11; ++n) {
        const QString stock = n == damaged ? u"x"_s : QString::number(n % 3);
        cards.append(stockCard(u"C%1"_s.arg(n, 2, 10, QChar(u'0')), stock, u"1"_s));
        if ((damaged == 0 || n < damaged) && n % 3 != 2)
            expected.append(n);
    }
    QVERIFY(writeArchiveFile(archivePath(), cards, "\x07stray"));

    int counted = 0;
    const ScanSplitGuard split([&](int count) {
        counted = count;
        return list_scan::Split{segmentRecords, threads};
    });
    const BuiltList built = buildList(archivePath(), stockAlert, LineLayout::General);
    QCOMPARE(counted, 11);
    QCOMPARE(built.numbers, expected);
    QCOMPARE(built.stoppedAt, damaged ? std::optional<int>(damaged) : std::nullopt);
    QVERIFY(!built.archiveFailed);

    const ScannedList scanned =
        scanList(archivePath(), stockAlert, stockAlertPrecheck(), LineLayout::General, true);
    QCOMPARE(scanned.end().stoppedAt, built.stoppedAt);
    QCOMPARE(qsizetype(scanned.size()), expected.size());
    for (std::size_t k = 0; k < scanned.size(); ++k) {
        QCOMPARE(scanned.number(k), expected.at(qsizetype(k)));
        QCOMPARE(scanned.line(k), built.lines.at(qsizetype(k)));
        QCOMPARE(scanned.card(k).field(Field::Codice),
                 cards.at(expected.at(qsizetype(k)) - 1).field(Field::Codice));
    }
}

QTEST_GUILESS_MAIN(TestListBuild)
#include "test_list_build.moc"
