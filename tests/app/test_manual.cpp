#include "file_bytes.h"
#include "test_paths.h"
#include "text_recorder.h"
#include "tools/manual_pdf.h"

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextDocument>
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

// Numbered words, "w0001 w0002 ...", each one once in a fixture.
QString words(int first, int count)
{
    QStringList list;
    for (int n = first; n < first + count; ++n)
        list << QStringLiteral("w%1").arg(n, 4, 10, QLatin1Char('0'));
    return list.join(u' ');
}

// The text without blanks, line breaks and the pictures' places: what the pages must show.
QString withoutBlanks(const QString& text)
{
    QString kept;
    for (QChar c : text) {
        if (!c.isSpace() && c != QChar::ObjectReplacementCharacter)
            kept += c;
    }
    return kept;
}

// The page the first piece of text holding `word` was drawn on; -1 when none does.
int pageOfWord(const QList<TextRecorder::Piece>& pieces, const QString& word)
{
    for (const TextRecorder::Piece& piece : pieces) {
        if (piece.text.contains(word))
            return piece.page;
    }
    return -1;
}

} // namespace

class TestManual : public QObject
{
    Q_OBJECT
private slots:
    void theManualRendersToPdf();
    void theManualShowsTheWindows();
    void requiredFieldsMarked();
    void eachLineOnOnePage_data();
    void eachLineOnOnePage();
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
                          QStringLiteral("riepilogo.png"), QStringLiteral("scheda.png"),
                          QStringLiteral("calendario.png"), QStringLiteral("giacenza.png"),
                          QStringLiteral("trova.png"), QStringLiteral("risultati.png"),
                          QStringLiteral("scadenze.png"), QStringLiteral("elenco.png"),
                          QStringLiteral("avviso.png"), QStringLiteral("esporta.png"),
                          QStringLiteral("importa.png")}));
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

// A block that runs from one page to the next has each of its lines drawn on one page only:
// no line drawn again outside the next page's clip, where a PDF keeps it in that page's text.
void TestManual::eachLineOnOnePage_data()
{
    QTest::addColumn<QString>("html");
    // The first and last words of a block that must run over a page break; none for the manual.
    QTest::addColumn<QString>("firstWord");
    QTest::addColumn<QString>("lastWord");
    // A page holds some 60 lines of 90 characters: 1,500 words run over at least one break.
    const QString longText = words(1, 1500);
    QTest::newRow("paragraph")
        << QStringLiteral("<h2>Titolo</h2><p>%1</p><p>%2</p>").arg(longText, words(1501, 300))
        << QStringLiteral("w0001") << QStringLiteral("w1500");
    QTest::newRow("list item") << QStringLiteral("<p>Prima:</p><ul><li>%1</li><li>%2</li></ul>")
                                      .arg(longText, words(1501, 300))
                               << QStringLiteral("w0001") << QStringLiteral("w1500");
    QTest::newRow("table cell")
        << QStringLiteral("<table border=\"1\" width=\"100%\"><tr><th>Campo</th><th>Testo</th></tr>"
                          "<tr><td>%1</td><td>%2</td></tr></table><p>%3</p>")
               .arg(words(1, 5), words(6, 1500), words(1506, 50))
        << QStringLiteral("w0006") << QStringLiteral("w1505");
    QTest::newRow("the manual") << QString::fromUtf8(readAll(testPath(OSTRIVEL_MANUAL_SOURCE)))
                                << QString() << QString();
}

void TestManual::eachLineOnOnePage()
{
    QFETCH(QString, html);
    QFETCH(QString, firstWord);
    QFETCH(QString, lastWord);
    QTemporaryDir pictures;
    writePictures(pictures.path(), pictureNames());
    // The manual's page: A4 with its margins, at the resolution of its PDF.
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18),
                         QPageLayout::Millimeter);
    const QRect page = a4.paintRectPixels(300);
    TextRecorder recorder(page.size(), 300);
    QTextDocument document;
    document.setHtml(html);
    QVERIFY(paintManualPages(document, recorder, page.size(), pictures.path(),
                             [&recorder] { return recorder.newPage(); }));
    QVERIFY(recorder.pageCount() >= 2);

    QString text;
    for (int p = 0; p < recorder.pageCount(); ++p) {
        QList<TextRecorder::Piece> onPage;
        for (const TextRecorder::Piece& piece : recorder.pieces()) {
            if (piece.page == p)
                onPage << piece;
        }
        // Each page ends with its number, below the text.
        QVERIFY(!onPage.isEmpty());
        QCOMPARE(onPage.takeLast().text, QString::number(p + 1));
        for (const TextRecorder::Piece& piece : onPage) {
            QVERIFY2(
                piece.shown,
                qPrintable(
                    QStringLiteral("page %1 holds a hidden line: %2").arg(p + 1).arg(piece.text)));
            text += piece.text;
        }
    }
    // The pages draw the document's text, all of it and each piece once.
    QTextDocument source;
    source.setHtml(html);
    QCOMPARE(withoutBlanks(text), withoutBlanks(source.toPlainText()));
    if (!firstWord.isEmpty())
        QVERIFY(pageOfWord(recorder.pieces(), firstWord) < pageOfWord(recorder.pieces(), lastWord));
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
