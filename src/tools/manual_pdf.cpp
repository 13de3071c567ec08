#include "tools/manual_pdf.h"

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
#include <QTextLayout>
#include <QTextList>

#include <cmath>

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

// The page a line of a laid-out block is on, told by its middle: a line the layout moved to
// the top of a page may start a fraction of a pixel above it.
int pageOfLine(const QTextLine& line, QPointF origin, qreal pageHeight)
{
    return int(std::floor((origin.y() + line.y() + line.height() / 2) / pageHeight));
}

// The document positions where a block runs on from one page to the next: the start of its
// first line on each later page. The layout moves every line whole to the next page; but a
// page drawn through a clip draws every line of a block that reaches into it and the last line
// above it too (Qt 6.4), so that a PDF holds that line in the text of both pages.
QList<int> breaksInsideBlocks(const QTextDocument& document, qreal pageHeight)
{
    QList<int> breaks;
    // The layout runs lazily: counting the pages finishes it.
    document.pageCount();
    const QAbstractTextDocumentLayout* layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* lines = block.layout();
        if (!block.isVisible() || !lines || lines->lineCount() < 2)
            continue;
        // The block's rectangle starts at the layout's position; its lines lie below that.
        const QPointF origin = layout->blockBoundingRect(block).topLeft();
        int page = pageOfLine(lines->lineAt(0), origin, pageHeight);
        for (int i = 1; i < lines->lineCount(); ++i) {
            const int next = pageOfLine(lines->lineAt(i), origin, pageHeight);
            if (next != page)
                breaks.append(block.position() + lines->lineAt(i).textStart());
            page = next;
        }
    }
    return breaks;
}

// Ends the block at `position`, the start of one of its lines, and goes on in a new block that
// looks like the rest of it: no space between the two, the second one no first-line indent nor
// list marker of its own (but the list's indent). The lines keep their places on the page.
void splitBlock(QTextDocument& document, int position)
{
    QTextCursor cursor(&document);
    cursor.setPosition(position);
    QTextBlockFormat first = cursor.blockFormat();
    QTextBlockFormat rest = first;
    first.setBottomMargin(0);
    first.setPageBreakPolicy(first.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysAfter);
    rest.setTopMargin(0);
    rest.setTextIndent(0);
    rest.setPageBreakPolicy(rest.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysBefore);
    cursor.setBlockFormat(first);
    cursor.insertBlock(rest, cursor.charFormat());
    // Removed from the list, the block keeps the list's indent.
    if (QTextList* list = cursor.block().textList())
        list->remove(cursor.block());
}

// Splits the blocks that run from one page to the next at their page breaks, so that each page
// draws exactly its own lines. The lines keep their places, so a second round finds nothing;
// the rounds are bounded all the same.
void keepBlocksOnPages(QTextDocument& document, qreal pageHeight)
{
    constexpr int kRounds = 4;
    for (int round = 0; round < kRounds; ++round) {
        const QList<int> breaks = breaksInsideBlocks(document, pageHeight);
        if (breaks.isEmpty())
            return;
        // From the end, so that a split leaves the positions before it as they are.
        for (auto it = breaks.crbegin(); it != breaks.crend(); ++it)
            splitBlock(document, *it);
    }
}

} // namespace

bool paintManualPages(QTextDocument& document, QPaintDevice& device, QSizeF page,
                      const QString& pictureFolder, const std::function<bool()>& newPage)
{
    const qreal dotsPerMm = device.logicalDpiY() / 25.4;
    const qreal scale = screenScale(device);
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
    if (!placePictures(document, QDir(pictureFolder), textWidth))
        return false;
    document.documentLayout()->setPaintDevice(&device);
    document.setPageSize(page);
    keepBlocksOnPages(document, page.height());

    QPainter painter;
    if (!painter.begin(&device))
        return false;
    QFont numberFont(QStringLiteral("DejaVu Sans"));
    numberFont.setPointSizeF(8);
    const qreal footer = kFooterMm * dotsPerMm;
    const int pages = document.pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0 && !newPage())
            return false;
        // The page's text area: the lines of the pages before and after lie outside it, and
        // the layout leaves out the blocks that do not reach into it.
        const QRectF text(0, i * page.height(), page.width(), page.height() - footer);
        painter.save();
        painter.translate(0, -text.top());
        painter.setClipRect(text);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = text;
        document.documentLayout()->draw(&painter, context);
        painter.restore();

        painter.setFont(numberFont);
        painter.setPen(QColor(0x1F, 0x2F, 0x4A));
        const QRectF number(kSideMm * dotsPerMm, page.height() - footer,
                            page.width() - 2 * kSideMm * dotsPerMm, footer);
        painter.drawText(number, Qt::AlignRight | Qt::AlignBottom, QString::number(i + 1));
    }
    return painter.end();
}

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
        const QSizeF page = writer.pageLayout().paintRectPixels(writer.resolution()).size();
        painted = paintManualPages(document, writer, page, pictureFolder,
                                   [&writer] { return writer.newPage(); });
    }
    out.close();
    if (!painted) {
        out.remove();
        return false;
    }
    return out.error() == QFileDevice::NoError && QFileInfo(pdfPath).size() > 0;
}
