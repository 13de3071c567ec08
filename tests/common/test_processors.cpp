#include "common/processors.h"

#include <QtTest>

#include <sched.h>

class TestProcessors : public QObject
{
    Q_OBJECT
private slots:
    void followsTheAffinityMask();
};

// Pinned to one processor (as taskset does), the program counts one, whatever the machine has;
// with its mask as it was, it counts the processors of that mask.
void TestProcessors::followsTheAffinityMask()
{
    cpu_set_t original;
    CPU_ZERO(&original);
    QCOMPARE(::sched_getaffinity(0, sizeof original, &original), 0);
    QCOMPARE(usableProcessors(), CPU_COUNT(&original));
    int first = 0;
    while (!CPU_ISSET(first, &original))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    QCOMPARE(::sched_setaffinity(0, sizeof one, &one), 0);
    const int pinned = usableProcessors();
    QCOMPARE(::sched_setaffinity(0, sizeof original, &original), 0);
    QCOMPARE(pinned, 1);
}

QTEST_GUILESS_MAIN(TestProcessors)

#include "test_processors.moc"
