#pragma once

#include <QChar>
#include <QString>

// The retail codes whose last digit is a check digit (GS1's modulo-10 rule): a code of 8, 12,
// 13 or 14 digits has the shape of an EAN-8 (or, when it starts with 0 or 1, a UPC-E), a UPC-A,
// an EAN-13 or a GTIN-14. Codes of any other shape are the shop's own and are not checked.
enum class CodeShape { None, Ean8, UpcA, Ean13, Gtin14 };

struct CodeCheck
{
    CodeShape shape = CodeShape::None;
    bool valid = true; // always true for CodeShape::None
    QString expected;  // the check digit the code should end with, when it does not: one
                       // digit, or "0 o 4" for an 8-digit code that may be a UPC-E
    QString shapeName; // "EAN-13", "EAN-8 o UPC-E"...; empty for CodeShape::None
};

// The code's shape and whether its check digit is right. The code is trimmed first. An 8-digit
// code is right when it is a right EAN-8 or a right UPC-E.
CodeCheck checkCode(const QString& code);

// The check digit of the digits given (the code without its last digit).
QChar gs1CheckDigit(const QString& digits);

// The Italian warning for a code whose check digit is wrong, or an empty text.
QString checkDigitProblem(const QString& code);
