#include "stock/money_cents.h"

#include <QtTest>

#include <limits>

using namespace Qt::StringLiterals;

// Money in whole cents: read through the money rule, written in its form, multiplied, added and
// marked down exactly, saturating instead of wrapping.

namespace {
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();
} // namespace

class TestMoneyCents : public QObject
{
    Q_OBJECT
private slots:
    void centsOf_data();
    void centsOf();
    void centsText_data();
    void centsText();
    void markedDown_data();
    void markedDown();
    void sumsSaturate();
};

void TestMoneyCents::centsOf_data()
{
    QTest::addColumn<QString>("money");
    QTest::addColumn<qint64>("cents");
    QTest::newRow("as stored") << u"1,20"_s << qint64(120);
    QTest::newRow("zero") << u"0,00"_s << qint64(0);
    QTest::newRow("empty") << u""_s << qint64(0);
    QTest::newRow("unreadable") << u"dieci"_s << qint64(0);
    QTest::newRow("a point is no decimal separator") << u"1.20"_s << qint64(0);
    QTest::newRow("whole, blanks around") << u" 7 "_s << qint64(700);
    QTest::newRow("one decimal") << u"2,5"_s << qint64(250);
    QTest::newRow("rounded as the money rule rounds") << u"2,675"_s << qint64(267);
    QTest::newRow("rounded up") << u"12,345"_s << qint64(1235);
    QTest::newRow("negative") << u"-3,05"_s << qint64(-305);
    QTest::newRow("the widest field") << u"999999999,99"_s << qint64(99999999999);
    QTest::newRow("beyond the range saturates") << u"1E30"_s << kMax;
    QTest::newRow("beyond the range below saturates") << u"-1E30"_s << kMin;
}

void TestMoneyCents::centsOf()
{
    QFETCH(QString, money);
    QFETCH(qint64, cents);
    QCOMPARE(::centsOf(money), cents);
}

void TestMoneyCents::centsText_data()
{
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << u"0,00"_s;
    QTest::newRow("cents only") << qint64(5) << u"0,05"_s;
    QTest::newRow("no thousands separator") << qint64(123450) << u"1234,50"_s;
    QTest::newRow("negative cents") << qint64(-5) << u"-0,05"_s;
    QTest::newRow("negative") << qint64(-123456) << u"-1234,56"_s;
    QTest::newRow("the largest") << kMax << u"92233720368547758,07"_s;
    QTest::newRow("the smallest") << kMin << u"-92233720368547758,08"_s;
}

void TestMoneyCents::centsText()
{
    QFETCH(qint64, cents);
    QFETCH(QString, text);
    QCOMPARE(::centsText(cents), text);
}

void TestMoneyCents::markedDown_data()
{
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<int>("percent");
    QTest::addColumn<qint64>("result");
    QTest::newRow("1,80 less 20%") << qint64(180) << 20 << qint64(144);
    QTest::newRow("1,99 less 60%: 79,6 cents up") << qint64(199) << 60 << qint64(80);
    QTest::newRow("0,99 less 40%: 59,4 cents down") << qint64(99) << 40 << qint64(59);
    QTest::newRow("0,25 less 50%: half a cent up") << qint64(25) << 50 << qint64(13);
    QTest::newRow("a negative price mirrors") << qint64(-25) << 50 << qint64(-13);
    QTest::newRow("nothing off") << qint64(180) << 0 << qint64(180);
    QTest::newRow("all off") << qint64(180) << 100 << qint64(0);
    QTest::newRow("beyond 100 is all off") << qint64(180) << 150 << qint64(0);
    QTest::newRow("a saturated price stays large") << kMax << 10 << kMax / 100;
}

void TestMoneyCents::markedDown()
{
    QFETCH(qint64, cents);
    QFETCH(int, percent);
    QFETCH(qint64, result);
    QCOMPARE(::markedDown(cents, percent), result);
}

void TestMoneyCents::sumsSaturate()
{
    QCOMPARE(timesCents(120, 3), qint64(360));
    QCOMPARE(timesCents(-120, 3), qint64(-360));
    QCOMPARE(timesCents(kMax / 2, 3), kMax);
    QCOMPARE(timesCents(kMax / 2, -3), kMin);
    QCOMPARE(timesCents(-(kMax / 2), -3), kMax);
    QCOMPARE(addCents(kMax - 1, 5), kMax);
    QCOMPARE(addCents(kMin + 1, -5), kMin);
    QCOMPARE(addCents(-5, 3), qint64(-2));
}

QTEST_GUILESS_MAIN(TestMoneyCents)
#include "test_money_cents.moc"
