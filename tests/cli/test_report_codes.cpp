#include "cli/photo_reader.h"
#include "code_images.h"
#include "report_in_process.h"
#include "test_paths.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// ostrivel-report codice on photos made here with zint: the codes, their GS1 fields, each
// format, and the photos it cannot read.

namespace {

const QByteArray kEan = "8001234567897";
// GS1 with the batch before the expiry, so that a GS separator ends the batch.
const QByteArray kGs1 = "[01]08001234567897[10]AB12[17]270200";

const QByteArray kGs1Text = "Data Matrix (GS1): 010800123456789710AB12<GS>17270200\n"
                            "  GTIN: 08001234567897\n"
                            "  Scadenza: 28/02/2027\n"
                            "  Lotto: AB12\n";
const QByteArray kCsvHeader = "formato,testo,gs1,gtin,scadenza,lotto,problema\r\n";

QImage eanImage()
{
    return onWhite(codeImage(BARCODE_EANX_CHK, kEan, 3), 20);
}

QImage gs1Image()
{
    return onWhite(codeImage(BARCODE_DATAMATRIX, kGs1, 4, true), 16);
}

// The symbol's dark modules on a transparent ground, as a label drawn for printing is saved.
QImage transparentGs1Image()
{
    const QImage symbol = gs1Image();
    QImage image(symbol.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < symbol.height(); ++y) {
        for (int x = 0; x < symbol.width(); ++x) {
            if (qGray(symbol.pixel(x, y)) < 128)
                image.setPixel(x, y, qRgba(0, 0, 0, 255));
        }
    }
    return image;
}

QImage blankImage()
{
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QImage twoCodesImage()
{
    const QImage a = eanImage();
    const QImage b = onWhite(codeImage(BARCODE_CODE128, "LOTTO-7", 3), 20);
    QImage both(a.width() + b.width(), std::max(a.height(), b.height()), QImage::Format_RGB32);
    both.fill(Qt::white);
    QPainter painter(&both);
    painter.drawImage(0, 0, a);
    painter.drawImage(a.width(), 0, b);
    return both;
}

// A small JPEG whose frame header says it is `width` × `height` pixels: Qt tells a JPEG's size
// from its headers, before a pixel is decoded.
QByteArray jpegClaiming(quint16 width, quint16 height)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!blankImage().save(&buffer, "JPEG"))
        return {};
    // The baseline frame header: FF C0, its length (2), the precision (1), height and width.
    const qsizetype frame = bytes.indexOf("\xFF\xC0");
    if (frame < 0)
        return {};
    bytes[frame + 5] = char(height >> 8);
    bytes[frame + 6] = char(height & 0xFF);
    bytes[frame + 7] = char(width >> 8);
    bytes[frame + 8] = char(width & 0xFF);
    return bytes;
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The photo of a case in `dir`: its path, made as the case's name says.
QString photoOf(const QString& kind, const QTemporaryDir& dir)
{
    const QString path = dir.filePath(kind);
    bool made = true;
    if (kind == u"ean.jpg")
        made = eanImage().save(path);
    else if (kind == u"gs1.png")
        made = gs1Image().save(path);
    else if (kind == u"transparent.png")
        made = transparentGs1Image().save(path);
    else if (kind == u"two.png")
        made = twoCodesImage().save(path);
    else if (kind == u"blank.png")
        made = blankImage().save(path);
    else if (kind == u"text.jpg")
        made = writeBytes(path, "Latte intero, 1 l\n");
    else if (kind == u"huge.jpg")
        made = writeBytes(path, jpegClaiming(20000, 20000)) && QFileInfo(path).size() > 0;
    else if (kind == u"cut.png")
        made = gs1Image().save(path) && QFile::resize(path, 60);
    else if (kind == u"folder.jpg")
        made = QDir(dir.path()).mkdir(kind);
    if (!made)
        qFatal("the photo %s could not be made", qPrintable(kind));
    return path;
}

QByteArray sortedLines(const QByteArray& text)
{
    QList<QByteArray> lines = text.split('\n');
    std::sort(lines.begin(), lines.end());
    return lines.join('\n');
}

} // namespace

class TestReportCodes : public QObject
{
    Q_OBJECT
private slots:
    void photos_data();
    void photos();
    void photoBeyondQtsOwnLimit();
    void theToolReadsPhotos();
};

void TestReportCodes::photos_data()
{
    QTest::addColumn<QStringList>("args"); // "%1" is the photo
    QTest::addColumn<QString>("photo");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QString>("err"); // "%1" is the photo
    QTest::addColumn<bool>("anyOrder");

    const QStringList codice = {u"codice"_s, u"%1"_s};
    const QStringList csv = QStringList{u"--formato"_s, u"csv"_s} + codice;
    const QStringList json = QStringList{u"--formato"_s, u"json"_s} + codice;

    QTest::newRow("EAN-13 JPEG") << codice << u"ean.jpg"_s << 0
                                 << QByteArray("EAN-13: 8001234567897\n") << QString() << false;
    QTest::newRow("EAN-13, csv") << csv << u"ean.jpg"_s << 0
                                 << kCsvHeader + "EAN-13,8001234567897,no,,,,\r\n"
                                 << QString() << false;
    QTest::newRow("EAN-13, json")
        << json << u"ean.jpg"_s << 0
        << QByteArray("[\n  {\"formato\": \"EAN-13\", \"testo\": \"8001234567897\", \"gs1\": "
                      "false, \"gtin\": null, \"scadenza\": null, \"lotto\": null, "
                      "\"problema\": null}\n]\n")
        << QString() << false;
    QTest::newRow("GS1 Data Matrix PNG")
        << codice << u"gs1.png"_s << 0 << kGs1Text << QString() << false;
    QTest::newRow("GS1, csv") << csv << u"gs1.png"_s << 0
                              << kCsvHeader + "Data Matrix,010800123456789710AB12\x1D"
                                              "17270200,s\xC3\xAC,08001234567897,28/02/2027,AB12,"
                                              "\r\n"
                              << QString() << false;
    QTest::newRow("GS1, json")
        << json << u"gs1.png"_s << 0
        << QByteArray("[\n  {\"formato\": \"Data Matrix\", \"testo\": "
                      "\"010800123456789710AB12\\u001d17270200\", \"gs1\": true, \"gtin\": "
                      "\"08001234567897\", \"scadenza\": \"28/02/2027\", \"lotto\": \"AB12\", "
                      "\"problema\": null}\n]\n")
        << QString() << false;
    // A two-digit year is read in the century around --oggi.
    QTest::newRow("GS1, today in 2080")
        << QStringList{u"--oggi"_s, u"01/01/2080"_s} + codice << u"gs1.png"_s << 0
        << QByteArray(kGs1Text).replace("28/02/2027", "28/02/2127") << QString() << false;
    QTest::newRow("transparent PNG")
        << codice << u"transparent.png"_s << 0 << kGs1Text << QString() << false;
    QTest::newRow("two codes") << codice << u"two.png"_s << 0
                               << QByteArray("Code 128: LOTTO-7\nEAN-13: 8001234567897\n")
                               << QString() << true;
    QTest::newRow("no code") << codice << u"blank.png"_s << 0
                             << QByteArray("Nessun codice a barre trovato nella foto.\n")
                             << QString() << false;
    QTest::newRow("no code, csv") << csv << u"blank.png"_s << 0 << kCsvHeader << QString() << false;
    QTest::newRow("no code, json")
        << json << u"blank.png"_s << 0 << QByteArray("[]\n") << QString() << false;
    QTest::newRow("the data folder is not looked for")
        << QStringList{u"--cartella"_s, u"/nessuna/cartella/di/ostrivel"_s} + codice << u"ean.jpg"_s
        << 0 << QByteArray("EAN-13: 8001234567897\n") << QString() << false;

    const QString cannot = u"ostrivel-report: impossibile leggere la foto %1: "_s;
    QTest::newRow("missing file") << codice << u"missing.jpg"_s << 1 << QByteArray()
                                  << cannot + u"non esiste\n"_s << false;
    QTest::newRow("not an image") << codice << u"text.jpg"_s << 1 << QByteArray()
                                  << cannot + u"non \u00E8 un'immagine che si possa leggere\n"_s
                                  << false;
    QTest::newRow("a folder") << codice << u"folder.jpg"_s << 1 << QByteArray()
                              << cannot + u"\u00E8 una cartella, non un file\n"_s << false;
    QTest::newRow("a cut PNG") << codice << u"cut.png"_s << 1 << QByteArray()
                               << cannot + u"l'immagine \u00E8 danneggiata o troppo grande\n"_s
                               << false;
    QTest::newRow("400 megapixels")
        << codice << u"huge.jpg"_s << 1 << QByteArray()
        << cannot + u"l'immagine \u00E8 troppo grande (20000 \u00D7 20000 pixel; se ne leggono "
                    u"fino a 64 milioni): ridurla e riprovare\n"_s
        << false;
}

void TestReportCodes::photos()
{
    QFETCH(QStringList, args);
    QFETCH(QString, photo);
    QFETCH(int, code);
    QFETCH(QByteArray, out);
    QFETCH(QString, err);
    QFETCH(bool, anyOrder);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = photoOf(photo, dir);
    args.replaceInStrings(u"%1"_s, path);

    const Run r = run(args, readGreyPhoto);
    QCOMPARE(r.code, code);
    QCOMPARE(anyOrder ? sortedLines(r.out) : r.out, anyOrder ? sortedLines(out) : out);
    QCOMPARE(QString::fromUtf8(r.err),
             err.isEmpty() ? QString() : err.arg(QDir::toNativeSeparators(path)));
}

// A photo of more than the 128 MB of pixels Qt decodes by default (5800 × 5800 at four bytes a
// pixel) is read, and Qt's own limit is as it was afterwards.
void TestReportCodes::photoBeyondQtsOwnLimit()
{
    QTemporaryDir dir;
    QImage big(5800, 5800, QImage::Format_RGB32);
    big.fill(Qt::white);
    const QString path = dir.filePath(u"grande.jpg"_s);
    QVERIFY(big.save(path));
    big = QImage();
    const int limit = QImageReader::allocationLimit();
    QVERIFY(qint64(5800) * 5800 * 4 > qint64(limit) * 1024 * 1024);

    const GreyPhoto photo = readGreyPhoto(path);
    QCOMPARE(photo.problem, QString());
    QCOMPARE(photo.width, 5800);
    QCOMPARE(photo.height, 5800);
    QCOMPARE(photo.pixels.size(), qsizetype(photo.bytesPerLine) * 5800);
    QCOMPARE(QImageReader::allocationLimit(), limit);
}

// The executable hands codice the photo reader; it runs on Qt Core's application object.
void TestReportCodes::theToolReadsPhotos()
{
    QTemporaryDir dir;
    const QString path = photoOf(u"transparent.png"_s, dir);
    QProcess tool;
    tool.start(testPath(REPORT_TOOL), {u"codice"_s, path});
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.readAllStandardError(), QByteArray());
    QCOMPARE(tool.readAllStandardOutput(), kGs1Text);
    QCOMPARE(tool.exitCode(), 0);
}

QTEST_MAIN(TestReportCodes)
#include "test_report_codes.moc"
