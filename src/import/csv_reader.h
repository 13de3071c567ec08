#pragma once

#include "import/sheet.h"

#include <QByteArrayView>
#include <QChar>
#include <QString>

// Comma-separated text as spreadsheet programs save it.

enum class TextEncoding {
    Utf8,
    Utf8WithBom,
    Utf16LEWithBom,
    Utf16BEWithBom,
    Utf16LE,
    Utf16BE,
    Utf32LEWithBom,
    Utf32BEWithBom,
    Utf32LE,
    Utf32BE,
    Windows1252,
};

// UTF-8 when the bytes start with its byte order mark; UTF-32 when they start with one of its
// byte order marks, or, without one, when they are a multiple of 4 long and their first 4 KB are
// characters of four bytes each, all below U+110000 and at least a quarter of them below
// U+0100; UTF-16 when they start with one of its
// byte order marks, or, without one, when they are of even length and in their first 4 KB a zero
// byte stands on the same side of at least a quarter of the characters and on the other side of
// none (Latin text in UTF-16; text in UTF-8 or Windows-1252 has no zero bytes); UTF-8 when they
// are valid UTF-8
// throughout (plain ASCII included); otherwise Windows-1252, what spreadsheet programs write on
// Windows.
TextEncoding detectEncoding(QByteArrayView bytes);
// The text of the bytes in the detected encoding, without the byte order mark.
QString decodeText(QByteArrayView bytes);

// The separator of the text: ';', ',' or tab, whichever splits the most of the first lines
// (quoted fields respected) into one number of columns, more than one (lines of one field, such as
// a title above the header, do not count); more columns break a tie, and ';' is taken on a full
// tie or when no separator splits a line, as Italian spreadsheet programs write it.
QChar detectSeparator(QStringView text);

// Splits text into rows and fields, one row a record. A field in double quotes may hold the
// separator, line breaks and doubled quotes; line breaks are "\r\n", "\n" or "\r". A row is as
// long as its last non-empty field: empty fields after it are dropped, and a record with no text
// in any field (a blank line, or only separators and empty quotes) is an empty row, kept in its
// place up to the last row with text. A text beyond the limits of sheet_limits.h is refused
// with the limit's message.
SheetResult parseCsv(QStringView text, QChar separator);

// Whether decoded text can be a CSV: it holds no NUL character. No text has one, while any binary
// file read as text does (the zero bytes of a UTF-16 or UTF-32 text are gone once decoded).
bool plausibleText(QStringView text);

// decodeText, detectSeparator and parseCsv in one.
SheetResult readCsv(QByteArrayView bytes);
