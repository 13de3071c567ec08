#include "code_images.h"
#include "codes/label_painter.h"
#include "label_cards.h"

#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A printer's resolution.
constexpr double kDpi = 300;
constexpr double kDotsPerMm = kDpi / 25.4;
constexpr double kPaddingMm = 2.0;

QImage a4Image()
{
    QImage image(qRound(kA4WidthMm * kDotsPerMm), qRound(kA4HeightMm * kDotsPerMm),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(kDotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(kDotsPerMm * 1000));
    image.fill(Qt::white);
    return image;
}

QRect pixelsOf(const QRectF& mm)
{
    return QRect(
        QPoint(int(std::floor(mm.left() * kDotsPerMm)), int(std::floor(mm.top() * kDotsPerMm))),
        QPoint(int(std::ceil(mm.right() * kDotsPerMm)) - 1,
               int(std::ceil(mm.bottom() * kDotsPerMm)) - 1));
}

// The first sheet of labels from `firstFree`, as a printer at 300 dpi would put it on paper.
QImage paintedSheet(const LabelSheet& sheet, int firstFree, const QList<LabelContent>& labels,
                    const LabelOptions& options, QList<LabelPlace>& places)
{
    QImage image = a4Image();
    places = placeLabels(sheet, firstFree, int(labels.size()));
    QPainter painter(&image);
    for (qsizetype i = 0; i < places.size(); ++i) {
        if (places[i].page == 0)
            paintLabel(painter, places[i].boxMm, labels[i], options);
    }
    return image;
}

// The dark pixels outside every label's inside (the box less its padding, one pixel given).
int darkOutside(const QImage& image, const QList<QRect>& insides)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    int dark = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x) {
            if (line[x] >= 128)
                continue;
            const bool inside = std::any_of(insides.begin(), insides.end(), [&](const QRect& r) {
                return r.adjusted(-1, -1, 1, 1).contains(x, y);
            });
            dark += inside ? 0 : 1;
        }
    }
    return dark;
}

int pdfPages(const QByteArray& pdf)
{
    static const QRegularExpression page(u"/Type\\s*/Page(?!s)"_s);
    int pages = 0;
    for (auto match = page.globalMatch(QString::fromLatin1(pdf)); match.hasNext(); match.next())
        ++pages;
    return pages;
}

} // namespace

Q_DECLARE_METATYPE(LabelSheet)

// Labels painted as a printer gets them, read back with the barcode decoder: every label's code
// must decode to the card's code, on every usual sheet, with and without the QR Code.
class LabelsTest final : public QObject
{
    Q_OBJECT
private slots:
    void sheetDecodes_data()
    {
        QTest::addColumn<int>("sheet");
        QTest::addColumn<bool>("qr");
        const QList<LabelSheet> sheets = commonSheets();
        for (int i = 0; i < sheets.size(); ++i) {
            const QByteArray name = sheets[i].name.toUtf8();
            QTest::newRow(name + " bars") << i << false;
            QTest::newRow(name + " bars and QR") << i << true;
        }
    }
    void sheetDecodes()
    {
        QFETCH(int, sheet);
        QFETCH(bool, qr);
        const LabelSheet layout = commonSheets().at(sheet);
        QList<LabelContent> labels = sampleLabels();
        labels[0].note = u"Sconto 30%: \u20AC 1,04"_s; // a line more, shorter bars
        QList<LabelPlace> places;
        const QImage image = paintedSheet(layout, 2, labels, {.qr = qr}, places);
        QList<QRect> insides;
        for (qsizetype i = 0; i < labels.size(); ++i) {
            const QRectF box = places[i].boxMm;
            insides << pixelsOf(box.adjusted(kPaddingMm, kPaddingMm, -kPaddingMm, -kPaddingMm));
            // The label alone, on a white margin as on the sheet's backing.
            QImage grey;
            const QList<DecodedCode> codes =
                readCodes(greyOf(onWhite(image.copy(pixelsOf(box)), 40), grey));
            QStringList bars, qrs;
            for (const DecodedCode& code : codes)
                (code.format == "QR Code"_L1 ? qrs : bars) << code.text;
            QCOMPARE(bars, QStringList{labels[i].code});
            QCOMPARE(qrs, qr ? QStringList{labels[i].code} : QStringList());
        }
        // Nothing reaches the padding or the labels' edges.
        QCOMPARE(darkOutside(image, insides), 0);
        // Every label printed something (a long name too).
        for (const QRect& inside : std::as_const(insides)) {
            const QImage part = image.copy(inside).convertToFormat(QImage::Format_Grayscale8);
            QVERIFY(part != QImage(part.size(), QImage::Format_Grayscale8) &&
                    std::count(part.constBits(), part.constBits() + part.sizeInBytes(), 0) > 100);
        }
    }

    // A tiny label of a sheet of one's own: what does not fit is cut at the padding.
    void smallLabelStaysInside()
    {
        QImage image = a4Image();
        const QRectF box(20, 20, 30, 12);
        {
            QPainter painter(&image);
            LabelContent label = sampleLabels().at(3);
            label.note = u"Sconto 30%: \u20AC 9,03"_s;
            paintLabel(painter, box, label, {.qr = true});
        }
        QCOMPARE(darkOutside(image, {pixelsOf(box.adjusted(2, 2, -2, -2))}), 0);
    }

    // The pages go to a PDF file as vectors, one page for each sheet begun.
    void pagesToPdf()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"etichette.pdf"_s);
        {
            QPdfWriter pdf(path);
            QList<LabelContent> labels = sampleLabels();
            labels.last().note = u"Sconto 30%"_s;
            paintLabelPages(pdf, commonSheets().at(2), 39, labels, {.qr = true});
            QCOMPARE(pdf.pageLayout().pageSize().id(), QPageSize::A4);
            QCOMPARE(pdf.pageLayout().orientation(), QPageLayout::Portrait);
            QCOMPARE(pdf.pageLayout().margins(), QMarginsF());
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        QCOMPARE(pdfPages(bytes), 2);
        // The bars are rectangles, not a picture.
        QVERIFY(!bytes.contains("/Subtype /Image") && !bytes.contains("/Subtype/Image"));
    }
};

QTEST_MAIN(LabelsTest)
#include "test_labels.moc"
