#pragma once

// Barcode pictures made in the tests with zint's raster writer, and the ways a camera or a
// phone spoils them (turned, blurred, small, on a busy background), for the decoding tests.

#include "codes/code_reader.h"

#include <zint.h>

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTransform>

#include <memory>

// The symbol of `data` in zint's `symbology` (BARCODE_EANX, BARCODE_CODE128, BARCODE_QRCODE,
// BARCODE_DATAMATRIX...), `scale` pixels per module, with its quiet zones, black on white. With
// `gs1`, the data is in zint's GS1 form: "[01]08001234567897[17]270200[10]A1". A null image when
// zint refuses the data.
inline QImage codeImage(int symbology, const QByteArray& data, int scale = 3, bool gs1 = false)
{
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(),
                                                                    &ZBarcode_Delete);
    symbol->symbology = symbology;
    symbol->scale = float(scale) / 2; // zint's raster: a scale of 1 draws a module 2 pixels wide
    symbol->output_options = BARCODE_QUIET_ZONES;
    symbol->show_hrt = 0;
    if (gs1)
        symbol->input_mode = GS1_MODE;
    if (symbology == BARCODE_DATAMATRIX)
        symbol->option_3 = DM_SQUARE; // as on medicine packs; zint may pick a rectangle otherwise
    const int result = ZBarcode_Encode_and_Buffer(
        symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()),
        0);
    if (result >= ZINT_ERROR)
        return {};
    QImage image(symbol->bitmap_width, symbol->bitmap_height, QImage::Format_RGB32);
    const unsigned char* rgb = symbol->bitmap;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x, rgb += 3)
            image.setPixel(x, y, qRgb(rgb[0], rgb[1], rgb[2]));
    }
    return image;
}

// The picture turned by `degrees` on a white ground.
inline QImage turned(const QImage& image, double degrees)
{
    // Turned with a transparent ground (an opaque format would fill the corners black).
    const QImage out = image.convertToFormat(QImage::Format_ARGB32)
                           .transformed(QTransform().rotate(degrees), Qt::SmoothTransformation);
    QImage ground(out.size(), QImage::Format_RGB32);
    ground.fill(Qt::white);
    QPainter painter(&ground);
    painter.drawImage(0, 0, out);
    return ground;
}

// A box blur of radius `radius` pixels, as an out-of-focus camera gives.
inline QImage blurred(const QImage& image, int radius)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    QImage out(grey.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y) {
        for (int x = 0; x < grey.width(); ++x) {
            int sum = 0, n = 0;
            for (int dy = -radius; dy <= radius; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int sx = std::clamp(x + dx, 0, grey.width() - 1);
                    const int sy = std::clamp(y + dy, 0, grey.height() - 1);
                    sum += grey.constScanLine(sy)[sx];
                    ++n;
                }
            }
            out.scanLine(y)[x] = uchar(sum / n);
        }
    }
    return out.convertToFormat(QImage::Format_RGB32);
}

// The picture pasted at `at` on a larger ground of random coloured blocks, as a shelf behind
// the product.
inline QImage onBusyGround(const QImage& image, QSize size, QPoint at, quint32 seed = 7)
{
    QImage ground(size, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    QPainter painter(&ground);
    for (int y = 0; y < size.height(); y += 16) {
        for (int x = 0; x < size.width(); x += 16)
            painter.fillRect(x, y, 16, 16, QColor::fromRgb(random.generate() | 0xFF000000u));
    }
    painter.drawImage(at, image);
    return ground;
}

// The picture on a white card `margin` pixels wider on every side, as a label on a box.
inline QImage onWhite(const QImage& image, int margin)
{
    QImage card(image.size() + QSize(2 * margin, 2 * margin), QImage::Format_RGB32);
    card.fill(Qt::white);
    QPainter painter(&card);
    painter.drawImage(margin, margin, image);
    return card;
}

// The decoder's picture of an image: 8-bit grey, kept alive by `grey`.
inline GreyPicture greyOf(const QImage& image, QImage& grey)
{
    grey = image.convertToFormat(QImage::Format_Grayscale8);
    return {grey.constBits(), grey.width(), grey.height(), int(grey.bytesPerLine())};
}
