#pragma once

#include <QString>

// Text rules shared by the whole program.

// Removes every leading and trailing character whose code is 32 or less
// (QString::trimmed only removes Unicode white space).
QString trimText(const QString& text);

// Folds the letter a-z to A-Z; every other character (or byte), accented letters included, is
// kept: the one case folding of the program's comparisons, with no locale rule. For char and
// char16_t alike, so that the scans on raw bytes fold as the texts do.
template <typename C> constexpr C foldAZ(C c)
{
    return (c >= C('a') && c <= C('z')) ? C(c - (C('a') - C('A'))) : c;
}

// Folds the letters a-z to A-Z (foldAZ); every other character is kept.
QString upperAZ(const QString& text);

// The other way, A-Z to a-z, for the searches that compare lower-case texts; every other
// character (or byte) is kept.
template <typename C> constexpr C lowerAZChar(C c)
{
    return (c >= C('A') && c <= C('Z')) ? C(c + (C('a') - C('A'))) : c;
}
QString lowerAZ(const QString& text);
