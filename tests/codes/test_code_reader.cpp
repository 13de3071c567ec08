#include "code_images.h"
#include "codes/code_reader.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Pictures made with zint, spoiled as cameras spoil them, read back.
class CodeReaderTest final : public QObject
{
    Q_OBJECT
private:
    static QList<DecodedCode> read(const QImage& image, bool thorough = true)
    {
        QImage grey;
        return readCodes(greyOf(image, grey), thorough);
    }
    // A large QR Code out of focus, which the decoder reads only in a smaller copy (made once:
    // the blur takes a while).
    static const QImage& outOfFocusQr()
    {
        static const QImage image =
            blurred(onWhite(codeImage(BARCODE_QRCODE, "ABC-12", 30), 20), 10);
        return image;
    }

private slots:
    void formats_data()
    {
        QTest::addColumn<int>("symbology");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("gs1");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("EAN-13") << BARCODE_EANX_CHK << QByteArray("8001234567897") << false
                                << u"EAN-13"_s << u"8001234567897"_s;
        QTest::newRow("EAN-8") << BARCODE_EANX_CHK << QByteArray("96385074") << false << u"EAN-8"_s
                               << u"96385074"_s;
        QTest::newRow("UPC-A") << BARCODE_UPCA << QByteArray("036000291452") << false << u"UPC-A"_s
                               << u"036000291452"_s;
        QTest::newRow("UPC-E") << BARCODE_UPCE << QByteArray("04252614") << false << u"UPC-E"_s
                               << u"04252614"_s;
        QTest::newRow("Code 128") << BARCODE_CODE128 << QByteArray("SCAFF-12/b") << false
                                  << u"Code 128"_s << u"SCAFF-12/b"_s;
        QTest::newRow("QR Code, accents")
            << BARCODE_QRCODE << QByteArray("Caff\xC3\xA8 d'orzo") << false << u"QR Code"_s
            << QStringLiteral("Caff\u00E8 d'orzo");
        QTest::newRow("GS1 Data Matrix")
            << BARCODE_DATAMATRIX << QByteArray("[01]08001234567897[10]AB12[17]270205") << true
            << u"Data Matrix"_s
            << QStringLiteral("0108001234567897"
                              "10AB12\u001D"
                              "17270205");
    }
    void formats()
    {
        QFETCH(int, symbology);
        QFETCH(QByteArray, data);
        QFETCH(bool, gs1);
        QFETCH(QString, format);
        QFETCH(QString, text);
        const QImage image = codeImage(symbology, data, 3, gs1);
        QVERIFY(!image.isNull());
        const QList<DecodedCode> codes = read(image);
        QCOMPARE(codes.size(), 1);
        QCOMPARE(codes[0].format, format);
        QCOMPARE(codes[0].text, text);
        QCOMPARE(codes[0].gs1, gs1);
    }

    // The ways a photo comes out: each still reads.
    void spoiled_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<QString>("text");
        const QImage ean = codeImage(BARCODE_EANX_CHK, "8001234567897", 3);
        const QImage matrix =
            onWhite(codeImage(BARCODE_DATAMATRIX, "[01]08001234567897[17]270200", 4, true), 16);
        QTest::newRow("EAN upside down") << turned(ean, 180) << u"8001234567897"_s;
        QTest::newRow("EAN turned 90") << turned(ean, 90) << u"8001234567897"_s;
        QTest::newRow("EAN blurred") << blurred(ean, 1) << u"8001234567897"_s;
        QTest::newRow("EAN at 2 pixels a module")
            << codeImage(BARCODE_EANX_CHK, "8001234567897", 2) << u"8001234567897"_s;
        QTest::newRow("EAN on a shelf")
            << onBusyGround(ean, ean.size() * 2, QPoint(ean.width() / 2, ean.height() / 3))
            << u"8001234567897"_s;
        // A phone held close: a large, sharp picture (the decoder once aborted on one, finding
        // the code again in its smaller copies), and a large one out of focus.
        const QImage large = codeImage(BARCODE_EANX_CHK, "8001234567897", 8);
        QTest::newRow("EAN large") << large << u"8001234567897"_s;
        QTest::newRow("EAN large on a shelf")
            << onBusyGround(large, large.size() * 2, QPoint(large.width() / 3, large.height() / 2))
            << u"8001234567897"_s;
        QTest::newRow("QR Code large blurred") << outOfFocusQr() << u"ABC-12"_s;
        QTest::newRow("Data Matrix turned 30")
            << turned(matrix, 30) << QStringLiteral("010800123456789717270200");
        QTest::newRow("Data Matrix blurred")
            << blurred(matrix, 1) << QStringLiteral("010800123456789717270200");
        QTest::newRow("Data Matrix on a shelf")
            << onBusyGround(matrix, QSize(480, 360), QPoint(150, 100))
            << QStringLiteral("010800123456789717270200");
    }
    void spoiled()
    {
        QFETCH(QImage, image);
        QFETCH(QString, text);
        const QList<DecodedCode> codes = read(image);
        QCOMPARE(codes.size(), 1);
        QCOMPARE(codes[0].text, text);
    }

    // A code that only a smaller copy reads is placed on the picture as given.
    void cornersOfASmallerCopy()
    {
        const QImage& image = outOfFocusQr();
        const QList<DecodedCode> codes = read(image);
        QCOMPARE(codes.size(), 1);
        QRectF box(codes[0].corners[0], QSizeF());
        for (const QPointF& corner : codes[0].corners)
            box = box.united(QRectF(corner, QSizeF(1, 1)));
        // The symbol without its quiet zones: 21 of the picture's 29 modules, and 40 pixels.
        QVERIFY(std::abs(box.center().x() - image.width() / 2.0) < image.width() / 20.0);
        QVERIFY(std::abs(box.center().y() - image.height() / 2.0) < image.height() / 20.0);
        QVERIFY(box.width() > image.width() * 0.6 && box.width() < image.width() * 0.8);
    }

    void nothingToRead()
    {
        QImage blank(320, 240, QImage::Format_RGB32);
        blank.fill(Qt::white);
        QVERIFY(read(blank).isEmpty());
        QVERIFY(read(onBusyGround(QImage(), QSize(320, 240), QPoint())).isEmpty());
        QVERIFY(readCodes(GreyPicture{}).isEmpty());
    }

    // Copies of one product's code on a sheet of labels: each is read, where it stands (the
    // decoder library aborted on the second copy when it tried hard).
    void copiesOfOneCode()
    {
        const QImage ean = codeImage(BARCODE_EANX_CHK, "8001234567897", 3);
        QImage sheet(3 * (ean.width() + 30), 2 * (ean.height() + 60), QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 3; ++column)
                painter.drawImage(15 + column * (ean.width() + 30), 30 + row * (ean.height() + 60),
                                  ean);
        }
        painter.end();
        const QList<DecodedCode> codes = read(sheet);
        QCOMPARE(codes.size(), 6);
        QSet<QPair<int, int>> places;
        for (const DecodedCode& code : codes) {
            QCOMPARE(code.text, QStringLiteral("8001234567897"));
            const QPointF centre = (code.corners[0] + code.corners[2]) / 2;
            places.insert(
                {int(centre.x()) / (ean.width() + 30), int(centre.y()) / (ean.height() + 60)});
        }
        QCOMPARE(places.size(), 6);
        // A camera's frame gives its first code only.
        QCOMPARE(read(sheet, false).size(), 1);
    }

    void severalCodes()
    {
        const QImage a = codeImage(BARCODE_EANX_CHK, "8001234567897", 3);
        const QImage b = codeImage(BARCODE_CODE128, "LOTTO-7", 3);
        QImage both(a.width() + b.width() + 40, std::max(a.height(), b.height()) + 20,
                    QImage::Format_RGB32);
        both.fill(Qt::white);
        QPainter painter(&both);
        painter.drawImage(10, 10, a);
        painter.drawImage(a.width() + 30, 10, b);
        painter.end();
        QStringList texts;
        for (const DecodedCode& code : read(both))
            texts << code.text;
        texts.sort();
        QCOMPARE(texts, (QStringList{u"8001234567897"_s, u"LOTTO-7"_s}));
    }
};

QTEST_MAIN(CodeReaderTest)
#include "test_code_reader.moc"
