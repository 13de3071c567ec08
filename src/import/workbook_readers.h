#pragma once

#include "import/sheet.h"

#include <QString>

#include <zip.h>

// The two kinds of workbook that readZipSheet (zip_sheet.h) tells apart, each read from its zip.

SheetResult readXlsx(zip_t* zip);
SheetResult readOds(zip_t* zip);

// A number as the file writes it ("12.5", "1E-3") in the program's form ("12,5", "0,001"). A
// text that is no number, or is not a finite one ("NaN", "INF"), stays as written, so the card's
// rules refuse it in a number field rather than read it as zero.
QString numberCell(const QString& value);
