#include "codes/label_painter.h"

#include "codes/barcode_symbol.h"
#include "codes/label_seams.h"
#include "common/text.h"
#include "output/report_painter.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextLayout>

#include <algorithm>

namespace {

using Preview = std::function<bool(QPrintPreviewDialog&)>;
Preview& testPreview()
{
    static Preview preview;
    return preview;
}

constexpr double kPaddingMm = 2.0;
constexpr double kGapMm = 0.6;
// The font sizes (points) fit the smallest common label, 48.5 × 25.4 mm, whose inside is
// 44.5 × 21.4 mm; larger labels scale them up, to 1.4 times at most.
constexpr double kSmallestInsideWidthMm = 44.5;
constexpr double kSmallestInsideHeightMm = 21.4;
constexpr double kNamePt = 7;
constexpr double kPricePt = 11;
constexpr double kLinePt = 6.5;
constexpr double kDigitsPt = 6;
// Bars no wider than 1.5 times EAN's nominal module of 0.33 mm, nor taller than this. Below the
// smallest sizes a printer and a scanner manage, the code is printed as text (and no QR Code).
constexpr double kMaxModuleMm = 0.5;
constexpr double kMaxBarsMm = 18;
constexpr double kMinModuleMm = 0.15;
constexpr double kMinBarsMm = 3;
constexpr double kMinQrModuleMm = 0.25;
// The QR Code takes at most this share of the label's inside width.
constexpr double kMaxQrShare = 0.3;

QPageLayout a4Layout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

// Paints in millimetres on the painter's device. Shapes go through a transform of 1 unit = 1 mm;
// text is laid out and drawn in the device's own units with fonts in points, since a font
// of a fraction of a point under a large scale gets the metrics of a few-pixel font (too wide
// or too narrow by a fifth).
class MmPainter
{
public:
    explicit MmPainter(QPainter& painter)
        : m_painter(painter), m_base(painter.worldTransform()),
          m_dotsX(painter.device()->logicalDpiX() / 25.4),
          m_dotsY(painter.device()->logicalDpiY() / 25.4)
    {
    }

    QFont font(double points, bool bold) const
    {
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(points);
        font.setBold(bold);
        return font;
    }
    double lineHeight(const QFont& font) const { return metrics(font).height() / m_dotsY; }
    double width(const QFont& font, const QString& text) const
    {
        return metrics(font).horizontalAdvance(text) / m_dotsX;
    }
    QString elided(const QFont& font, const QString& text, double widthMm) const
    {
        return metrics(font).elidedText(text, Qt::ElideRight, widthMm * m_dotsX);
    }
    // The text's first line within `widthMm` (broken at a blank, or anywhere in a long word)
    // and the rest.
    std::pair<QString, QString> firstLine(const QFont& font, const QString& text,
                                          double widthMm) const
    {
        QTextLayout layout(text, font, m_painter.device());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid())
            line.setLineWidth(widthMm * m_dotsX);
        layout.endLayout();
        if (!line.isValid())
            return {};
        const int end = line.textStart() + line.textLength();
        return {trimText(text.left(end)), trimText(text.mid(end))};
    }

    void text(const QRectF& boxMm, Qt::Alignment alignment, const QFont& font, const QString& text)
    {
        m_painter.setWorldTransform(m_base);
        m_painter.setFont(font);
        m_painter.setPen(Qt::black);
        const QRectF box(boxMm.left() * m_dotsX, boxMm.top() * m_dotsY, boxMm.width() * m_dotsX,
                         boxMm.height() * m_dotsY);
        m_painter.drawText(box, int(alignment) | Qt::TextSingleLine, text);
    }
    void useMillimetres()
    {
        m_painter.setWorldTransform(QTransform::fromScale(m_dotsX, m_dotsY) * m_base);
    }
    void fill(const QRectF& boxMm)
    {
        useMillimetres();
        m_painter.fillRect(boxMm, Qt::black);
    }

private:
    QFontMetricsF metrics(const QFont& font) const
    {
        return QFontMetricsF(font, m_painter.device());
    }

    QPainter& m_painter;
    QTransform m_base;
    double m_dotsX;
    double m_dotsY;
};

// A symbol's bars in `boxMm`, its modules `moduleXMm` wide and its height stretched to the box.
void paintSymbol(MmPainter& mm, const BarcodeDrawing& symbol, const QRectF& boxMm, double moduleXMm)
{
    const double moduleYMm = boxMm.height() / symbol.size.height();
    for (const QRectF& bar : symbol.bars) {
        mm.fill(QRectF(boxMm.left() + bar.left() * moduleXMm, boxMm.top() + bar.top() * moduleYMm,
                       bar.width() * moduleXMm, bar.height() * moduleYMm));
    }
}

// The barcode (or, when the code cannot be drawn, its text) with its digits under it, in the
// lower part of the label.
void paintBarcode(MmPainter& mm, const QString& code, const QRectF& areaMm, double scale)
{
    if (code.isEmpty())
        return;
    const QFont digitsFont = mm.font(kDigitsPt * scale, false);
    const double digitsHeight = mm.lineHeight(digitsFont);
    const BarcodeDrawing symbol = drawBarcode(labelSymbology(code), code);
    const double barsHeight = std::min(areaMm.height() - digitsHeight, kMaxBarsMm * scale);
    const double module = symbol.problem.isEmpty()
                              ? std::min(areaMm.width() / symbol.size.width(), kMaxModuleMm * scale)
                              : 0;
    if (module < kMinModuleMm || barsHeight < kMinBarsMm) {
        mm.text(areaMm, Qt::AlignLeft | Qt::AlignTop, digitsFont,
                mm.elided(digitsFont, code, areaMm.width()));
        return;
    }
    const double width = symbol.size.width() * module;
    const QRectF bars(areaMm.left() + (areaMm.width() - width) / 2, areaMm.top(), width,
                      barsHeight);
    paintSymbol(mm, symbol, bars, module);
    mm.text(QRectF(areaMm.left(), bars.bottom(), areaMm.width(), digitsHeight), Qt::AlignCenter,
            digitsFont, mm.elided(digitsFont, symbol.digits, areaMm.width()));
}

// The QR Code of the code in a square at the right of the lower part; the width it takes.
double paintQr(MmPainter& mm, const QString& code, const QRectF& areaMm)
{
    const BarcodeDrawing symbol = drawBarcode(Symbology::QrCode, code);
    const double side = std::min(areaMm.height(), areaMm.width() * kMaxQrShare);
    if (!symbol.problem.isEmpty() || side < kMinQrModuleMm * symbol.size.width())
        return 0;
    paintSymbol(mm, symbol, QRectF(areaMm.right() - side, areaMm.top(), side, side),
                side / symbol.size.width());
    return side;
}

// The name (two lines at most), the price large with the expiry at its right (under it when
// both do not fit) and the note, from the top of the label's inside; where they end.
double paintLines(MmPainter& mm, const QRectF& inside, const LabelContent& content, double scale)
{
    const double w = inside.width();
    double y = inside.top();
    const auto row = [&](double height, Qt::Alignment alignment, const QFont& font,
                         const QString& text) {
        mm.text(QRectF(inside.left(), y, w, height), alignment | Qt::AlignBottom, font, text);
    };

    const QFont nameFont = mm.font(kNamePt * scale, true);
    const double nameHeight = mm.lineHeight(nameFont);
    const auto [first, rest] = mm.firstLine(nameFont, content.name, w);
    if (!first.isEmpty()) {
        row(nameHeight, Qt::AlignLeft, nameFont, mm.elided(nameFont, first, w));
        y += nameHeight;
    }
    if (!rest.isEmpty()) {
        row(nameHeight, Qt::AlignLeft, nameFont, mm.elided(nameFont, rest, w));
        y += nameHeight;
    }

    const QFont priceFont = mm.font(kPricePt * scale, true);
    const QFont lineFont = mm.font(kLinePt * scale, false);
    const double lineHeight = mm.lineHeight(lineFont);
    if (!content.price.isEmpty()) {
        const double priceHeight = mm.lineHeight(priceFont);
        row(priceHeight, Qt::AlignLeft, priceFont, mm.elided(priceFont, content.price, w));
        const bool besides =
            mm.width(priceFont, content.price) + kGapMm + mm.width(lineFont, content.expiry) <= w;
        if (besides && !content.expiry.isEmpty())
            row(priceHeight, Qt::AlignRight, lineFont, content.expiry);
        y += priceHeight;
        if (!besides) {
            row(lineHeight, Qt::AlignLeft, lineFont, mm.elided(lineFont, content.expiry, w));
            y += lineHeight;
        }
    } else if (!content.expiry.isEmpty()) {
        row(lineHeight, Qt::AlignLeft, lineFont, mm.elided(lineFont, content.expiry, w));
        y += lineHeight;
    }
    if (!content.note.isEmpty()) {
        row(lineHeight, Qt::AlignLeft, lineFont, mm.elided(lineFont, content.note, w));
        y += lineHeight;
    }
    return y;
}

} // namespace

void paintLabel(QPainter& painter, const QRectF& boxMm, const LabelContent& content,
                const LabelOptions& options)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    MmPainter mm(painter);
    const QRectF inside = boxMm.adjusted(kPaddingMm, kPaddingMm, -kPaddingMm, -kPaddingMm);
    if (inside.isEmpty()) {
        painter.restore();
        return;
    }
    mm.useMillimetres();
    painter.setClipRect(inside, Qt::IntersectClip);
    const double scale = std::clamp(std::min(inside.width() / kSmallestInsideWidthMm,
                                             inside.height() / kSmallestInsideHeightMm),
                                    0.5, 1.4);
    // The codes in what the lines leave.
    const double y = paintLines(mm, inside, content, scale) + kGapMm;
    QRectF lower(inside.left(), y, inside.width(), inside.bottom() - y);
    if (options.qr && !content.code.isEmpty()) {
        const double side = paintQr(mm, content.code, lower);
        if (side > 0)
            lower.setRight(lower.right() - side - kGapMm);
    }
    paintBarcode(mm, content.code, lower, scale);
    painter.restore();
}

void paintLabelPages(QPagedPaintDevice& device, const LabelSheet& sheet, int firstFree,
                     const QList<LabelContent>& labels, const LabelOptions& options)
{
    // The places are measured from the paper's corner.
    if (auto* printer = dynamic_cast<QPrinter*>(&device))
        printer->setFullPage(true);
    device.setPageLayout(a4Layout());
    QPainter painter;
    if (!painter.begin(&device))
        return;
    const QList<LabelPlace> places = placeLabels(sheet, firstFree, int(labels.size()));
    int page = 0;
    for (qsizetype i = 0; i < places.size(); ++i) {
        for (; page < places.at(i).page; ++page)
            device.newPage();
        paintLabel(painter, places.at(i).boxMm, labels.at(i), options);
    }
    painter.end();
}

namespace {

void setUp(QPrinter& printer)
{
    printer.setFullPage(true);
    printer.setPageLayout(a4Layout());
    printer.setDocName(QStringLiteral("Etichette"));
}

} // namespace

bool printLabels(QWidget* parent, const LabelSheet& sheet, int firstFree,
                 const QList<LabelContent>& labels, const LabelOptions& options)
{
    if (labels.isEmpty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    setUp(printer);
    if (!report::askPrintDialog(printer, parent))
        return false;
    paintLabelPages(printer, sheet, firstFree, labels, options);
    return true;
}

bool previewLabels(QWidget* parent, const LabelSheet& sheet, int firstFree,
                   const QList<LabelContent>& labels, const LabelOptions& options)
{
    if (labels.isEmpty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    setUp(printer);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(QStringLiteral(" Anteprima delle etichette"));
    QObject::connect(
        &preview, &QPrintPreviewDialog::paintRequested, &preview,
        [&](QPrinter* target) { paintLabelPages(*target, sheet, firstFree, labels, options); });
    if (testPreview())
        return testPreview()(preview);
    return preview.exec() == QDialog::Accepted;
}

void setLabelPreviewForTesting(Preview preview)
{
    testPreview() = std::move(preview);
}
