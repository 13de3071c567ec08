#include "codes/code_reader.h"

// The decoder's texts as UTF-8 std::string (its older wide-string texts are on the way out).
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <QRect>
#include <QRectF>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The decoder's own defaults for reading a picture at smaller sizes as well: copies a third of
// the size while the larger side is over 500 pixels.
constexpr int kDownscaleThreshold = 500;
constexpr int kDownscaleFactor = 3;
// The most codes read in one picture: more than the labels of a sheet.
constexpr int kMostCodes = 100;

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

// The first code the decoder meets in the picture: at its size, or else in its smaller copies.
std::optional<DecodedCode> readOne(const unsigned char* pixels, int width, int height,
                                   const ZXing::DecodeHints& hints)
{
    QList<DecodedCode> codes = readPicture(
        ZXing::ImageView(pixels, width, height, ZXing::ImageFormat::Lum, width), hints, 1);
    Layer layer;
    int bytesPerLine = width;
    double scale = 1;
    while (codes.isEmpty() && std::max(width, height) > kDownscaleThreshold) {
        layer = downscaled(pixels, width, height, bytesPerLine, kDownscaleFactor);
        pixels = layer.pixels.data();
        width = bytesPerLine = layer.width;
        height = layer.height;
        scale *= kDownscaleFactor;
        codes = readPicture(
            ZXing::ImageView(pixels, width, height, ZXing::ImageFormat::Lum, bytesPerLine), hints,
            scale);
    }
    if (codes.isEmpty())
        return std::nullopt;
    return codes.first();
}

// The area a code covers, generously: a linear code is found on some of its scan lines only,
// so its area reaches half its length across them; any code gets a margin for its quiet zone.
QRectF areaOf(const DecodedCode& code)
{
    QRectF area(code.corners[0], QSizeF());
    for (const QPointF& corner : code.corners)
        area = area.united(QRectF(corner, QSizeF(1, 1)));
    const double length = std::max(area.width(), area.height());
    const bool linear =
        code.format != QLatin1String("QR Code") && code.format != QLatin1String("Data Matrix");
    const double across = linear ? length / 2 : length / 10;
    const double margin = std::max(4.0, length / 10);
    if (area.width() >= area.height())
        return area.adjusted(-margin, -across - margin, margin, across + margin);
    return area.adjusted(-across - margin, -margin, across + margin, margin);
}

// Paints the code's area white, so that the next reading meets another code.
void paintOver(std::vector<unsigned char>& pixels, int width, int height, const DecodedCode& code)
{
    const QRect area = areaOf(code).toAlignedRect().intersected(QRect(0, 0, width, height));
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::fill_n(pixels.begin() + std::ptrdiff_t(y) * width + area.left(), area.width(), 255);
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
    // zxing-cpp 1.4 aborts on an assertion when it compares two results of the same linear
    // code, taller than one scan line: two copies of one product's code in a picture (a sheet
    // of labels, a shelf) when it tries harder, or one code in two of its own smaller copies.
    // So it reads one code at a time, which is then painted over before the next reading, and
    // the smaller copies are made here.
    hints.setTryDownscale(false);
    hints.setMaxNumberOfSymbols(1);
    const int width = picture.width, height = picture.height;
    std::vector<unsigned char> pixels(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        std::copy_n(picture.pixels + std::ptrdiff_t(y) * picture.bytesPerLine, width,
                    pixels.begin() + std::ptrdiff_t(y) * width);
    QList<DecodedCode> codes;
    // A camera's frame needs its first code; a photo every one, up to a sheet of labels' worth.
    const int most = thorough ? kMostCodes : 1;
    for (int reading = 0; reading < most; ++reading) {
        const std::optional<DecodedCode> code = readOne(pixels.data(), width, height, hints);
        if (!code)
            break;
        if (!foundBefore(codes, *code))
            codes.append(*code);
        paintOver(pixels, width, height, *code);
    }
    return codes;
}
