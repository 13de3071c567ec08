#pragma once

// Money as exact whole cents, for the sums of the goods' reports: read from a card's money
// text through the card's money rule, multiplied and added without floating point, and written
// back in the program's money form. The sums saturate at the qint64 range instead of wrapping.

#include <QString>
#include <QtGlobal>

// The cents of a money text as the money rule reads it ("1,20" -> 120, "" or unreadable -> 0,
// "2,675" -> 267); a value beyond the qint64 range saturates.
qint64 centsOf(const QString& money);

// "1234,50", "-0,05", "0,00": a comma and two decimals, no thousands separator (the money
// rule's own form, which the card window and the import read back).
QString centsText(qint64 cents);

// cents * quantity and a + b, saturating at the qint64 range.
qint64 timesCents(qint64 cents, qint64 quantity);
qint64 addCents(qint64 a, qint64 b);

// The price less `percent` (0..100), rounded to the cent, half away from zero: 1,80 less 20%
// is 1,44; 1,99 less 60% is 0,80 (79,6 cents).
qint64 markedDown(qint64 cents, int percent);
