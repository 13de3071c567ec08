#include "common/clock.h"

namespace {
std::optional<QDate>& fixedToday()
{
    static std::optional<QDate> date;
    return date;
}
} // namespace

QDate today()
{
    return fixedToday().value_or(QDate::currentDate());
}

void setToday(std::optional<QDate> date)
{
    fixedToday() = date;
}
