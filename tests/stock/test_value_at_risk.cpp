#include "archive_cards.h"
#include "list_seam_guards.h"
#include "lot_cards.h"
#include "stock/money_cents.h"
#include "stock/value_at_risk.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// The value at cost by the week its lots expire, and that already expired, today 10/06/2026.

namespace {

const QDate kToday(2026, 6, 10);

// "cost/lots/pieces" of a bucket.
QString describe(const RiskBucket& b)
{
    return u"%1/%2/%3"_s.arg(centsText(b.cost)).arg(b.lots).arg(b.pieces);
}

} // namespace

class TestValueAtRisk : public QObject
{
    Q_OBJECT
private slots:
    void weeksFromToday();
    void whereALotCounts_data();
    void whereALotCounts();
    void theShelf_data();
    void theShelf();
    void unreadableArchive();
};

void TestValueAtRisk::weeksFromToday()
{
    const ValueAtRisk risk = emptyValueAtRisk(kToday);
    QCOMPARE(risk.weeks.size(), kRiskWeeks);
    QCOMPARE(risk.weeks.first().first, kToday);
    QCOMPARE(risk.weeks.first().last, QDate(2026, 6, 16));
    QCOMPARE(risk.weeks.at(1).first, QDate(2026, 6, 17));
    QCOMPARE(risk.weeks.last().last, QDate(2026, 9, 1)); // today + 83
}

void TestValueAtRisk::whereALotCounts_data()
{
    QTest::addColumn<QString>("expiry");
    QTest::addColumn<QString>("stock");
    QTest::addColumn<int>("bucket"); // -1 expired, 1..12 the week, 0 nowhere
    QTest::newRow("a year ago") << u"10/06/2025"_s << u"3"_s << -1;
    QTest::newRow("yesterday") << u"09/06/2026"_s << u"3"_s << -1;
    QTest::newRow("today") << u"10/06/2026"_s << u"3"_s << 1;
    QTest::newRow("today + 6") << u"16/06/2026"_s << u"3"_s << 1;
    QTest::newRow("today + 7") << u"17/06/2026"_s << u"3"_s << 2;
    QTest::newRow("today + 83, the last day") << u"01/09/2026"_s << u"3"_s << 12;
    QTest::newRow("today + 84, beyond") << u"02/09/2026"_s << u"3"_s << 0;
    QTest::newRow("no stock") << u"10/06/2026"_s << u"0"_s << 0;
    QTest::newRow("stock below zero") << u"09/06/2026"_s << u"-3"_s << 0;
    QTest::newRow("no expiry") << u""_s << u"3"_s << 0;
    QTest::newRow("an unreadable expiry") << u"1/6/2026"_s << u"3"_s << 0;
}

void TestValueAtRisk::whereALotCounts()
{
    QFETCH(QString, expiry);
    QFETCH(QString, stock);
    QFETCH(int, bucket);
    ValueAtRisk risk = emptyValueAtRisk(kToday);
    addToValueAtRisk(risk, lotCard(u"X"_s, u"X"_s, u"Forno"_s, expiry, stock, u"1,25"_s, u"2,00"_s),
                     kToday);
    QStringList expected(kRiskWeeks + 1, u"0,00/0/0"_s);
    if (bucket != 0)
        expected[bucket < 0 ? 0 : bucket] = u"3,75/1/3"_s;
    QStringList found{describe(risk.expired)};
    for (const RiskBucket& week : std::as_const(risk.weeks))
        found << describe(week);
    QCOMPARE(found, expected);
}

void TestValueAtRisk::theShelf_data()
{
    QTest::addColumn<int>("threads");
    QTest::newRow("one thread") << 1;
    QTest::newRow("segments on three threads") << 3;
}

void TestValueAtRisk::theShelf()
{
    QFETCH(int, threads);
    QTemporaryDir dir;
    const QString path = dir.filePath(kArchiveFileName);
    QVERIFY(writeArchiveFile(path, lotShelf()));
    const ScanSplitGuard split([threads](int) { return list_scan::Split{2, threads}; });
    const ValueAtRisk risk = valueAtRisk(kToday, path);
    QVERIFY(!risk.end.stoppedAt);
    QCOMPARE(describe(risk.expired), u"8,00/1/4"_s);
    QStringList weeks;
    for (const RiskBucket& week : risk.weeks)
        weeks << describe(week);
    QStringList expected(kRiskWeeks, u"0,00/0/0"_s);
    expected[0] = u"18,45/7/29"_s; // records 1, 2, 7, 8, 9, 12, 13
    expected[1] = u"7,20/2/6"_s;   // records 3 and 4
    expected[2] = u"6,00/1/2"_s;   // record 14
    QCOMPARE(weeks, expected);
}

void TestValueAtRisk::unreadableArchive()
{
    // A folder in the archive's place fails for root too.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(kArchiveFileName));
    const ValueAtRisk risk = valueAtRisk(kToday, dir.filePath(kArchiveFileName));
    QVERIFY(risk.end.archiveFailed);
    QCOMPARE(risk.weeks.size(), kRiskWeeks);
    QCOMPARE(risk.weeks.first().cost, qint64(0));
}

QTEST_GUILESS_MAIN(TestValueAtRisk)
#include "test_value_at_risk.moc"
