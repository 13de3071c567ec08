#include "codes/code_reader.h"

// The decoder's texts as UTF-8 std::string (its older wide-string texts are on the way out).
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

namespace {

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
    hints.setTryDownscale(true);
    const ZXing::ImageView view(picture.pixels, picture.width, picture.height,
                                ZXing::ImageFormat::Lum, picture.bytesPerLine);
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
            code.corners[i] = QPointF(position[i].x, position[i].y);
        codes.append(code);
    }
    return codes;
}
