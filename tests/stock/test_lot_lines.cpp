#include "archive_cards.h"
#include "stock/lot_lines.h"
#include "stock/movement_history.h"
#include "stock/stock_actions.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

Movement line(int record, const QString& code, MovementReason reason, qint64 quantity,
              const QString& expiry, qint64 after = 0)
{
    Movement m;
    m.at = QDateTime(QDate(2027, 1, 2), QTime(10, record));
    m.record = record;
    m.code = code;
    m.reason = reason;
    m.quantity = quantity;
    m.expiry = expiry;
    m.stockAfter = after;
    return m;
}

CardAt lotAt(int index, const QString& expiry, const QString& stock)
{
    return {
        index,
        cardWith({{Field::Codice, u"A1"_s}, {Field::DataSca, expiry}, {Field::Giacenza, stock}})};
}

} // namespace

// What the goods windows show: each lot's state, the totals and the sentence that says what an
// action did; the history's choice of lines, their totals and the export's name.
class TestLotLines : public QObject
{
    Q_OBJECT
private slots:
    void lotStates_data();
    void lotStates();
    void lotsInFefoOrder();
    void totals_data();
    void totals();
    void outcomes_data();
    void outcomes();
    void optionalRules();
    void historyOfACardOrACode();
    void historyTotals();
    void skippedLines();
    void exportNames_data();
    void exportNames();
    void exportHoldsTheLinesShown();
    void printedLinesStandInColumns();
};

void TestLotLines::lotStates_data()
{
    QTest::addColumn<QString>("expiry");
    QTest::addColumn<int>("state");
    const int valid = int(LotState::Valid);
    const int expiring = int(LotState::Expiring);
    const int expired = int(LotState::Expired);
    // Today is 01/01/2027.
    QTest::newRow("yesterday") << u"31/12/2026"_s << expired;
    QTest::newRow("today") << u"01/01/2027"_s << expiring;
    QTest::newRow("in 7 days") << u"08/01/2027"_s << expiring;
    QTest::newRow("in 8 days") << u"09/01/2027"_s << valid;
    QTest::newRow("no expiry") << QString() << valid;
    QTest::newRow("unreadable") << u"31/02/2027"_s << valid;
    QTest::newRow("blanks around") << u" 02/01/2027 "_s << expiring;
}

void TestLotLines::lotStates()
{
    QFETCH(QString, expiry);
    QFETCH(int, state);
    QCOMPARE(int(lotState(expiry, QDate(2027, 1, 1))), state);
}

void TestLotLines::lotsInFefoOrder()
{
    const QList<CardAt> lots = {lotAt(0, u"12/01/2027"_s, u"5"_s), lotAt(1, QString(), u"1"_s),
                                lotAt(2, u"05/01/2027"_s, u"2"_s),
                                lotAt(3, u"05/01/2027"_s, u"7"_s)};
    QList<int> order;
    for (const CardAt& lot : inFefoOrder(lots))
        order.append(lot.index);
    QCOMPARE(order, (QList<int>{2, 3, 0, 1}));
    // The cards come along whole.
    QCOMPARE(inFefoOrder(lots).at(1).card.field(Field::Giacenza), u"7"_s);
}

void TestLotLines::totals_data()
{
    QTest::addColumn<QStringList>("stocks");
    QTest::addColumn<QString>("text");
    QTest::newRow("several") << QStringList{u"5"_s, u"2"_s, u"4"_s}
                             << u"Totale: 11 pezzi in 3 lotti"_s;
    QTest::newRow("one of each") << QStringList{u"1"_s} << u"Totale: 1 pezzo in 1 lotto"_s;
    QTest::newRow("below zero counts as none")
        << QStringList{u"-4"_s, u"3"_s} << u"Totale: 3 pezzi in 2 lotti"_s;
}

void TestLotLines::totals()
{
    QFETCH(QStringList, stocks);
    QFETCH(QString, text);
    QList<CardAt> lots;
    for (const QString& stock : stocks)
        lots.append(lotAt(int(lots.size()), u"05/01/2027"_s, stock));
    QCOMPARE(lotsTotalText(lots), text);
}

void TestLotLines::outcomes_data()
{
    QTest::addColumn<QList<Movement>>("written");
    QTest::addColumn<QString>("text");
    using R = MovementReason;
    QTest::newRow("sale from two lots")
        << QList<Movement>{line(2, u"A1"_s, R::Vendita, -2, u"05/01/2027"_s),
                           line(1, u"A1"_s, R::Vendita, -1, u"12/01/2027"_s)}
        << u"Venduti 3 pezzi: 2 dal lotto in scadenza il 05/01/2027, 1 dal lotto del 12/01/2027."_s;
    QTest::newRow("sale of one piece")
        << QList<Movement>{line(2, u"A1"_s, R::Vendita, -1, u"05/01/2027"_s)}
        << u"Venduto 1 pezzo dal lotto in scadenza il 05/01/2027."_s;
    QTest::newRow("sale from a lot without expiry")
        << QList<Movement>{line(2, u"A1"_s, R::Vendita, -4, QString())}
        << u"Venduti 4 pezzi dal lotto senza scadenza."_s;
    QTest::newRow("receipt")
        << QList<Movement>{line(1, u"A1"_s, R::Carico, 5, u"12/01/2027"_s, 10)}
        << u"Caricati 5 pezzi nel lotto in scadenza il 12/01/2027 (giacenza del lotto: 10)."_s;
    QTest::newRow("discard, damaged")
        << QList<Movement>{line(1, u"A1"_s, R::ScartoDanneggiato, -2, u"12/01/2027"_s)}
        << u"Scartati 2 pezzi dal lotto in scadenza il 12/01/2027 (danneggiato)."_s;
    QTest::newRow("discard, expired")
        << QList<Movement>{line(3, u"A1"_s, R::ScartoScaduto, -1, u"20/12/2026"_s)}
        << u"Scartato 1 pezzo dal lotto in scadenza il 20/12/2026 (scaduto)."_s;
    QTest::newRow("undo of a sale")
        << QList<Movement>{line(1, u"A1"_s, R::Annullamento, 1, u"12/01/2027"_s)}
        << u"Annullato l'ultimo movimento: 1 pezzo tornato nel lotto in scadenza il 12/01/2027."_s;
    QTest::newRow("undo of a receipt")
        << QList<Movement>{line(1, u"A1"_s, R::Annullamento, -5, u"12/01/2027"_s)}
        << u"Annullato l'ultimo movimento: 5 pezzi tolti dal lotto in scadenza il 12/01/2027."_s;
    QTest::newRow("undo of a sale from two lots")
        << QList<Movement>{line(2, u"A1"_s, R::Annullamento, 2, u"05/01/2027"_s),
                           line(1, u"A1"_s, R::Annullamento, 1, u"12/01/2027"_s)}
        << u"Annullato l'ultimo movimento (3 pezzi tornati): 2 nel lotto in scadenza il "
           "05/01/2027, 1 nel lotto del 12/01/2027."_s;
    QTest::newRow("nothing written") << QList<Movement>{} << QString();
}

void TestLotLines::outcomes()
{
    QFETCH(QList<Movement>, written);
    QFETCH(QString, text);
    QCOMPARE(outcomeText(written), text);
}

void TestLotLines::optionalRules()
{
    QCOMPARE(optionalMoneyRule(u"  "_s), QString());
    QCOMPARE(optionalMoneyRule(u"1,5"_s), u"1,50"_s);
    QCOMPARE(optionalQuantityRule(QString()), QString());
    QCOMPARE(optionalQuantityRule(u"007"_s), u"7"_s);
}

void TestLotLines::historyOfACardOrACode()
{
    using R = MovementReason;
    const QList<Movement> journal = {
        line(1, u"A1"_s, R::Carico, 5, u"12/01/2027"_s), line(2, u"B2"_s, R::Vendita, -1, {}),
        line(3, u"A1"_s, R::Carico, 2, u"05/01/2027"_s), line(1, u"A1"_s, R::Vendita, -3, {}),
        line(3, u"A10"_s, R::Vendita, -1, {})};
    const auto records = [](const QList<Movement>& lines) {
        QList<qint64> quantities;
        for (const Movement& m : lines)
            quantities.append(m.quantity);
        return quantities;
    };
    // Newest first: the journal's last lines first.
    QCOMPARE(records(historyOf(journal, {.record = 1, .code = u"A1"_s})), (QList<qint64>{-3, 5}));
    // By code: every lot of it, and only that code (not A10).
    QCOMPARE(records(historyOf(journal, {.record = 0, .code = u" A1 "_s})),
             (QList<qint64>{-3, 2, 5}));
    QVERIFY(historyOf(journal, {.record = 0, .code = u"ZZ"_s}).isEmpty());
}

void TestLotLines::historyTotals()
{
    using R = MovementReason;
    const HistoryTotals totals =
        totalsOf({line(1, u"A1"_s, R::Carico, 5, {}), line(1, u"A1"_s, R::Vendita, -3, {}),
                  line(1, u"A1"_s, R::Annullamento, 3, {}), line(1, u"A1"_s, R::Vendita, -1, {})});
    QCOMPARE(totals.in, qint64(8));
    QCOMPARE(totals.out, qint64(4));
    QCOMPARE(totalsText(totals), u"Entrate: 8 pezzi    Uscite: 4 pezzi"_s);
    QCOMPARE(totalsText({1, 0}), u"Entrate: 1 pezzo    Uscite: 0 pezzi"_s);
}

void TestLotLines::skippedLines()
{
    QCOMPARE(skippedLinesText({}), QString());
    QCOMPARE(skippedLinesText({u"Riga 3"_s}), u"Riga 3"_s);
    QCOMPARE(skippedLinesText({u"Riga 3"_s, u"Riga 9"_s}), u"Riga 3 (e 1 altra riga non letta)"_s);
    QCOMPARE(skippedLinesText({u"Riga 3"_s, u"Riga 9"_s, u"Riga 12"_s}),
             u"Riga 3 (e 2 altre righe non lette)"_s);
}

void TestLotLines::exportNames_data()
{
    QTest::addColumn<int>("record");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("subject");
    QTest::newRow("code") << 0 << u"A1"_s << u"Movimenti_A1.csv"_s << u"Codice A1"_s;
    QTest::newRow("card") << 12 << u"A1"_s << u"Movimenti_A1.csv"_s
                          << u"Scheda n. 12 - codice A1"_s;
    QTest::newRow("card without code")
        << 12 << QString() << u"Movimenti_scheda_12.csv"_s << u"Scheda n. 12"_s;
    QTest::newRow("no file name characters")
        << 0 << u"AB/12 \u00E8:x"_s << u"Movimenti_AB_12___x.csv"_s << u"Codice AB/12 \u00E8:x"_s;
}

void TestLotLines::exportNames()
{
    QFETCH(int, record);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, subject);
    QCOMPARE(exportFileName({.record = record, .code = code}), name);
    QCOMPARE(subjectText({.record = record, .code = code}), subject);
}

void TestLotLines::exportHoldsTheLinesShown()
{
    const QList<Movement> shown = {line(1, u"A1"_s, MovementReason::Vendita, -3, u"12/01/2027"_s),
                                   line(1, u"A1"_s, MovementReason::Carico, 5, u"12/01/2027"_s)};
    const QByteArray file = historyFile(shown);
    QVERIFY(file.startsWith(movementsFileStart()));
    QCOMPARE(file.mid(movementsFileStart().size()),
             encodeMovement(shown[0]) + encodeMovement(shown[1]));
}

// The printed history: a heading, the movements in columns that line up whatever their lengths
// (a long reason, a note with a line break), the totals last.
void TestLotLines::printedLinesStandInColumns()
{
    Movement sale = line(1, u"A1"_s, MovementReason::Vendita, -3, u"12/01/2027"_s, 7);
    sale.workstation = u"cassa/anna"_s;
    Movement waste = line(2, u"A1"_s, MovementReason::ScartoDanneggiato, -12, u"20/01/2027"_s, 0);
    waste.workstation = u"magazzino/piero"_s;
    waste.note = u"confezione\nrotta"_s;
    const QStringList lines = historyReportLines({sale, waste});
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines[1], u"02/01/2027 10:01:00  Vendita                 -3        7  12/01/2027  "
                       u"cassa/anna"_s);
    QCOMPARE(lines[2], u"02/01/2027 10:02:00  Scarto danneggiato     -12        0  20/01/2027  "
                       u"magazzino/piero       confezione rotta"_s);
    // Each column begins where the heading's does.
    for (const QString& word : {u"Causale"_s, u"Scadenza"_s, u"Postazione"_s})
        QVERIFY(lines[0].indexOf(word) > 0);
    QCOMPARE(lines[0].indexOf(u"Scadenza"_s), lines[1].indexOf(u"12/01/2027"_s));
    QCOMPARE(lines[0].indexOf(u"Postazione"_s), lines[2].indexOf(u"magazzino"_s));
    QCOMPARE(lines[3], QString());
    QCOMPARE(lines[4], totalsText({0, 15}));
}

QTEST_GUILESS_MAIN(TestLotLines)
#include "test_lot_lines.moc"
