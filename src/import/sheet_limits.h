#pragma once

#include <QString>
#include <QtGlobal>

// The most the import reads from one file. A file beyond a limit is refused with a message that
// names it, before its cells can take the memory or the time of the machine; a shop's sheet stays
// far below each one. Read and planned for the preview, a sheet at these limits took at most
// 1.3 GB of memory (a 250 MB CSV of the longest cells) and a few seconds.
namespace sheet_limits {

// The file itself. A CSV or HTML file is held whole with its text (two bytes a character) and its
// cells, about five times its size; 100,000 products of 20 fields are some 40 MB.
inline constexpr qint64 kFileBytes = 256ll * 1024 * 1024;

// The cells a sheet holds, each row counted up to its last non-empty cell (empty cells before it
// are held too). 100,000 products of 20 fields are 2,000,000; a million rows of four columns fit.
// A sheet at the cap, of 18 short fields a row, took 560 MB read and planned for the preview.
inline constexpr qint64 kCells = 5'000'000;
// The rows and columns of a sheet in Excel and LibreOffice (column XFD). Empty rows and cells
// beyond them cost nothing and are ignored, as spreadsheet programs write them to fill a sheet.
inline constexpr qint64 kRows = 1'048'576;
inline constexpr qint64 kColumns = 16'384;
// The characters of one cell, as in Excel; a card's longest field holds a few hundred.
inline constexpr qint64 kCellCharacters = 32'767;

// The XML of an .xlsx or .ods read for one import, all its parts together, once decompressed.
// It bounds the time of a reading: Qt's XML reader takes dense markup at about 16 MB a second
// on this kind of machine, so 80 MB take some 5 seconds. An .ods of 35,000 products of 18
// fields takes about 80 MB, an .xlsx of the same less than half.
inline constexpr qint64 kXmlBytes = 80ll * 1024 * 1024;
// The shared texts of an .xlsx, once decompressed: each one is held in memory for the whole
// reading. 200,000 different texts of 50 characters take some 14 MB.
inline constexpr qint64 kSharedStringsBytes = 32ll * 1024 * 1024;
// The shape of that XML: spreadsheet writers nest elements about ten deep and give an element at
// most about forty attributes (the namespaces of an .ods). The XML reader compares every
// attribute of an element with every other one, so many attributes cost time as their square.
inline constexpr int kXmlDepth = 256;
inline constexpr int kXmlAttributes = 100;
// The namespaces declared by the elements open at one time: an .ods declares about forty. The
// reader looks each prefix up among them, so many cost time on every element.
inline constexpr int kXmlNamespaces = 128;

} // namespace sheet_limits

// The messages of a file refused for a limit (Italian, for the user): each says which limit and
// how large it is.
namespace sheet_refusals {

QString fileTooLarge();
QString tooManyCells();
QString rowBeyondLimit();
QString columnBeyondLimit();
QString cellTooLong();
QString xmlTooLarge();
QString sharedStringsTooLarge();
QString xmlTooDeep();
QString xmlTooManyAttributes();
QString xmlTooManyNamespaces();
QString xmlDeclaration();
QString xmlWideEncoding();

// The messages of a file that is no spreadsheet the import reads (a picture, a document, another
// zip, any binary file), naming the formats it reads; and of an Excel 97-2003 workbook, which
// also says how to make it one.
QString notSpreadsheet();
QString oldExcel();

} // namespace sheet_refusals
