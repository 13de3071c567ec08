#pragma once

#include "archive/record.h"

#include <QDate>
#include <QString>

#include <optional>

// A sheet's cell text as the card would store it, through the rules of typing it into the card
// window: trimming, the money and quantity rules, the field widths, Windows-1252, the date form.

// A cell's value as stored, or why the card cannot hold it (Italian, for the user).
struct CellValue
{
    QString text;
    QString error; // empty when the value can be stored
};

// The date a cell names: dd/mm/yyyy, d/m/yy (years 2000-2099), d-m-yyyy or d.m.yyyy,
// yyyy-mm-dd (a time after it ignored), or a spreadsheet's serial day number (1 = 1 January
// 1900, as spreadsheet programs count, 45658 = 1 January 2025). Nothing for anything else or a
// day that does not exist.
std::optional<QDate> sheetDate(const QString& text);

// The number a cell holds, in the form readNumber reads: blanks, a euro sign and thousands
// separators removed; a point is the decimal separator when there is no comma after it
// ("12.50" -> "12,50", "1.234,5" -> "1234,5", "1,234.5" -> "1234,5").
QString sheetNumberText(const QString& text);

// The value of a cell for the field. Line breaks and tabs inside a cell become blanks, as a
// single-line field holds them.
CellValue importValue(Field field, const QString& cell);

// The value of a field the sheet has no column for, on a new card: what a new card in the
// window holds ("0,00" in the money fields, zeros in the quantities, not paid), or a missing
// required field. A blank cell of a column the sheet has is another thing: a blank cost or
// price is a missing required field (importValue).
CellValue missingValue(Field field);
