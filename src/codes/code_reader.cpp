#include "codes/code_reader.h"

// The decoder's texts as UTF-8 std::string (its older wide-string texts are on the way out).
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <QRectF>

#include <algorithm>
#include <vector>

namespace {

// The decoder's own defaults for reading a picture at smaller sizes as well: copies a third of
// the size while the larger side is over 500 pixels.
constexpr int kDownscaleThreshold = 500;
constexpr int kDownscaleFactor = 3;

QString formatName(ZXing::BarcodeFormat format)
{
    using F = ZXing::BarcodeFormat;
    switch (format) {
    case F::EAN13:
        return QStringLiteral("EAN-13");
    case F::EAN8:
        return QStringLiteral("EAN-8");
    case F::UPCA:
        return QStringLiteral("UPC-A");
    case F::UPCE:
        return QStringLiteral("UPC-E");
    case F::Code128:
        return QStringLiteral("Code 128");
    case F::QRCode:
        return QStringLiteral("QR Code");
    case F::DataMatrix:
        return QStringLiteral("Data Matrix");
    default:
        return QString::fromUtf8(ZXing::ToString(format));
    }
}

// The ASCII names of the control characters 0 to 31.
constexpr const char* kControlNames[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                           "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                           "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                           "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

// A picture of 8-bit grey levels, held.
struct Layer
{
    std::vector<unsigned char> pixels;
    int width = 0;
    int height = 0;
};

// The picture `factor` times smaller, each pixel the mean of the square it stands for.
Layer downscaled(const unsigned char* pixels, int width, int height, int bytesPerLine, int factor)
{
    Layer layer;
    layer.width = width / factor;
    layer.height = height / factor;
    layer.pixels.resize(size_t(layer.width) * size_t(layer.height));
    for (int y = 0; y < layer.height; ++y) {
        for (int x = 0; x < layer.width; ++x) {
            int sum = 0;
            for (int dy = 0; dy < factor; ++dy) {
                const unsigned char* row = pixels + ptrdiff_t(y * factor + dy) * bytesPerLine;
                for (int dx = 0; dx < factor; ++dx)
                    sum += row[x * factor + dx];
            }
            layer.pixels[size_t(y) * size_t(layer.width) + size_t(x)] =
                static_cast<unsigned char>(sum / (factor * factor));
        }
    }
    return layer;
}

// The codes of one picture, their corners `scale` times larger (for a smaller copy).
QList<DecodedCode> readPicture(const ZXing::ImageView& view, const ZXing::DecodeHints& hints,
                               double scale)
{
    QList<DecodedCode> codes;
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
        if (!result.isValid())
            continue;
        DecodedCode code;
        code.text = QString::fromStdString(result.text());
        code.format = formatName(result.format());
        code.gs1 = result.contentType() == ZXing::ContentType::GS1;
        code.symbology = QString::fromStdString(result.symbologyIdentifier());
        const ZXing::Position& position = result.position();
        for (int i = 0; i < 4; ++i)
            code.corners[i] = QPointF(position[i].x, position[i].y) * scale;
        codes.append(code);
    }
    return codes;
}

QPointF centreOf(const DecodedCode& code)
{
    return (code.corners[0] + code.corners[1] + code.corners[2] + code.corners[3]) / 4;
}

// The same code seen again: its format and text, its centre within the one found before.
bool foundBefore(const QList<DecodedCode>& codes, const DecodedCode& code)
{
    return std::any_of(codes.begin(), codes.end(), [&code](const DecodedCode& before) {
        QRectF area(before.corners[0], QSizeF());
        for (const QPointF& corner : before.corners)
            area = area.united(QRectF(corner, QSizeF(1, 1)));
        return before.format == code.format && before.text == code.text &&
               area.contains(centreOf(code));
    });
}

} // namespace

QString readableCodeText(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 32)
            shown += u'<' + QLatin1String(kControlNames[c.unicode()]) + u'>';
        else if (c.unicode() == 127)
            shown += QLatin1String("<DEL>");
        else
            shown += c;
    }
    return shown;
}

QList<DecodedCode> readCodes(const GreyPicture& picture, bool thorough)
{
    if (!picture.pixels || picture.width <= 0 || picture.height <= 0)
        return {};
    using F = ZXing::BarcodeFormat;
    ZXing::DecodeHints hints;
    hints.setFormats(F::EAN13 | F::EAN8 | F::UPCA | F::UPCE | F::Code128 | F::QRCode |
                     F::DataMatrix);
    hints.setTryHarder(thorough);
    hints.setTryRotate(true);
    // The smaller copies are read here, one at a time: zxing-cpp 1.4's own downscaling aborts on
    // an assertion when it finds a linear code, taller than one scan line, in two of its copies.
    hints.setTryDownscale(false);
    QList<DecodedCode> codes =
        readPicture(ZXing::ImageView(picture.pixels, picture.width, picture.height,
                                     ZXing::ImageFormat::Lum, picture.bytesPerLine),
                    hints, 1);
    Layer layer;
    const unsigned char* pixels = picture.pixels;
    int width = picture.width, height = picture.height, bytesPerLine = picture.bytesPerLine;
    double scale = 1;
    while (std::max(width, height) > kDownscaleThreshold) {
        layer = downscaled(pixels, width, height, bytesPerLine, kDownscaleFactor);
        pixels = layer.pixels.data();
        width = bytesPerLine = layer.width;
        height = layer.height;
        scale *= kDownscaleFactor;
        const ZXing::ImageView view(pixels, width, height, ZXing::ImageFormat::Lum, bytesPerLine);
        for (const DecodedCode& code : readPicture(view, hints, scale)) {
            if (!foundBefore(codes, code))
                codes.append(code);
        }
    }
    return codes;
}
