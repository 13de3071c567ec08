#pragma once

#include <QString>
#include <cfloat>

// Entry rules of the card window's money fields (cost, price) and quantity fields (stock,
// warning threshold): what a key press may type, and how the text is normalised when the
// field is left.

// Money rule: an empty (trimmed) or unreadable text becomes "0,00"; a number is rounded to
// two decimals (roundToCents) and written with a comma and exactly two decimals
// ("12,345" -> "12,35", "2,675" -> "2,67", "007" -> "7,00").
QString moneyRule(const QString& text);
// The money rule for a number already read.
QString moneyText(double value);

// Quantity rule: an empty (trimmed) or unreadable text becomes "0"; a number is rounded to a
// whole number (half away from zero) and written as plain digits ("0012" -> "12", "-3" -> "-3").
QString quantityRule(const QString& text);
// The quantity rule for a number already read.
QString quantityText(double value);

// The key filters, for every key press other than Enter/Return (the window moves the focus on
// those before asking). True lets the key through: Backspace, Delete, Left and Right always;
// otherwise the key's text must be one digit 0-9, or a comma in a money field. Everything else
// (letters, blanks, point, signs, Home, End, Up, Down, Tab, shortcuts) is discarded.
bool moneyKeyAccepted(int qtKey, const QString& text);
bool quantityKeyAccepted(int qtKey, const QString& text);
// Whether a key press adds a character to the field: a key with text that is not one of the
// four editing keys. Only such keys are held back by a field's width.
bool insertsCharacter(int qtKey, const QString& text);

// Brings a value to two decimals: floor(value * 100 + 0.5) / 100, with value * 100 + 0.5 taken
// from the double without any loss (as 80-bit extended precision does), so the result depends
// on which side of the halfway point the double lies: 12.345 is a little above (12.35), 2.675
// and 0.015 a little below (2.67, 0.01). Negative values mirror positive ones (rounding half
// away from zero), so -5.00 stays -5.00 instead of drifting to -4.99.
double roundToCents(double value);

namespace entry_rules_detail {

// The two ways of computing roundToCents for a non-negative value: in x87 80-bit extended
// precision, where the platform has it, and with integer arithmetic everywhere. They agree on
// every double; roundToCents uses the first where available.
double roundToCentsExact(double value);
#if LDBL_MANT_DIG == 64 // long double is the x87 80-bit extended type
#define OSTRIVEL_HAVE_EXTENDED_ROUNDING 1
double roundToCentsExtended(double value);
#endif

} // namespace entry_rules_detail
