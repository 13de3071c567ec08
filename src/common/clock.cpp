#include "common/clock.h"

namespace {
std::optional<QDateTime>& fixedNow()
{
    static std::optional<QDateTime> moment;
    return moment;
}
} // namespace

QDateTime now()
{
    return fixedNow().value_or(QDateTime::currentDateTime());
}

QDate today()
{
    return now().date();
}

void setNow(std::optional<QDateTime> moment)
{
    fixedNow() = std::move(moment);
}

void setToday(std::optional<QDate> date)
{
    if (date)
        setNow(QDateTime(*date, QTime(12, 0)));
    else
        setNow(std::nullopt);
}
