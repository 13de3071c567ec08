#pragma once

#include <QDate>
#include <QDateTime>
#include <optional>

// The one clock of the program: "now" and "today" are read here and nowhere else. Tests fix
// the clock with setNow, or with setToday when only the day matters; std::nullopt lets it run
// with the system's local time again.
QDateTime now();
QDate today();
void setNow(std::optional<QDateTime> moment);
// Fixes the clock at noon of `date`.
void setToday(std::optional<QDate> date);
