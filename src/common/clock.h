#pragma once

#include <QDate>
#include <optional>

// The one source of "today" for the program; tests fix it with setToday.
QDate today();
void setToday(std::optional<QDate> date);
