#pragma once

#include "import/sheet.h"

#include <QByteArrayView>

// The program's own spreadsheet export (Magazzino.xls: an HTML table in Windows-1252, see
// output/spreadsheet.h), and HTML tables in general: the rows of the first table, each <td> or
// <th> a cell, with its character references decoded and its markup dropped.

// Whether the bytes look like an HTML document (they start, after blanks, with "<").
bool isHtml(QByteArrayView bytes);

// The first table's rows, each as long as its last non-empty cell; a row left open ends at the
// next row or at the end of the table. The text is read as UTF-8 when the document says so,
// else as Windows-1252, as the export writes it. A table beyond the limits of sheet_limits.h is
// refused with the limit's message.
SheetResult readHtmlTable(QByteArrayView bytes);
