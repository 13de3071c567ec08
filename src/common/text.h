#pragma once

#include <QString>

// Text rules shared by the whole program.

// Removes every leading and trailing character whose code is 32 or less
// (QString::trimmed only removes Unicode white space).
QString trimText(const QString& text);

// Folds the letters a-z to A-Z; every other character, accented letters included, is kept.
QString upperAZ(const QString& text);
