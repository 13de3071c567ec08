#include "archive_cards.h"
#include "lot_cards.h"
#include "stock/sell_first_lines.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The shelf's lots to sell first on 10/06/2026 (lot_cards.h), soonest first.
QList<SellFirstLine> shelfLines()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(kArchiveFileName);
    if (!writeArchiveFile(path, lotShelf()))
        qFatal("cannot write the shelf");
    AlertSettings settings;
    settings.leadDays = {{u"Latticini"_s, 3}, {u"Surgelati"_s, 30}};
    return sellFirst(settings, QDate(2026, 6, 10), path).lines;
}

} // namespace

// What the "Da vendere subito" window shows, prints and labels of the shelf's lots.
class TestSellFirstLines : public QObject
{
    Q_OBJECT
private slots:
    void cells();
    void totals();
    void reportLines();
    void labelsOnePerPiece();
    void warnings();
};

void TestSellFirstLines::cells()
{
    const QList<SellFirstLine> lines = shelfLines();
    QCOMPARE(lines.size(), 8);
    QCOMPARE(sellFirstCells(lines[0]),
             (QStringList{u"10/06/2026"_s, u"0"_s, u"E5"_s, u"Latte"_s, u"Latticini"_s, u"2"_s,
                          u"1,60"_s, u"2,50"_s, u"60%"_s, u"0,50"_s}));
    // Without a markdown its two columns are empty.
    QCOMPARE(sellFirstCells(lines[7]),
             (QStringList{u"30/06/2026"_s, u"20"_s, u"S1"_s, u"Piselli"_s, u"Surgelati"_s, u"2"_s,
                          u"6,00"_s, u"10,00"_s, u""_s, u""_s}));
}

void TestSellFirstLines::totals()
{
    QCOMPARE(sellFirstTotalsText(shelfLines()),
             u"Lotti: 8    Valore al costo: \u20AC 25,80    Valore al prezzo: \u20AC 48,53"_s);
    QCOMPARE(sellFirstTotalsText({}),
             u"Lotti: 0    Valore al costo: \u20AC 0,00    Valore al prezzo: \u20AC 0,00"_s);
}

void TestSellFirstLines::reportLines()
{
    const QStringList report = sellFirstReportLines(shelfLines());
    QCOMPARE(report.size(), 1 + 8 + 2);
    QVERIFY(report[0].startsWith(u"Scadenza    Giorni  Codice"_s));
    QCOMPARE(report[3],
             u"12/06/2026       2  A1             Yogurt                        Latticini     "
             "             10          4,50          9,90       40%          0,59"_s);
    QCOMPARE(report[9], QString());
    QCOMPARE(report[10], sellFirstTotalsText(shelfLines()));
}

// One label per piece, the lines' order; the markdown in the note line.
void TestSellFirstLines::labelsOnePerPiece()
{
    const QList<SellFirstLine> lines = shelfLines();
    const QList<LabelContent> labels = sellFirstLabels(lines);
    QCOMPARE(labels.size(), 2 + 1 + 10 + 4 + 1 + 6 + 3 + 2);
    const LabelContent& yogurt = labels[3]; // after E5's two and A0's one
    QCOMPARE(yogurt.name, u"Yogurt"_s);
    QCOMPARE(yogurt.price, u"\u20AC 0,99"_s);
    QCOMPARE(yogurt.expiry, u"Scad. 12/06/2026"_s);
    QCOMPARE(yogurt.code, u"A1"_s);
    QCOMPARE(yogurt.note, u"Sconto 40%: \u20AC 0,59"_s);
    QCOMPARE(labels[13].price, u"\u20AC 1,10"_s);            // the other Yogurt lot
    QCOMPARE(labels[17].note, u"Sconto 40%: \u20AC 2,00"_s); // Burro, 3,33 less 40%
    QCOMPARE(labels.last().note, QString());                 // Piselli: no markdown
    QCOMPARE(labels.last().price, u"\u20AC 5,00"_s);
}

void TestSellFirstLines::warnings()
{
    QCOMPARE(settingsWarningsText({}), QString());
    QCOMPARE(settingsWarningsText({u"Uno."_s}), u"Uno."_s);
    QCOMPARE(settingsWarningsText({u"Uno."_s, u"Due."_s}), u"Uno. (e 1 altro avviso)"_s);
    QCOMPARE(settingsWarningsText({u"Uno."_s, u"Due."_s, u"Tre."_s}), u"Uno. (e 2 altri avvisi)"_s);
}

QTEST_GUILESS_MAIN(TestSellFirstLines)
#include "test_sell_first_lines.moc"
