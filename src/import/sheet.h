#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

// A sheet read from a file: its rows of cell texts, top to bottom, every row from the sheet's
// first one to its last non-empty one, so that row i is the row the spreadsheet numbers i + 1
// (in a CSV, record i + 1). A blank row, above the header (or a title) or among the data, is an
// empty list; blank rows after the last non-empty one are left out. Rows may have different
// lengths, each ending at its last non-empty cell; a missing cell is an empty text.
using Sheet = QList<QStringList>;

// What reading a file gave: the sheet, or the reason it could not be read (Italian, for the
// user).
struct SheetResult
{
    Sheet rows;
    QString error; // empty when the file was read
};

// Reads the first sheet of a spreadsheet file: CSV, .xlsx, .ods or the program's own export
// (Magazzino.xls). The format is told by the content, not by the name; a file that is none of
// them (a picture, a PDF, another zip, an Excel 97-2003 workbook, bytes that are no text) is
// refused as no spreadsheet. A file beyond the limits of sheet_limits.h is refused with the
// limit's message.
SheetResult readSheetFile(const QString& path);
SheetResult readSheetBytes(const QByteArray& bytes);

// Whether the bytes begin as a file refused for its kind: a JPEG, PNG or GIF picture, a PDF, an
// Excel 97-2003 workbook.
bool isForeignFile(QByteArrayView bytes);
