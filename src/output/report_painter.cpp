#include "output/report_painter.h"

#include "common/clock.h"
#include "output/output_seams.h"

#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSvgRenderer>

namespace report {

namespace {

// One slot shared by the setter and printWithDialog; while it is empty the real dialog is used.
// Being a local static, it is built on first use.
std::function<bool(QPrinter&)>& testDialog()
{
    static std::function<bool(QPrinter&)> dialog;
    return dialog;
}

QPageLayout pageLayout(const Page& page)
{
    // QPageSize is described upright and QPageLayout turns it for landscape, so the sides are
    // sorted first: 297 x 210 becomes 210 x 297. Passing the page's own sides would turn a
    // landscape page twice.
    const QSizeF portrait(std::min(page.widthMm, page.heightMm),
                          std::max(page.widthMm, page.heightMm));
    const QPageSize size =
        page.paperSize == 9 ? QPageSize(QPageSize::A4) : QPageSize(portrait, QPageSize::Millimeter);
    return QPageLayout(size,
                       page.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                  : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QColor colorOf(quint32 argb)
{
    // fromRgba keeps the alpha byte, which the QColor constructor taking a QRgb would ignore.
    return QColor::fromRgba(argb);
}

void paintPicture(const Object& o, const QRectF& box, QPainter& painter)
{
    // The data is tried as SVG first, then as a raster image. If neither can read it, nothing is
    // drawn, which also covers an object with no picture.
    QSvgRenderer svg(o.picture);
    QSizeF natural;
    QImage image;
    if (svg.isValid()) {
        natural = svg.defaultSize();
    } else {
        image = QImage::fromData(o.picture);
        if (image.isNull())
            return;
        natural = image.size();
    }
    QRectF target = box;
    // A picture with no natural size has no proportions to keep and fills the box. Otherwise 200 x
    // 100 in a box of 50 x 50 becomes 50 x 25, centred with 12.5 free above and below.
    if (o.keepAspect && !natural.isEmpty()) {
        const QSizeF fitted = natural.scaled(box.size(), Qt::KeepAspectRatio);
        target = QRectF(QPointF(), fitted);
        target.moveCenter(box.center());
    }
    if (svg.isValid())
        svg.render(&painter, target);
    else
        painter.drawImage(target, image);
}

void paintText(const Object& o, const QRectF& box, QPainter& painter)
{
    QFont font(o.font.family);
    font.setPointSizeF(o.font.pointSize);
    font.setBold(o.font.bold);
    painter.setFont(font);
    painter.setPen(colorOf(o.textColor));
    if (o.lines.isEmpty())
        return;
    const int wrap = o.wordWrap ? int(Qt::TextWordWrap) : 0;
    // Only a single line follows the object's vertical alignment and word wrap. With several lines
    // each is centred in the height of its strip and not wrapped, which keeps it on its own row.
    if (o.lines.size() == 1) {
        painter.drawText(box, int(o.alignment) | wrap, o.lines.first());
        return;
    }
    // Several lines share the box evenly, each in its own strip.
    const double step = box.height() / double(o.lines.size());
    const Qt::Alignment horizontal = o.alignment & Qt::AlignHorizontal_Mask;
    for (qsizetype i = 0; i < o.lines.size(); ++i) {
        const QRectF strip(box.left(), box.top() + double(i) * step, box.width(), step);
        painter.drawText(strip, int(horizontal | Qt::AlignVCenter), o.lines.at(i));
    }
}

} // namespace

void paintPage(const PreparedPage& page, QPainter& painter)
{
    // Millimetres to the device's dots. Fonts keep their point sizes, which the painter
    // resolves against the same device.
    const QPaintDevice* device = painter.device();
    // There are 25.4 mm to an inch, so at 1200 dpi a place at 10 mm falls on dot 472.4. The two
    // axes are scaled apart because a device may have different resolutions.
    const double sx = device->logicalDpiX() / 25.4;
    const double sy = device->logicalDpiY() / 25.4;
    for (const PlacedObject& placed : page.objects) {
        const Object& o = placed.object;
        const QRectF& mm = placed.rectMm;
        const QRectF box(mm.left() * sx, mm.top() * sy, mm.width() * sx, mm.height() * sy);
        // Line widths follow the horizontal scale. A width of 0 gives Qt's cosmetic pen, one dot
        // wide on any device.
        const double pen = o.lineWidthMm * sx;
        // Pen, font and clip are restored after each object; without this, the clip of one text
        // would hide the objects that follow.
        painter.save();
        switch (o.kind) {
        case ObjectKind::Line:
            painter.setPen(QPen(colorOf(o.lineColor), pen));
            painter.drawLine(box.topLeft(), box.topRight());
            break;
        case ObjectKind::Frame:
            // The ground goes first so that it does not cover the inner half of the outline.
            if (qAlpha(o.fillColor) != 0)
                painter.fillRect(box, colorOf(o.fillColor));
            painter.setPen(QPen(colorOf(o.lineColor), pen));
            painter.drawRect(box);
            break;
        case ObjectKind::Picture:
            painter.setClipRect(box);
            paintPicture(o, box, painter);
            break;
        case ObjectKind::Text:
            if (qAlpha(o.fillColor) != 0)
                painter.fillRect(box, colorOf(o.fillColor));
            painter.setClipRect(box);
            paintText(o, box, painter);
            break;
        }
        painter.restore();
    }
}

void paintReport(const Page& page, const QList<PreparedPage>& pages, QPagedPaintDevice& device)
{
    // The places are measured from the paper's corner.
    if (auto* printer = dynamic_cast<QPrinter*>(&device))
        printer->setFullPage(true);
    // The layout is set before the painter opens, since paper and orientation have to be known
    // when the first page begins.
    device.setPageLayout(pageLayout(page));
    QPainter painter(&device);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // Opening the painter already starts the first page; calling newPage for it too would put
        // a blank sheet in front.
        if (i > 0)
            device.newPage();
        paintPage(pages.at(i), painter);
    }
    painter.end();
}

bool printWithDialog(const Report& report, QWidget* parent)
{
    const QList<PreparedPage> pages = prepare(report, today());
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(pageLayout(report.page));
    printer.setDocName(report.name);
    if (!askPrintDialog(printer, parent))
        return false;
    paintReport(report.page, pages, printer);
    return true;
}

bool askPrintDialog(QPrinter& printer, QWidget* parent)
{
    if (testDialog())
        return testDialog()(printer);
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void setPrintDialogForTesting(std::function<bool(QPrinter&)> dialog)
{
    testDialog() = std::move(dialog);
}

} // namespace report
