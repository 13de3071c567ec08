#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

// The barcode a label prints for a product's code, drawn by zint as rectangles so that a printer
// gets sharp bars at any resolution.
enum class Symbology { Ean13, Ean8, Code128, QrCode };

// EAN-13 for a valid EAN-13, EAN-8 for 8 digits that are a valid EAN-8, Code 128 for any other
// code (the shop's own codes, a wrong check digit, a UPC-E). The code is trimmed first.
Symbology labelSymbology(const QString& code);

// The symbology's name as the user reads it ("EAN-13", "Code 128", "codice QR").
QString symbologyName(Symbology symbology);

// A symbol as bars (for QR Code: dark squares and runs of them), in modules (the narrowest bar's
// width), from the top left corner of the symbol with its quiet zones: `size` includes them
// (EAN-13: 11 modules left, 7 right, 113 × 55 in all, the guard bars 5 longer than the others;
// EAN-8: 7 and 7; Code 128: 10 and 10, 50 high; QR Code: 4 all round). No human-readable text:
// `digits` is what to print under the bars. With a `problem` (Italian) there are no bars.
struct BarcodeDrawing
{
    QList<QRectF> bars;
    QSizeF size;
    QString digits;
    QString problem;
};

// Draws `data` (EAN: the 13 or 8 digits with their check digit; Code 128: characters of
// ISO-8859-1; QR Code: any text, as UTF-8).
BarcodeDrawing drawBarcode(Symbology symbology, const QString& data);
