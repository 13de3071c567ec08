/*
 * Checks that now() and today() follow a FixedClock while one exists and the system clock again
 * once it is destroyed. The tests hold the clock in a scope or a std::optional, since its lifetime
 * alone decides which time is read.
 */
#include "common/clock.h"
#include "common_seam_guards.h"

#include <QtTest>

#include <optional>

class TestClock : public QObject
{
    Q_OBJECT
private slots:
    void fixedMoment_data();
    void fixedMoment();
    void fixedDayIsAtNoon();
    void runsWithTheSystemWhenFreed();
};

void TestClock::fixedMoment_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::newRow("morning") << QDateTime(QDate(2026, 3, 5), QTime(9, 5, 7));
    QTest::newRow("last second of a year") << QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59));
    QTest::newRow("midnight") << QDateTime(QDate(2024, 2, 29), QTime(0, 0, 0));
}

void TestClock::fixedMoment()
{
    QFETCH(QDateTime, moment);
    const FixedClock clock(moment);
    QCOMPARE(now(), moment);
    // Today is the day of the same clock, never a second reading of the system date.
    QCOMPARE(today(), moment.date());
}

void TestClock::fixedDayIsAtNoon()
{
    std::optional<FixedClock> clock(QDateTime(QDate(2026, 3, 5), QTime(9, 5, 7)));
    // emplace() destroys the first clock before it builds the second, so nothing of 9:05:07 may
    // remain: a clock given only a day reads 12:00.
    clock.emplace(QDate(2025, 6, 10));
    QCOMPARE(today(), QDate(2025, 6, 10));
    QCOMPARE(now(), QDateTime(QDate(2025, 6, 10), QTime(12, 0)));
}

void TestClock::runsWithTheSystemWhenFreed()
{
    const QDateTime fixed(QDate(2001, 1, 1), QTime(8, 0));
    for (const bool dayOnly : {false, true}) {
        {
            std::optional<FixedClock> clock;
            if (dayOnly)
                clock.emplace(fixed.date());
            else
                clock.emplace(fixed);
            QCOMPARE(now().date(), fixed.date());
        }
        // System time moves on between calls, so now() is checked to lie between two readings, not
        // to equal one.
        const QDateTime before = QDateTime::currentDateTime();
        const QDateTime read = now();
        const QDateTime after = QDateTime::currentDateTime();
        QVERIFY(before <= read && read <= after);
        QVERIFY(read != fixed);
    }
}

QTEST_GUILESS_MAIN(TestClock)
#include "test_clock.moc"
