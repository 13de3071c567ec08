#pragma once

#include <QList>
#include <QPointF>
#include <QString>

#include <array>

// Reads the barcodes in a picture (zxing-cpp): EAN-13, EAN-8, UPC-A, UPC-E, Code 128, QR Code
// and Data Matrix, in any direction. The picture is given as 8-bit grey levels so that this
// stays free of the GUI library; a window or the report tool converts its image first.
struct DecodedCode
{
    QString text;      // as the symbol holds it; GS1 content with its GS (0x1D) separators
    QString format;    // "EAN-13", "EAN-8", "UPC-A", "UPC-E", "Code 128", "QR Code", "Data Matrix"
    bool gs1 = false;  // the symbol says its content is a GS1 element string
    QString symbology; // the symbology identifier, "]E0", "]d2"...
    std::array<QPointF, 4> corners{}; // in the picture's pixels, clockwise from the top left
};

struct GreyPicture
{
    const unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerLine = 0;
};

// Every code found (up to a hundred), in the order the decoder met them, copies of one code at
// different places each; none for an empty picture. `thorough` tries harder and reads every
// code: for a photo file; without it, for a camera's many frames, each is read quickly and only
// its first code is given.
QList<DecodedCode> readCodes(const GreyPicture& picture, bool thorough = true);

// The code's text for a person to read on one line: each control character (the GS separators
// of GS1 content, a line break) is shown by its ASCII name in angle brackets, "<GS>", "<LF>".
QString readableCodeText(const QString& text);
