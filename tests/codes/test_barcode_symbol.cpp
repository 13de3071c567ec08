#include "codes/barcode_symbol.h"
#include "codes/code_reader.h"

#include <QTest>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The drawing as black bars on white, `scale` pixels to a module, as a printer would put it on
// paper, for the decoder.
struct Raster
{
    std::vector<unsigned char> pixels;
    int width = 0;
    int height = 0;

    GreyPicture picture() const { return {pixels.data(), width, height, width}; }
};

Raster rasterOf(const BarcodeDrawing& drawing, int scale)
{
    Raster raster;
    raster.width = int(std::ceil(drawing.size.width() * scale));
    raster.height = int(std::ceil(drawing.size.height() * scale));
    raster.pixels.assign(size_t(raster.width) * size_t(raster.height), 255);
    for (const QRectF& bar : drawing.bars) {
        const QRect px(QPoint(qRound(bar.left() * scale), qRound(bar.top() * scale)),
                       QPoint(qRound(bar.right() * scale) - 1, qRound(bar.bottom() * scale) - 1));
        for (int y = std::max(px.top(), 0); y <= std::min(px.bottom(), raster.height - 1); ++y) {
            for (int x = std::max(px.left(), 0); x <= std::min(px.right(), raster.width - 1); ++x)
                raster.pixels[size_t(y) * size_t(raster.width) + size_t(x)] = 0;
        }
    }
    return raster;
}

QRectF extent(const QList<QRectF>& bars)
{
    QRectF all;
    for (const QRectF& bar : bars)
        all = all.united(bar);
    return all;
}

} // namespace

Q_DECLARE_METATYPE(Symbology)

// The label's barcodes: which symbology a code gets, and the drawing zint makes of it, read back
// with the decoder; the sizes are those of the symbologies' standards.
class BarcodeSymbolTest final : public QObject
{
    Q_OBJECT
private slots:
    void symbologyOfCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<Symbology>("symbology");
        QTest::newRow("EAN-13") << u"4006381333931"_s << Symbology::Ean13;
        QTest::newRow("EAN-13 trimmed") << u" 8001234567897 "_s << Symbology::Ean13;
        QTest::newRow("EAN-13 wrong check digit") << u"4006381333932"_s << Symbology::Code128;
        QTest::newRow("EAN-8") << u"96385074"_s << Symbology::Ean8;
        QTest::newRow("EAN-8 wrong check digit") << u"96385075"_s << Symbology::Code128;
        QTest::newRow("UPC-E, not an EAN-8") << u"04252614"_s << Symbology::Code128;
        QTest::newRow("UPC-A") << u"036000291452"_s << Symbology::Code128;
        QTest::newRow("letters") << u"ABC-12"_s << Symbology::Code128;
        QTest::newRow("13 with a letter") << u"400638133393A"_s << Symbology::Code128;
        QTest::newRow("empty") << u""_s << Symbology::Code128;
    }
    void symbologyOfCode()
    {
        QFETCH(QString, code);
        QFETCH(Symbology, symbology);
        QCOMPARE(labelSymbology(code), symbology);
    }

    void drawingReadsBack_data()
    {
        QTest::addColumn<Symbology>("symbology");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QSizeF>("size"); // in modules, quiet zones included
        QTest::newRow("EAN-13") << Symbology::Ean13 << u"4006381333931"_s << u"EAN-13"_s
                                << QSizeF(11 + 95 + 7, 55);
        QTest::newRow("EAN-8") << Symbology::Ean8 << u"96385074"_s << u"EAN-8"_s
                               << QSizeF(7 + 67 + 7, 55);
        // Code 128: start 11, six characters of 11, check 11, stop 13.
        QTest::newRow("Code 128") << Symbology::Code128 << u"ABC-12"_s << u"Code 128"_s
                                  << QSizeF(10 + 11 * 8 + 13 + 10, 50);
        // The "è" as one character of ISO-8859-1 (FNC4 and "h"), not as two bytes of UTF-8.
        QTest::newRow("Code 128 accented") << Symbology::Code128 << u"Caff\u00E8-1"_s
                                           << u"Code 128"_s << QSizeF(10 + 11 * 10 + 13 + 10, 50);
        // Version 1 (21 modules) with 4 all round.
        QTest::newRow("QR Code") << Symbology::QrCode << u"ABC-12"_s << u"QR Code"_s
                                 << QSizeF(29, 29);
    }
    void drawingReadsBack()
    {
        QFETCH(Symbology, symbology);
        QFETCH(QString, data);
        QFETCH(QString, format);
        QFETCH(QSizeF, size);
        const BarcodeDrawing drawing = drawBarcode(symbology, data);
        QCOMPARE(drawing.problem, QString());
        QVERIFY(!drawing.bars.isEmpty());
        QCOMPARE(drawing.digits, data);
        if (!size.isEmpty())
            QCOMPARE(drawing.size, size);
        // Every bar within the drawing, none in its quiet zones.
        const QRectF all = extent(drawing.bars);
        QVERIFY(QRectF(QPointF(), drawing.size).contains(all));

        const Raster raster = rasterOf(drawing, 3);
        const QList<DecodedCode> codes = readCodes(raster.picture());
        QCOMPARE(codes.size(), 1);
        QCOMPARE(codes.first().text, data);
        QCOMPARE(codes.first().format, format);
    }

    // The bars of an EAN-13 span its 95 modules, between quiet zones of 11 and 7; the guard bars
    // reach 5 modules lower than the others.
    void ean13Geometry()
    {
        const BarcodeDrawing drawing = drawBarcode(Symbology::Ean13, u"8001234567897"_s);
        QCOMPARE(drawing.bars.size(), 30);
        const QRectF all = extent(drawing.bars);
        QCOMPARE(all.left(), 11.0);
        QCOMPARE(all.right(), 106.0);
        QCOMPARE(all.top(), 0.0);
        double shortest = all.height();
        for (const QRectF& bar : drawing.bars)
            shortest = std::min(shortest, bar.height());
        QCOMPARE(shortest, 50.0);
        QCOMPARE(all.height(), 55.0);
    }

    void refused_data()
    {
        QTest::addColumn<Symbology>("symbology");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("reason"); // a few words of the problem
        QTest::newRow("EAN-13 wrong check digit")
            << Symbology::Ean13 << u"4006381333932"_s << u"cifra di controllo"_s;
        QTest::newRow("EAN-13 of 8 digits") << Symbology::Ean13 << u"96385074"_s << u"EAN-13"_s;
        QTest::newRow("EAN-8 with letters") << Symbology::Ean8 << u"9638507A"_s << u"caratteri"_s;
        QTest::newRow("Code 128 euro") << Symbology::Code128 << u"A\u20AC1"_s << u"caratteri"_s;
        QTest::newRow("Code 128 too long")
            << Symbology::Code128 << QString(300, u'A') << u"troppo lungo"_s;
        QTest::newRow("empty") << Symbology::Code128 << QString() << u"non ha un codice"_s;
    }
    void refused()
    {
        QFETCH(Symbology, symbology);
        QFETCH(QString, data);
        QFETCH(QString, reason);
        const BarcodeDrawing drawing = drawBarcode(symbology, data);
        QVERIFY2(drawing.problem.contains(reason), qPrintable(drawing.problem));
        QVERIFY(drawing.bars.isEmpty());
    }
};

QTEST_GUILESS_MAIN(BarcodeSymbolTest)
#include "test_barcode_symbol.moc"
