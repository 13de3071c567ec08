#pragma once

#include <QDate>
#include <QDateTime>

// The one clock of the program: "now" and "today" are read here and nowhere else. Tests fix
// the clock through setClockForTesting (common/common_seams.h).
QDateTime now();
QDate today();
