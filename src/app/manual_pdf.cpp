#include "app/manual_pdf.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

namespace {

constexpr qreal kPaperMarginMm = 18;
// Room beside the text on each side, and below it for the page number, inside the paper margin.
constexpr qreal kSideMm = 8;
constexpr qreal kFooterMm = 10;
// A picture is drawn at most at this part of its size on the screen, so that the small windows
// keep about the scale of the large ones, which are reduced to the text's width.
constexpr qreal kPictureSizeOfScreen = 0.75;

// The device pixels of one screen pixel. The layout keeps a picture's size and the frame's
// margins in pixels of the screen's logical resolution, and scales them to its device (here
// the PDF writer) as it draws.
qreal screenScale(const QPaintDevice& device)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal screenDpi = screen ? qRound(screen->logicalDotsPerInchY()) : 96.0;
    return device.logicalDpiY() / screenDpi;
}

// Gives the document every picture it names, from the folder, with a width that fits the text
// (in screen pixels). False when a picture cannot be read.
bool placePictures(QTextDocument& document, const QDir& folder, qreal textWidth)
{
    // The pictures are found first and changed after, as a change replaces the fragment.
    struct Found
    {
        int position;
        QTextImageFormat format;
    };
    QList<Found> found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextImageFormat format = fragment.charFormat().toImageFormat();
            // Each picture is one object character; the same picture twice in a row is one
            // fragment.
            for (int i = 0; format.isValid() && i < fragment.length(); ++i)
                found.append({fragment.position() + i, format});
        }
    }
    for (Found& picture : found) {
        const QImage image(folder.filePath(picture.format.name()));
        if (image.isNull())
            return false;
        document.addResource(QTextDocument::ImageResource, QUrl(picture.format.name()), image);
        const qreal width = std::min(image.width() * kPictureSizeOfScreen, textWidth);
        picture.format.setWidth(width);
        picture.format.setHeight(width * image.height() / image.width());
        QTextCursor cursor(&document);
        cursor.setPosition(picture.position);
        cursor.setPosition(picture.position + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(picture.format);
    }
    return true;
}

// Lays the document out on the writer's pages and paints them, each with its number.
bool paintPages(QTextDocument& document, QPdfWriter& writer, const QDir& pictureFolder)
{
    const qreal dotsPerMm = writer.resolution() / 25.4;
    const qreal scale = screenScale(writer);
    const QSizeF page = writer.pageLayout().paintRectPixels(writer.resolution()).size();
    QTextFrameFormat frame = document.rootFrame()->frameFormat();
    frame.setMargin(0);
    frame.setLeftMargin(kSideMm * dotsPerMm / scale);
    frame.setRightMargin(kSideMm * dotsPerMm / scale);
    frame.setBottomMargin(kFooterMm * dotsPerMm / scale);
    document.rootFrame()->setFrameFormat(frame);
    const qreal textWidth =
        page.width() / scale - 2 * (frame.leftMargin() + document.documentMargin());
    // The pictures get their sizes before the document is laid out on pages: a change made to
    // an already paginated document leaves the text after its tables undrawn (Qt 6.4).
    if (!placePictures(document, pictureFolder, textWidth))
        return false;
    document.documentLayout()->setPaintDevice(&writer);
    document.setPageSize(page);

    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    QFont numberFont(QStringLiteral("DejaVu Sans"));
    numberFont.setPointSizeF(8);
    const int pages = document.pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            writer.newPage();
        const QRectF shown(0, i * page.height(), page.width(), page.height());
        painter.save();
        painter.translate(0, -shown.top());
        // The layout draws every line that touches the clip; the lines of the next page must
        // not show in this page's margin.
        painter.setClipRect(shown.adjusted(0, 0, 0, -kFooterMm * dotsPerMm));
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = shown;
        document.documentLayout()->draw(&painter, context);
        painter.restore();

        painter.setFont(numberFont);
        painter.setPen(QColor(0x1F, 0x2F, 0x4A));
        const QRectF footer(kSideMm * dotsPerMm, page.height() - kFooterMm * dotsPerMm,
                            page.width() - 2 * kSideMm * dotsPerMm, kFooterMm * dotsPerMm);
        painter.drawText(footer, Qt::AlignRight | Qt::AlignBottom, QString::number(i + 1));
    }
    return painter.end();
}

} // namespace

bool renderManual(const QString& htmlPath, const QString& pictureFolder, const QString& pdfPath)
{
    QFile source(htmlPath);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QTextDocument document;
    document.setHtml(QString::fromUtf8(source.readAll()));

    // The writer is given an open file so that a file it cannot create is noticed here.
    QFile out(pdfPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    bool painted = false;
    {
        QPdfWriter writer(&out);
        writer.setTitle(QStringLiteral("Ostrivel - Guida all'utilizzo del software"));
        writer.setCreator(QStringLiteral("Ostrivel"));
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                        QMarginsF(kPaperMarginMm, kPaperMarginMm, kPaperMarginMm, kPaperMarginMm),
                        QPageLayout::Millimeter));
        writer.setResolution(300);
        painted = paintPages(document, writer, QDir(pictureFolder));
    }
    out.close();
    if (!painted) {
        out.remove();
        return false;
    }
    return out.error() == QFileDevice::NoError && QFileInfo(pdfPath).size() > 0;
}
