#pragma once

#include "import/sheet.h"

#include <QByteArray>

// The first sheet of an Office Open XML workbook (.xlsx) or an OpenDocument spreadsheet (.ods),
// read from the zip with Qt's XML reader. Cell values as the file stores them: texts (shared or
// inline), numbers in the program's form (comma, no exponent), booleans as "1"/"0", dates of an
// .ods as dd/mm/yyyy; an .xlsx date stays its serial day number, which the date rule reads. A
// number whose format pads it with leading zeros ("00000") comes as the sheet shows it, "00077".

// Whether the bytes are a zip archive (either kind of workbook, or another zip).
bool isZip(const QByteArray& bytes);

// Reads a workbook of either kind; another zip is refused as no spreadsheet. Its parts are inflated
// as they are read, and a workbook beyond the limits of sheet_limits.h is refused with the limit's
// message.
SheetResult readZipSheet(const QByteArray& bytes);
