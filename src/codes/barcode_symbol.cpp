#include "codes/barcode_symbol.h"

#include "codes/check_digit.h"
#include "codes/codes_texts.h"
#include "common/text.h"

#include <zint.h>

#include <memory>

namespace {

// zint's vector output at scale 1 draws one module as 2 units (both ways).
constexpr double kUnitsPerModule = 2.0;
// zint's vector output paints the bars in the foreground colour; other colours are for the
// symbologies that print in colour, which a label does not use.
constexpr int kForeground = -1;

using Symbol = std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)>;

bool isLatin1(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

QString refusal(Symbology symbology, const QString& data, const QString& reason)
{
    return codes_texts::kCodiceNonStampabile.arg(data, symbologyName(symbology), reason);
}

QString reasonOf(int zintResult)
{
    using namespace codes_texts;
    switch (zintResult) {
    case ZINT_ERROR_TOO_LONG:
        return kMotivoTroppoLungo;
    case ZINT_ERROR_INVALID_DATA:
        return kMotivoCaratteri;
    case ZINT_ERROR_INVALID_CHECK:
        return kMotivoCifraDiControllo;
    default:
        return kMotivoAltro;
    }
}

// The data as zint takes it for the symbology, or a reason why it cannot take it.
struct ZintInput
{
    int symbology = 0;
    int inputMode = DATA_MODE;
    QByteArray bytes;
    QString refused;
};

ZintInput inputFor(Symbology symbology, const QString& data)
{
    ZintInput in;
    switch (symbology) {
    case Symbology::Ean13:
    case Symbology::Ean8: {
        // With its check digit, which zint checks; the length picks EAN-13 or EAN-8.
        const CodeShape shape = symbology == Symbology::Ean13 ? CodeShape::Ean13 : CodeShape::Ean8;
        if (checkCode(data).shape != shape || trimText(data) != data)
            in.refused = codes_texts::kMotivoCaratteri;
        in.symbology = BARCODE_EANX_CHK;
        in.bytes = data.toLatin1();
        break;
    }
    case Symbology::Code128:
        // Code 128 holds ISO-8859-1 characters, given to zint as bytes.
        if (!isLatin1(data))
            in.refused = codes_texts::kMotivoCaratteri;
        in.symbology = BARCODE_CODE128;
        in.bytes = data.toLatin1();
        break;
    case Symbology::QrCode:
        in.symbology = BARCODE_QRCODE;
        in.inputMode = UNICODE_MODE;
        in.bytes = data.toUtf8();
        break;
    }
    return in;
}

} // namespace

Symbology labelSymbology(const QString& code)
{
    const CodeCheck check = checkCode(code);
    if (check.shape == CodeShape::Ean13 && check.valid)
        return Symbology::Ean13;
    if (check.shape == CodeShape::Ean8) {
        const QString digits = trimText(code);
        if (gs1CheckDigit(digits.left(7)) == digits.back())
            return Symbology::Ean8;
    }
    return Symbology::Code128;
}

QString symbologyName(Symbology symbology)
{
    switch (symbology) {
    case Symbology::Ean13:
        return QStringLiteral("EAN-13");
    case Symbology::Ean8:
        return QStringLiteral("EAN-8");
    case Symbology::Code128:
        return QStringLiteral("Code 128");
    case Symbology::QrCode:
        return QStringLiteral("codice QR");
    }
    return {};
}

BarcodeDrawing drawBarcode(Symbology symbology, const QString& data)
{
    BarcodeDrawing drawing;
    drawing.digits = data;
    if (data.isEmpty()) {
        drawing.problem = codes_texts::kCodiceVuoto;
        return drawing;
    }
    const ZintInput in = inputFor(symbology, data);
    if (!in.refused.isEmpty()) {
        drawing.problem = refusal(symbology, data, in.refused);
        return drawing;
    }
    const Symbol symbol(ZBarcode_Create(), &ZBarcode_Delete);
    if (!symbol) {
        drawing.problem = refusal(symbology, data, codes_texts::kMotivoAltro);
        return drawing;
    }
    symbol->symbology = in.symbology;
    symbol->input_mode = in.inputMode;
    symbol->output_options = BARCODE_QUIET_ZONES;
    symbol->show_hrt = 0;
    symbol->scale = 1;
    if (symbology == Symbology::QrCode)
        symbol->option_1 = 2; // error correction M: a label may get scratched
    const int result = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char*>(in.bytes.constData()),
        int(in.bytes.size()), 0);
    if (result >= ZINT_ERROR || !symbol->vector) {
        drawing.problem = refusal(symbology, data, reasonOf(result));
        return drawing;
    }
    const zint_vector& vector = *symbol->vector;
    drawing.size = QSizeF(vector.width, vector.height) / kUnitsPerModule;
    for (const zint_vector_rect* r = vector.rectangles; r; r = r->next) {
        if (r->colour == kForeground) {
            drawing.bars.append(QRectF(r->x / kUnitsPerModule, r->y / kUnitsPerModule,
                                       r->width / kUnitsPerModule, r->height / kUnitsPerModule));
        }
    }
    return drawing;
}
