/*
 * Tests the report model from the template to placed pages. The page tests on the list template
 * follow one path: listReportTemplate() gives the layout, fillListReport() puts in the title and
 * lines and sets the heights, and prepare() turns the report and a date into pages of placed
 * objects. Filling must come before prepare(), because the page breaks follow from the filled
 * heights. The placed objects are then looked up by name and compared in millimetres from the page
 * edge, margins included.
 */
#include "output/report_model.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace report;

namespace {

// The numbers make each line distinct, so comparing the joined pages with this list shows a lost,
// repeated or swapped line.
QStringList numberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << u"Cod. %1"_s.arg(i);
    return lines;
}

// The pointer leads into `page`, so the page must outlive it. The first object of that name wins;
// null means the page has none.
const PlacedObject* placed(const PreparedPage& page, const QString& name)
{
    for (const PlacedObject& o : page.objects) {
        if (o.object.name == name)
            return &o;
    }
    return nullptr;
}

} // namespace

class TestReportModel : public QObject
{
    Q_OBJECT
private slots:
    void listTemplate();
    void fillSetsHeights();
    void pagination_data();
    void pagination();
    void placesInMillimetres();
    void bandThatDoesNotSplitMovesOn();
    void dataTextsPrintAsTyped();
};

void TestReportModel::listTemplate()
{
    Report r = listReportTemplate();
    QCOMPARE(r.name, u"Riepilogo dati"_s);
    QCOMPARE(r.page.orientation, Orientation::Landscape);
    QCOMPARE(r.page.widthMm, 297.0);
    QCOMPARE(r.page.heightMm, 210.0);
    QCOMPARE(r.page.paperSize, 9);
    // 297 mm less a 10 mm margin on either side.
    QCOMPARE(r.page.printableWidthMm(), 277.0);
    QCOMPARE(r.bands.size(), 3);
    const Object* title = r.findObject(u"txtTitolo"_s);
    QVERIFY(title);
    QCOMPARE(title->placeMm, QRectF(2, 1, 273, 5));
    QCOMPARE(title->font.family, u"Verdana"_s);
    QCOMPARE(title->font.pointSize, 9.0);
    QVERIFY(title->font.bold);
    QCOMPARE(title->text(), u"Riepilogo"_s);
    const Object* text = r.findObject(u"txtRiepilogo"_s);
    QVERIFY(text);
    QCOMPARE(text->font.family, u"Courier New"_s);
    QCOMPARE(text->font.pointSize, 8.0);
    QVERIFY(!text->wordWrap);
    const Object* footer = r.findObject(u"txtPagina"_s);
    QVERIFY(footer);
    QCOMPARE(footer->placeMm, QRectF(3, 2, 272, 5));
    // The template keeps the [DATE] mark; the date takes its place only in the pages that
    // prepare() returns.
    QCOMPARE(footer->text(), u"Stampa eseguita in data [DATE]"_s);
    QVERIFY(r.findBand(u"MasterData"_s)->allowSplit);
    QVERIFY(!r.findObject(u"nothing"_s));
}

void TestReportModel::fillSetsHeights()
{
    Report r = listReportTemplate();
    fillListReport(r, u"Merce in esaurimento"_s, numberedLines(10));
    QCOMPARE(r.findObject(u"txtTitolo"_s)->text(), u"Merce in esaurimento"_s);
    QCOMPARE(r.findObject(u"txtRiepilogo"_s)->lines, numberedLines(10));
    // Ten lines of 12.822 units make 128.22, and the band is 10 units taller: 138.22.
    QCOMPARE(r.findObject(u"txtRiepilogo"_s)->placeMm.height(), 128.22 / kUnitsPerMm);
    QCOMPARE(r.findBand(u"MasterData"_s)->heightMm, 138.22 / kUnitsPerMm);
    // Filling again replaces the lines.
    fillListReport(r, u"X"_s, numberedLines(2));
    QCOMPARE(r.findObject(u"txtRiepilogo"_s)->lines, numberedLines(2));
}

void TestReportModel::pagination_data()
{
    // The first page holds 182 mm below the title (53 lines of 3.39 mm), each further page
    // 190 mm (56 lines).
    QTest::addColumn<int>("lines");
    QTest::addColumn<QList<int>>("perPage");
    QTest::addColumn<int>("footerPage");
    QTest::newRow("empty") << 0 << QList<int>{0} << 0;
    QTest::newRow("one") << 1 << QList<int>{1} << 0;
    // 51 lines from 18 mm down end near 191 mm. The band's extra 10 units (about 2.6 mm) and the
    // footer's 2 + 5 mm reach about 200.6, past the 200 mm limit, so the footer alone moves on.
    QTest::newRow("first page full, footer goes on") << 51 << QList<int>{51} << 1;
    QTest::newRow("just over a page") << 54 << QList<int>{53, 1} << 1;
    QTest::newRow("three pages") << 53 + 56 + 7 << QList<int>{53, 56, 7} << 2;
}

void TestReportModel::pagination()
{
    QFETCH(int, lines);
    QFETCH(QList<int>, perPage);
    QFETCH(int, footerPage);
    Report r = listReportTemplate();
    fillListReport(r, u"Titolo"_s, numberedLines(lines));
    const QList<PreparedPage> pages = prepare(r, QDate(2025, 3, 5));
    // The footer may need a page without lines: 51 lines have one entry in perPage but footerPage
    // 1, so max(1, 2) gives 2 pages.
    QCOMPARE(pages.size(), std::max<qsizetype>(perPage.size(), footerPage + 1));
    QStringList printed;
    for (qsizetype p = 0; p < perPage.size(); ++p) {
        const PlacedObject* text = placed(pages.at(p), u"txtRiepilogo"_s);
        if (perPage.at(p) == 0 && lines == 0) {
            // The empty text object stands on the page with no lines.
            QVERIFY(!text || text->object.lines.isEmpty());
            continue;
        }
        QVERIFY(text);
        QCOMPARE(text->object.lines.size(), perPage.at(p));
        // The page is 210 mm high with a 10 mm lower margin, so nothing may pass 200. The small
        // allowance absorbs rounding in the summed heights.
        QVERIFY(text->rectMm.bottom() <= 200.0 + 1e-6);
        printed += text->object.lines;
    }
    QCOMPARE(printed, numberedLines(lines));
    QVERIFY(placed(pages.first(), u"txtTitolo"_s));
    for (qsizetype p = 1; p < pages.size(); ++p)
        QVERIFY(!placed(pages.at(p), u"txtTitolo"_s));
    const PlacedObject* footer = placed(pages.at(footerPage), u"txtPagina"_s);
    QVERIFY(footer);
    // 5 March tells day and month apart: the day comes first, both with a leading zero.
    QCOMPARE(footer->object.text(), u"Stampa eseguita in data 05/03/2025"_s);
    QVERIFY(footer->rectMm.bottom() <= 200.0 + 1e-6);
}

void TestReportModel::placesInMillimetres()
{
    Report r = listReportTemplate();
    fillListReport(r, u"T"_s, numberedLines(2));
    const QList<PreparedPage> pages = prepare(r, QDate(2025, 1, 1));
    QCOMPARE(pages.size(), 1);
    const double line = 12.822 / kUnitsPerMm;
    // The margins are added to the place in the template: (2, 1) becomes (12, 11).
    QCOMPARE(placed(pages[0], u"txtTitolo"_s)->rectMm, QRectF(12, 11, 273, 5));
    QCOMPARE(placed(pages[0], u"txtRiepilogo"_s)->rectMm, QRectF(13, 18, 273, 2 * line));
    // The footer follows the data band, which is 10 units taller than its lines.
    const double footerTop = 18 + (2 * 12.822 + 10) / kUnitsPerMm + 2;
    // The last 2 in footerTop is the footer's own top inside its band. Two lines give 35.644
    // units, about 9.4 mm, so the footer starts near 29.4 mm.
    QCOMPARE(placed(pages[0], u"txtPagina"_s)->rectMm, QRectF(13, footerTop, 272, 5));
}

void TestReportModel::bandThatDoesNotSplitMovesOn()
{
    Report r;
    r.page.marginsMm = QMarginsF(10, 10, 10, 10); // 277 mm high on A4 portrait
    // Two such bands need 400 mm and the page has 277. After A only 77 mm are left, so B must move
    // on whole.
    Band a{u"A"_s, BandKind::MasterData, 200, false, {}};
    Object box;
    box.name = u"boxA"_s;
    box.placeMm = QRectF(0, 0, 10, 10);
    a.objects << box;
    Band b = a;
    b.name = u"B"_s;
    b.objects[0].name = u"boxB"_s;
    r.bands = {a, b};
    const QList<PreparedPage> pages = prepare(r, QDate(2025, 1, 1));
    QCOMPARE(pages.size(), 2);
    // B starts again at the top margin, not at the height where A ended.
    QCOMPARE(placed(pages[1], u"boxB"_s)->rectMm.top(), 10.0);
}

// Only the template's own footer takes the date: a card text "[DATE]" prints as typed.
void TestReportModel::dataTextsPrintAsTyped()
{
    Report r = listReportTemplate();
    fillListReport(r, u"[DATE]"_s, {u"Cod. [DATE]"_s});
    const QList<PreparedPage> pages = prepare(r, QDate(2025, 3, 5));
    QCOMPARE(placed(pages.first(), u"txtRiepilogo"_s)->object.lines, QStringList{u"Cod. [DATE]"_s});
    QCOMPARE(placed(pages.first(), u"txtTitolo"_s)->object.text(), u"[DATE]"_s);
    // Checked in the same run to show that the date replacement did take place while the data
    // texts kept their mark.
    QCOMPARE(placed(pages.first(), u"txtPagina"_s)->object.text(),
             u"Stampa eseguita in data 05/03/2025"_s);
}

QTEST_GUILESS_MAIN(TestReportModel)
#include "test_report_model.moc"
