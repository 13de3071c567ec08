#include "archive/archive.h"
#include "common/formats.h"
#include "common/text.h"
#include "lists/summary_counts.h"
#include "program_folder_fixture.h"
#include "test_paths.h"
#include "tools/example_archive.h"
#include "tools/window_pictures.h"

#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

// The build's picture tool: every picture of the manual, at its window's size, the same on
// every run; and the example archive it shows.
class TestPictures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void theBuildTakesTheseNames();
    void everyPicture_data();
    void everyPicture();
    void exampleCardsAreComplete();
    void exampleCardsFillTheSummary();

private:
    QTemporaryDir m_first;
    QTemporaryDir m_second;
};

namespace {

// Runs the tool as the build does; its exit code.
int takePictures(const QString& folder)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedChannels);
    tool.start(testPath(PICTURE_TOOL), {folder});
    if (!tool.waitForFinished(120000))
        return -1;
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

int colourCount(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

} // namespace

void TestPictures::initTestCase()
{
    QCOMPARE(takePictures(m_first.path()), 0);
    QCOMPARE(takePictures(m_second.path()), 0);
}

// The names the build lists as the tool's outputs (for the manual and the package) are the
// ones the tool writes.
void TestPictures::theBuildTakesTheseNames()
{
    QStringList built;
    for (const QString& name : QStringLiteral(BUILD_PICTURES).split(QLatin1Char(' ')))
        built << name + QStringLiteral(".png");
    QCOMPARE(windowPictureNames(), built);
}

void TestPictures::everyPicture_data()
{
    // Each window at the size of its form; a window squeezed to a small screen would scroll.
    // A side of -1 follows the text the picture shows.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::newRow("login") << QStringLiteral("login.png") << QSize(388, 405);
    QTest::newRow("launcher") << QStringLiteral("avvio.png") << QSize(995, 720);
    // The launcher's summary line with the subtitle above it, as wide as the line's text.
    QTest::newRow("summary line") << QStringLiteral("riepilogo.png") << QSize(-1, 64);
    QTest::newRow("card window") << QStringLiteral("scheda.png") << QSize(995, 692);
    QTest::newRow("stock dialog") << QStringLiteral("giacenza.png") << QSize(364, 339);
    QTest::newRow("date picker") << QStringLiteral("calendario.png") << QSize(253, 294);
    // The search window with the scanner field's strip below its panels.
    QTest::newRow("search") << QStringLiteral("trova.png") << QSize(862, 596);
    QTest::newRow("search results") << QStringLiteral("risultati.png") << QSize(862, 596);
    QTest::newRow("expiry menu") << QStringLiteral("scadenze.png") << QSize(995, 692);
    QTest::newRow("expiry list") << QStringLiteral("elenco.png") << QSize(930, 632);
    QTest::newRow("reminder") << QStringLiteral("avviso.png") << QSize(440, -1);
    QTest::newRow("export window") << QStringLiteral("esporta.png") << QSize(862, 560);
    QTest::newRow("import preview") << QStringLiteral("importa.png") << QSize(940, 600);
}

void TestPictures::everyPicture()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QVERIFY(windowPictureNames().contains(name));
    const QImage picture(QDir(m_first.path()).filePath(name));
    QVERIFY2(!picture.isNull(), qPrintable(name));
    if (size.width() > 0)
        QCOMPARE(picture.width(), size.width());
    if (size.height() > 0)
        QCOMPARE(picture.height(), size.height());
    // A drawn window, not an empty or one-coloured grab.
    QVERIFY(colourCount(picture) > 200);
    // The same build draws the same pixels: the clock, the caret and the style are fixed.
    QCOMPARE(QImage(QDir(m_second.path()).filePath(name)), picture);
}

// The example cards could be saved by the card window: the required fields filled, the
// amounts and the date readable, each code once.
void TestPictures::exampleCardsAreComplete()
{
    TempProgramFolder folder;
    const int written = writeExampleArchive(kPictureDay);
    QCOMPARE(written, 12);
    Archive archive = Archive::OpenArchive();
    QCOMPARE(archive.CardCount(), written);
    QSet<QString> codes;
    int expiredOrDue = 0;
    for (int i = 0; i < written; ++i) {
        const TSchedaProdotto card = archive.ReadCard(i);
        for (Field field : {Field::Codice, Field::Costo, Field::Nome, Field::Tipologia,
                            Field::DataSca, Field::Prezzo})
            QVERIFY2(!trimText(card.field(field)).isEmpty(), qPrintable(card.field(Field::Codice)));
        QVERIFY(readNumber(card.field(Field::Costo)));
        QVERIFY(readNumber(card.field(Field::Prezzo)));
        const std::optional<QDate> expiry = readDate(card.field(Field::DataSca));
        QVERIFY(expiry);
        if (*expiry <= kPictureDay)
            ++expiredOrDue;
        codes.insert(card.field(Field::Codice));
    }
    archive.CloseArchive();
    QCOMPARE(codes.size(), written);
    // One expired, one due on the day: the expiry list has something to show.
    QCOMPARE(expiredOrDue, 2);
}

// The summary line and the reminder in the pictures have something in each of their counts.
void TestPictures::exampleCardsFillTheSummary()
{
    TempProgramFolder folder;
    writeExampleArchive(kPictureDay);
    const Summary summary = scanSummary(archivePath(), kPictureDay, kSummaryDays, true);
    QVERIFY(!summary.problem());
    for (SummaryList list : {SummaryList::Expired, SummaryList::Expiring, SummaryList::StockAlert,
                             SummaryList::Unpaid})
        QVERIFY2(summary.count(list) > 0, qPrintable(QString::number(int(list))));
}

QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
