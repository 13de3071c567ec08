#include "stock/fefo.h"

#include <QtTest>

namespace {

// The day the cases are judged on.
const QDate kToday(2026, 6, 15);

// Lots written as "index expiry stock" separated by commas, the expiry "-" for none:
// "0 20/06/2026 5, 1 - 3".
QList<Lot> lotsOf(const QString& text)
{
    QList<Lot> lots;
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
        const QStringList f = part.simplified().split(u' ');
        Lot lot;
        lot.index = f.at(0).toInt();
        if (f.at(1) != u"-")
            lot.expiry = QDate::fromString(f.at(1), QStringLiteral("dd/MM/yyyy"));
        lot.stock = f.at(2).toLongLong();
        lots.append(lot);
    }
    return lots;
}

// The takes as "index x quantity", comma-separated.
QString takesText(const SalePlan& plan)
{
    QStringList parts;
    for (const SalePlan::Take& take : plan.takes)
        parts << QStringLiteral("%1x%2").arg(take.index).arg(take.quantity);
    return parts.join(u',');
}

QString indexesText(const QList<int>& indexes)
{
    QStringList parts;
    for (int index : indexes)
        parts << QString::number(index);
    return parts.join(u',');
}

} // namespace

class TestFefo : public QObject
{
    Q_OBJECT

private slots:
    void orderOfUse();
    void sale_data();
    void sale();
    void receipt_data();
    void receipt();
};

void TestFefo::orderOfUse()
{
    // Soonest expiry first, equal expiries by record index, no expiry last (also by index);
    // stock plays no part in the order.
    const QList<Lot> ordered =
        fefoOrder(lotsOf(QStringLiteral("5 -  1, 0 30/06/2026 2, 3 20/06/2026 0, 1 30/06/2026 4,"
                                        "2 - 9, 4 01/01/2025 -3")));
    QList<int> indexes;
    for (const Lot& lot : ordered)
        indexes << lot.index;
    QCOMPARE(indexesText(indexes), QStringLiteral("4,3,0,1,2,5"));
}

void TestFefo::sale_data()
{
    QTest::addColumn<QString>("lots");
    QTest::addColumn<qint64>("quantity");
    QTest::addColumn<bool>("useExpired");
    QTest::addColumn<QString>("takes");
    QTest::addColumn<QString>("skipped");
    QTest::addColumn<QString>("refusal");

    const QString none;
    QTest::newRow("one lot enough")
        << "0 20/06/2026 10" << qint64(4) << false << "0x4" << none << none;
    QTest::newRow("soonest first, not lowest index")
        << "0 30/06/2026 5, 1 20/06/2026 5" << qint64(3) << false << "1x3" << none << none;
    QTest::newRow("spills into the next lot")
        << "0 30/06/2026 5, 1 20/06/2026 2" << qint64(4) << false << "1x2,0x2" << none << none;
    QTest::newRow("the whole stock")
        << "0 30/06/2026 5, 1 20/06/2026 2" << qint64(7) << false << "1x2,0x5" << none << none;
    QTest::newRow("spills over three lots") << "2 22/06/2026 1, 0 21/06/2026 1, 1 23/06/2026 9"
                                            << qint64(4) << false << "0x1,2x1,1x2" << none << none;
    QTest::newRow("expired lot passed over")
        << "0 10/06/2026 5, 1 20/06/2026 5" << qint64(3) << false << "1x3"
        << "0" << none;
    QTest::newRow("expired lot used when asked")
        << "0 10/06/2026 5, 1 20/06/2026 5" << qint64(7) << true << "0x5,1x2" << none << none;
    QTest::newRow("expiring today is not expired")
        << "0 15/06/2026 2, 1 20/06/2026 5" << qint64(3) << false << "0x2,1x1" << none << none;
    QTest::newRow("expired yesterday")
        << "0 14/06/2026 2, 1 20/06/2026 5" << qint64(3) << false << "1x3"
        << "0" << none;
    QTest::newRow("lots without expiry last")
        << "0 - 5, 1 20/06/2026 2" << qint64(4) << false << "1x2,0x2" << none << none;
    QTest::newRow("no expiry after every date")
        << "0 20/06/2026 1, 1 - 5, 2 18/06/2026 1" << qint64(3) << false << "2x1,0x1,1x1" << none
        << none;
    QTest::newRow("equal expiries by index")
        << "3 20/06/2026 2, 1 20/06/2026 2" << qint64(3) << false << "1x2,3x1" << none << none;
    QTest::newRow("zero and negative stock give nothing")
        << "0 16/06/2026 0, 1 17/06/2026 -4, 2 20/06/2026 5" << qint64(5) << false << "2x5" << none
        << none;
    QTest::newRow("expired lot without stock not listed")
        << "0 01/06/2026 0, 1 01/06/2026 -2, 2 20/06/2026 3" << qint64(1) << false << "2x1" << none
        << none;
    QTest::newRow("several expired lots listed in order")
        << "4 02/06/2026 1, 1 20/06/2026 3, 3 01/06/2026 2" << qint64(1) << false << "1x1"
        << "3,4" << none;

    QTest::newRow("refused: not enough")
        << "0 20/06/2026 3, 1 25/06/2026 4" << qint64(10) << false << none << none
        << "Giacenza insufficiente: disponibili 7, richiesti 10.";
    QTest::newRow("refused: one more than the stock")
        << "0 20/06/2026 3, 1 25/06/2026 4" << qint64(8) << false << none << none
        << "Giacenza insufficiente: disponibili 7, richiesti 8.";
    QTest::newRow("refused: only expired stock")
        << "0 01/06/2026 7" << qint64(2) << false << none << "0"
        << QStringLiteral("Nessuna giacenza vendibile: le 7 unit\u00E0 disponibili sono in lotti "
                          "scaduti.");
    QTest::newRow("refused: expired stock would have been enough")
        << "0 01/06/2026 3, 1 20/06/2026 4" << qint64(6) << false << none << "0"
        << QStringLiteral("Giacenza insufficiente: disponibili 4, richiesti 6. Altre 3 unit\u00E0 "
                          "sono in lotti scaduti.");
    QTest::newRow("expired stock makes it enough when asked")
        << "0 01/06/2026 3, 1 20/06/2026 4" << qint64(6) << true << "0x3,1x3" << none << none;
    QTest::newRow("refused: negative stock is no stock")
        << "0 16/06/2026 0, 1 17/06/2026 -2" << qint64(1) << false << none << none
        << "Giacenza insufficiente: disponibili 0, richiesti 1.";
    QTest::newRow("refused: no lots") << "" << qint64(1) << false << none << none
                                      << "Giacenza insufficiente: disponibili 0, richiesti 1.";
    QTest::newRow("refused: zero quantity")
        << "0 20/06/2026 3" << qint64(0) << false << none << none
        << QStringLiteral("La quantit\u00E0 da vendere deve essere maggiore di zero.");
    QTest::newRow("refused: negative quantity")
        << "0 20/06/2026 3" << qint64(-2) << false << none << none
        << QStringLiteral("La quantit\u00E0 da vendere deve essere maggiore di zero.");
}

void TestFefo::sale()
{
    QFETCH(QString, lots);
    QFETCH(qint64, quantity);
    QFETCH(bool, useExpired);
    QFETCH(QString, takes);
    QFETCH(QString, skipped);
    QFETCH(QString, refusal);

    const SalePlan plan = planSale(lotsOf(lots), quantity, kToday, useExpired);
    QCOMPARE(takesText(plan), takes);
    QCOMPARE(indexesText(plan.skippedExpired), skipped);
    QCOMPARE(plan.refusal, refusal);
}

void TestFefo::receipt_data()
{
    QTest::addColumn<QString>("lots");
    QTest::addColumn<QDate>("expiry");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("earlier");

    const QString shelf = QStringLiteral("0 20/06/2026 3, 1 30/06/2026 2");
    QTest::newRow("existing expiry, the latest") << shelf << QDate(2026, 6, 30) << 1 << false;
    QTest::newRow("existing expiry, before a lot on the shelf")
        << shelf << QDate(2026, 6, 20) << 0 << true;
    QTest::newRow("new lot, after every lot") << shelf << QDate(2026, 7, 10) << -1 << false;
    QTest::newRow("new lot, earlier than the shelf") << shelf << QDate(2026, 6, 18) << -1 << true;
    QTest::newRow("later lot without stock does not count")
        << "0 20/06/2026 0, 1 25/06/2026 -1" << QDate(2026, 6, 18) << -1 << false;
    QTest::newRow("lot without expiry does not count")
        << "0 - 5" << QDate(2026, 6, 18) << -1 << false;
    QTest::newRow("same expiry twice: the first in order")
        << "4 20/06/2026 1, 2 20/06/2026 0" << QDate(2026, 6, 20) << 2 << false;
    QTest::newRow("no lots") << "" << QDate(2026, 6, 20) << -1 << false;
    QTest::newRow("invalid expiry joins no lot")
        << "0 - 5, 1 20/06/2026 2" << QDate() << -1 << false;
}

void TestFefo::receipt()
{
    QFETCH(QString, lots);
    QFETCH(QDate, expiry);
    QFETCH(int, index);
    QFETCH(bool, earlier);

    const ReceiptPlan plan = planReceipt(lotsOf(lots), expiry);
    QCOMPARE(plan.index, index);
    QCOMPARE(plan.earlierThanShelf, earlier);
}

QTEST_GUILESS_MAIN(TestFefo)
#include "test_fefo.moc"
