#include "app/manual_pdf.h"
#include "file_bytes.h"
#include "test_paths.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The file names of the pictures the manual's source shows, each once.
QStringList pictureNames()
{
    const QString source = QString::fromUtf8(readAll(testPath(OSTRIVEL_MANUAL_SOURCE)));
    QStringList names;
    const QRegularExpression img(QStringLiteral("<img src=\"([^\"]+)\""));
    for (auto it = img.globalMatch(source); it.hasNext();)
        names << it.next().captured(1);
    names.removeDuplicates();
    return names;
}

// A picture of each name in the folder, wider than a page's text so that it must be scaled.
void writePictures(const QString& folder, const QStringList& names)
{
    for (const QString& name : names) {
        QImage picture(1400, 900, QImage::Format_RGB32);
        picture.fill(QColor(0x46, 0x82, 0xB4));
        QVERIFY(picture.save(QDir(folder).filePath(name), "PNG"));
    }
}

} // namespace

class TestManual : public QObject
{
    Q_OBJECT
private slots:
    void theManualRendersToPdf();
    void theManualShowsTheWindows();
    void requiredFieldsMarked();
    void failures_data();
    void failures();
};

void TestManual::theManualRendersToPdf()
{
    QTemporaryDir dir;
    writePictures(dir.path(), pictureNames());
    const QString pdf = dir.filePath(QStringLiteral("Guida.pdf"));
    QVERIFY(renderManual(testPath(OSTRIVEL_MANUAL_SOURCE), dir.path(), pdf));
    const QByteArray bytes = readAll(pdf);
    QVERIFY(bytes.startsWith("%PDF-"));
    // A real manual, not a cover page: several A4 pages (595 x 842 points).
    QVERIFY(bytes.count("/Type /Page\n") >= 3);
    QVERIFY(bytes.contains("/MediaBox [0 0 595.000000 842.000000]"));
    // Each picture is in the file once, however often a page shows it.
    QCOMPARE(bytes.count("/Subtype /Image"), pictureNames().size());
}

// The pictures the build takes of the windows, at the places the text speaks of them.
void TestManual::theManualShowsTheWindows()
{
    QCOMPARE(pictureNames(),
             (QStringList{QStringLiteral("login.png"), QStringLiteral("avvio.png"),
                          QStringLiteral("scheda.png"), QStringLiteral("calendario.png"),
                          QStringLiteral("giacenza.png"), QStringLiteral("trova.png"),
                          QStringLiteral("risultati.png"), QStringLiteral("scadenze.png"),
                          QStringLiteral("elenco.png"), QStringLiteral("esporta.png")}));
}

// The table of the card's fields marks exactly the six fields that Save requires.
void TestManual::requiredFieldsMarked()
{
    const QString source = QString::fromUtf8(readAll(testPath(OSTRIVEL_MANUAL_SOURCE)));
    QStringList marked;
    const QRegularExpression row(QStringLiteral("<tr><td>([^<]*) \\*</td>"));
    for (auto it = row.globalMatch(source); it.hasNext();)
        marked << it.next().captured(1);
    QCOMPARE(marked,
             (QStringList{QStringLiteral("Codice articolo"), QStringLiteral("Costo unitario"),
                          QStringLiteral("Nome prodotto"), QStringLiteral("Categoria merceologica"),
                          QStringLiteral("Data scadenza"), QStringLiteral("Prezzo di vendita")}));
}

void TestManual::failures_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("brokenPicture");  // a picture spoilt before rendering
    QTest::addColumn<QByteArray>("brokenBytes"); // its new content; empty: it is removed
    QTest::addColumn<QString>("output");
    const QString manual = testPath(OSTRIVEL_MANUAL_SOURCE);
    const QString pdf = QStringLiteral("Guida.pdf");
    QTest::newRow("missing source")
        << QStringLiteral("no/such/Guida.html") << QString() << QByteArray() << pdf;
    QTest::newRow("output below a file")
        << manual << QString() << QByteArray() << QStringLiteral("file/Guida.pdf");
    QTest::newRow("output is a folder")
        << manual << QString() << QByteArray() << QStringLiteral("folder");
    QTest::newRow("a picture missing")
        << manual << QStringLiteral("esporta.png") << QByteArray() << pdf;
    QTest::newRow("a picture that is no picture")
        << manual << QStringLiteral("scheda.png") << QByteArrayLiteral("not a picture") << pdf;
}

void TestManual::failures()
{
    QFETCH(QString, source);
    QFETCH(QString, brokenPicture);
    QFETCH(QByteArray, brokenBytes);
    QFETCH(QString, output);
    QTemporaryDir dir;
    writePictures(dir.path(), pictureNames());
    if (!brokenPicture.isEmpty()) {
        QVERIFY(QFile::remove(dir.filePath(brokenPicture)));
        if (!brokenBytes.isEmpty())
            writeAll(dir.filePath(brokenPicture), brokenBytes);
    }
    QFile file(dir.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const QString in = QDir::isAbsolutePath(source) ? source : dir.filePath(source);
    QVERIFY(!renderManual(in, dir.path(), dir.filePath(output)));
    // No half-made manual is left where the build would take it for a finished one.
    if (output == QStringLiteral("Guida.pdf"))
        QVERIFY(!QFile::exists(dir.filePath(output)));
}

QTEST_MAIN(TestManual)
#include "test_manual.moc"
