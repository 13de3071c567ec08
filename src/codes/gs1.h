#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// GS1 element strings, as a scanner types them or a decoder hands them over: the application
// identifiers (01) GTIN, (17) expiry date and (10) batch are read; the others are passed over.
// Accepted forms: a symbology identifier ("]d2", "]C1", "]Q3", "]e0", "]J1") or none, then the
// elements with the group separator (GS, 0x1D) after each variable-length one; or the
// human-readable form with the identifiers in brackets, "(01)08001234567897(17)270205(10)A1".
// Without an identifier or brackets, a text is read as GS1 only when it starts with (01) and a
// GTIN whose check digit is right, so a shop's own long numbers stay plain codes.
struct Gs1Data
{
    QString gtin;                // the 14 digits of (01); empty when absent
    std::optional<QDate> expiry; // (17); day 00 is the month's last day
    QString batch;               // (10)
    QString problem;             // Italian; set when the string could not be read as a whole
};

// Reads `text` as a GS1 element string: nothing when it is not one. `today` picks the century
// of two-digit years, as GS1 says (up to 49 years back and 50 ahead). With `isGs1` (a decoder
// said so) the text is read as one even without a mark.
std::optional<Gs1Data> readGs1(const QString& text, QDate today, bool isGs1 = false);

// What a scan gives the goods windows: the product's code and, from a GS1 string, the lot's
// expiry and batch.
struct ScannedCode
{
    QString code;          // trimmed; for GS1 the GTIN (see codeForms)
    QStringList codeForms; // the forms a card may hold it in, most likely first
    std::optional<QDate> expiry;
    QString batch;
    QString problem; // Italian: a wrong check digit or an unreadable GS1 string
};

// A scan or a typed code, read: a GS1 string gives its GTIN, expiry and batch; any other text
// is the code as typed (trimmed), checked for its check digit. The GTIN's forms are the 13
// digits of an EAN-13 (a GTIN-14 starting with 0), the 14 digits, the UPC-A's 12 and the EAN-8's
// 8, as far as its leading zeros allow.
ScannedCode readScan(const QString& text, QDate today, bool isGs1 = false);
