#include "codes/label_sheet.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr double kToleranceMm = 0.2;

bool near(const QRectF& a, const QRectF& b)
{
    return std::abs(a.left() - b.left()) <= kToleranceMm &&
           std::abs(a.top() - b.top()) <= kToleranceMm &&
           std::abs(a.width() - b.width()) <= kToleranceMm &&
           std::abs(a.height() - b.height()) <= kToleranceMm;
}

QString rectText(const QRectF& r)
{
    return u"%1, %2; %3 x %4"_s.arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
}

LabelSheet customSheet(int columns, int rows, double width, double height, double top = 0,
                       double left = 0, double columnGap = 0, double rowGap = 0)
{
    return {u"Personalizzato"_s, columns, rows, width, height, top, left, columnGap, rowGap};
}

} // namespace

Q_DECLARE_METATYPE(LabelSheet)

// The usual sheets, measured as their makers print them: the boxes below are written down from
// the sheets' drawings (centred on A4, the labels touching where the gap is 0), not computed.
class LabelSheetTest final : public QObject
{
    Q_OBJECT
private slots:
    void commonSheet_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("count");
        QTest::addColumn<QRectF>("first");
        QTest::addColumn<int>("middle");
        QTest::addColumn<QRectF>("middleBox");
        QTest::addColumn<QRectF>("last");
        QTest::newRow("3 x 7") << 0 << u"3 \u00D7 7 (70 \u00D7 42,3 mm)"_s << 21
                               << QRectF(0, 0.45, 70, 42.3) << 10 << QRectF(70, 127.35, 70, 42.3)
                               << QRectF(140, 254.25, 70, 42.3);
        QTest::newRow("3 x 8") << 1 << u"3 \u00D7 8 (70 \u00D7 37 mm)"_s << 24
                               << QRectF(0, 0.5, 70, 37) << 13 << QRectF(70, 148.5, 70, 37)
                               << QRectF(140, 259.5, 70, 37);
        QTest::newRow("4 x 10") << 2 << u"4 \u00D7 10 (48,5 \u00D7 25,4 mm)"_s << 40
                                << QRectF(8, 21.5, 48.5, 25.4) << 22
                                << QRectF(105, 148.5, 48.5, 25.4)
                                << QRectF(153.5, 250.1, 48.5, 25.4);
        QTest::newRow("2 x 7") << 3 << u"2 \u00D7 7 (99,1 \u00D7 38,1 mm)"_s << 14
                               << QRectF(4.65, 15.15, 99.1, 38.1) << 7
                               << QRectF(106.25, 129.45, 99.1, 38.1)
                               << QRectF(106.25, 243.75, 99.1, 38.1);
    }
    void commonSheet()
    {
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(int, count);
        QFETCH(QRectF, first);
        QFETCH(int, middle);
        QFETCH(QRectF, middleBox);
        QFETCH(QRectF, last);
        const QList<LabelSheet> sheets = commonSheets();
        QCOMPARE(sheets.size(), 4);
        const LabelSheet& sheet = sheets.at(index);
        QCOMPARE(sheet.name, name);
        QCOMPARE(labelsPerSheet(sheet), count);
        QCOMPARE(sheetProblem(sheet), QString());
        QVERIFY2(near(labelBoxMm(sheet, 0), first), qPrintable(rectText(labelBoxMm(sheet, 0))));
        QVERIFY2(near(labelBoxMm(sheet, middle), middleBox),
                 qPrintable(rectText(labelBoxMm(sheet, middle))));
        QVERIFY2(near(labelBoxMm(sheet, count - 1), last),
                 qPrintable(rectText(labelBoxMm(sheet, count - 1))));

        // Every label on the paper, none over another, the sheet centred.
        const QRectF a4(0, 0, 210, 297);
        for (int i = 0; i < count; ++i) {
            const QRectF box = labelBoxMm(sheet, i);
            QVERIFY2(a4.adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(box),
                     qPrintable(rectText(box)));
            for (int j = 0; j < i; ++j) {
                const QRectF overlap = box.intersected(labelBoxMm(sheet, j));
                QVERIFY2(overlap.width() < 1e-9 || overlap.height() < 1e-9,
                         qPrintable(u"%1 and %2"_s.arg(i).arg(j)));
            }
        }
        QVERIFY(std::abs(first.left() - (210 - last.right())) <= kToleranceMm);
        QVERIFY(std::abs(first.top() - (297 - last.bottom())) <= kToleranceMm);
    }

    void placesAcrossSheets()
    {
        const LabelSheet sheet = commonSheets().at(2); // 4 x 10
        const QList<LabelPlace> places = placeLabels(sheet, 38, 5);
        QCOMPARE(places.size(), 5);
        const QList<std::pair<int, int>> expected{{0, 37}, {0, 38}, {0, 39}, {1, 0}, {1, 1}};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(places[i].page, expected[i].first);
            QCOMPARE(places[i].position, expected[i].second);
        }
        QVERIFY(near(places[0].boxMm, QRectF(56.5, 250.1, 48.5, 25.4)));
        QVERIFY(near(places[3].boxMm, QRectF(8, 21.5, 48.5, 25.4)));
        QVERIFY(near(places[4].boxMm, QRectF(56.5, 21.5, 48.5, 25.4)));
        QCOMPARE(sheetsNeeded(sheet, 38, 5), 2);

        // Three full sheets after one label on the first.
        const QList<LabelPlace> many = placeLabels(sheet, 40, 121);
        QCOMPARE(many.first().position, 39);
        QCOMPARE(many.last().page, 3);
        QCOMPARE(many.last().position, 39);
        QCOMPARE(sheetsNeeded(sheet, 40, 121), 4);
        QCOMPARE(sheetsNeeded(sheet, 1, 40), 1);
        QCOMPARE(sheetsNeeded(sheet, 1, 41), 2);

        // A first free label off the sheet is kept on it; nothing for no labels.
        QCOMPARE(placeLabels(sheet, 0, 1).first().position, 0);
        QCOMPARE(placeLabels(sheet, 99, 2).first().position, 39);
        QCOMPARE(placeLabels(sheet, 99, 2).last().page, 1);
        QVERIFY(placeLabels(sheet, 1, 0).isEmpty());
        QCOMPARE(sheetsNeeded(sheet, 1, 0), 0);
        QVERIFY(placeLabels(customSheet(0, 3, 10, 10), 1, 4).isEmpty());
    }

    void sheetProblems_data()
    {
        QTest::addColumn<LabelSheet>("sheet");
        QTest::addColumn<QString>("problem"); // a word of the text; empty: none
        QTest::newRow("no rows") << customSheet(3, 0, 70, 37) << u"righe"_s;
        QTest::newRow("31 rows") << customSheet(3, 31, 5, 5) << u"righe"_s;
        QTest::newRow("no columns") << customSheet(0, 8, 70, 37) << u"colonne"_s;
        QTest::newRow("31 columns") << customSheet(31, 8, 5, 5) << u"colonne"_s;
        QTest::newRow("no width") << customSheet(3, 8, 0, 37) << u"larghezza"_s;
        QTest::newRow("negative height") << customSheet(3, 8, 70, -1) << u"larghezza"_s;
        QTest::newRow("negative margin") << customSheet(3, 8, 60, 30, -1) << u"negativi"_s;
        QTest::newRow("negative gap") << customSheet(3, 8, 60, 30, 0, 0, -0.5) << u"negativi"_s;
        QTest::newRow("too wide") << customSheet(3, 8, 70.1, 37) << u"210,3 mm su 210 mm"_s;
        QTest::newRow("too wide by the margin")
            << customSheet(3, 8, 70, 37, 0, 0.5) << u"in larghezza"_s;
        QTest::newRow("too tall by the gaps")
            << customSheet(3, 8, 70, 37, 0, 0, 0, 0.2) << u"297,4 mm su 297 mm"_s;
        QTest::newRow("exactly A4") << customSheet(3, 9, 70, 33) << QString();
        QTest::newRow("30 x 30") << customSheet(30, 30, 7, 9.9) << QString();
        QTest::newRow("one label") << customSheet(1, 1, 210, 297) << QString();
    }
    void sheetProblems()
    {
        QFETCH(LabelSheet, sheet);
        QFETCH(QString, problem);
        const QString text = sheetProblem(sheet);
        if (problem.isEmpty())
            QCOMPARE(text, QString());
        else
            QVERIFY2(text.contains(problem, Qt::CaseInsensitive), qPrintable(text));
    }

    void wholeNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number"); // -1: none
        QTest::newRow("plain") << u"12"_s << 12;
        QTest::newRow("blanks") << u" 7 "_s << 7;
        QTest::newRow("comma zero") << u"3,0"_s << 3;
        QTest::newRow("fraction") << u"3,5"_s << -1;
        QTest::newRow("point") << u"3.0"_s << -1;
        QTest::newRow("empty") << u""_s << -1;
        QTest::newRow("letters") << u"tre"_s << -1;
        QTest::newRow("huge") << u"1e12"_s << -1;
    }
    void wholeNumbers()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        const std::optional<int> read = readWholeNumber(text);
        QCOMPARE(read.value_or(-1), number);
    }

    void summary_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("sheets");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << 1 << 1 << u"1 etichetta su 1 foglio"_s;
        QTest::newRow("several") << 12 << 1 << u"12 etichette su 1 foglio"_s;
        QTest::newRow("sheets") << 41 << 2 << u"41 etichette su 2 fogli"_s;
        QTest::newRow("none") << 0 << 0 << u"Nessuna etichetta da stampare"_s;
    }
    void summary()
    {
        QFETCH(int, count);
        QFETCH(int, sheets);
        QFETCH(QString, text);
        QCOMPARE(labelsSummary(count, sheets), text);
    }
};

QTEST_GUILESS_MAIN(LabelSheetTest)
#include "test_label_sheet.moc"
