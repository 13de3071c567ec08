#pragma once

#include "import/sheet.h"

#include <QHash>
#include <QIODevice>
#include <QString>

#include <zip.h>

// The two kinds of workbook that readZipSheet (zip_sheet.h) tells apart, each read from its zip.

SheetResult readXlsx(zip_t* zip);
SheetResult readOds(zip_t* zip);

// A number as the file writes it ("12.5", "1E-3") in the program's form ("12,5", "0,001"). A
// text that is no number, or is not a finite one ("NaN", "INF"), stays as written, so the card's
// rules refuse it in a number field rather than read it as zero.
QString numberCell(const QString& value);

// A number cell of an .ods as the sheet shows it: `shown` (its displayed text) when it differs
// from numberCell(value) only by leading zeros ("00077" for 77, a format of fixed digits), else
// numberCell(value), so that money, dates and decimals keep the number's own form.
QString shownNumberCell(const QString& value, const QString& shown);
// A number cell of an .xlsx whose format pads integers to `digits` zeros ("00000"): an integer
// so padded ("77" -> "00077", "-77" -> "-00077"), anything else as numberCell gives it.
QString paddedNumberCell(const QString& value, int digits);

// The cell styles of an .xlsx (its xl/styles.xml) whose number format is zeros only, "00000":
// each style's index (a cell's s) and the format's digits. Every other format is left out: its
// cells keep the number as the file stores it.
QHash<qint64, int> paddedStyles(QIODevice* part);
