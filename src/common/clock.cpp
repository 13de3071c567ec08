/*
 * Gives the current time from a replaceable function, empty by default; today() goes through
 * now(), so one replacement moves both.
 */
#include "common/clock.h"

#include "common/common_seams.h"

namespace {
std::function<QDateTime()>& testClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}
} // namespace

QDateTime now()
{
    return testClock() ? testClock()() : QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

void setClockForTesting(std::function<QDateTime()> now)
{
    testClock() = std::move(now);
}
