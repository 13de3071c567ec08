#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <type_traits>

// The program's fixed date and number formats. They never come from a locale (neither the
// system's nor Qt's default one): dates are day/month/year and decimals use a comma, always.

// "dd/mm/yyyy": two-digit day, two-digit month, four-digit year (5 March 2026 -> "05/03/2026",
// the year 999 -> "0999"). An invalid date, or a year outside 1..9999, gives an empty text.
QString dateText(QDate date);

// The date a text of exactly "dd/mm/yyyy" (ASCII digits, slashes, nothing around them) names,
// or nothing: for a text's characters and a record's raw bytes alike (`text` any indexable
// sequence of QChar or char with size()), so that a quick look on bytes reads dates as
// readDate does.
template <typename Text> std::optional<QDate> dayMonthYearDate(const Text& text)
{
    const auto code = [&text](qsizetype i) -> int {
        if constexpr (std::is_same_v<std::decay_t<decltype(text[0])>, QChar>)
            return text[i].unicode();
        else
            return static_cast<unsigned char>(text[i]);
    };
    if (qsizetype(text.size()) != 10 || code(2) != '/' || code(5) != '/')
        return std::nullopt;
    int digits[10] = {};
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9}) {
        if (code(i) < '0' || code(i) > '9')
            return std::nullopt;
        digits[i] = code(i) - '0';
    }
    // QDate has no year 0, so "00/00/0000"-like texts fail here as well.
    const QDate date(digits[6] * 1000 + digits[7] * 100 + digits[8] * 10 + digits[9],
                     digits[3] * 10 + digits[4], digits[0] * 10 + digits[1]);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// Reads exactly the form dateText writes: 2 + 2 + 4 ASCII digits separated by "/", naming a
// real calendar date. Leading and trailing characters of code 32 or less are ignored first;
// anything else (other separators, short years, blanks inside, 31/02) gives no date.
std::optional<QDate> readDate(const QString& text);

// Reads a decimal number written with a comma: an optional sign, ASCII digits with at most one
// comma anywhere among them (at least one digit), and an optional exponent (E or e, an optional
// sign, digits). Leading and trailing characters of code 32 or less are ignored; nothing else
// is allowed (no thousands separators, no point, no blanks inside). A value too large for a
// double gives no number; one too small to represent becomes zero.
std::optional<double> readNumber(const QString& text);

// The general number form: at most 15 significant digits, a comma before the decimals, no
// thousands separator, no trailing zeros after the comma and no comma for a whole number
// (12.5 -> "12,5", 12.0 -> "12", -3 -> "-3"). It never uses an exponent: very large and very
// small values are written out in plain digits (1e15 -> "1000000000000000"), so readNumber
// reads back whatever it writes, except for the few doubles so near the largest one that their
// 15-digit form lies beyond the double range. Zero of either sign is "0"; infinities and NaN,
// which no field can hold, are written as "0" too.
QString numberText(double value);
