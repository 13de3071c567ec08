/*
 * Checks the stock sum that a card's operation label selects. labels() pins the two Italian
 * labels, and compute() feeds each row's three texts and label to computeStock and compares stock,
 * quantity and total. The rows fix an order of precedence: an unreadable number resets all three
 * fields, then empty fields become 0, and only then does the label decide whether the total
 * changes.
 */
#include "card/stock_adjustment.h"

#include <QtTest>

// Lets StockTexts serve as a column type for addColumn and QFETCH. The macro has to stand at
// global scope, so it cannot move into the namespace below.
Q_DECLARE_METATYPE(StockTexts)

namespace {

const QString kAdd = QStringLiteral("Quantit\u00E0 da aggiungere:");
const QString kSubtract = QStringLiteral("Quantit\u00E0 da sottrarre:");

} // namespace

class TestStockAdjustment : public QObject
{
    Q_OBJECT
private slots:
    void labels();
    void compute_data();
    void compute();
};

void TestStockAdjustment::labels()
{
    QCOMPARE(operationLabel(StockOperation::Add), kAdd);
    QCOMPARE(operationLabel(StockOperation::Subtract), kSubtract);
}

void TestStockAdjustment::compute_data()
{
    QTest::addColumn<StockTexts>("before");
    QTest::addColumn<QString>("label");
    QTest::addColumn<StockTexts>("after");

    const auto texts = [](const char* stock, const char* quantity, const char* total) {
        return StockTexts{QString::fromUtf8(stock), QString::fromUtf8(quantity),
                          QString::fromUtf8(total)};
    };

    QTest::newRow("12 + 5") << texts("12", "5", "12") << kAdd << texts("12", "5", "17");
    QTest::newRow("12 - 5") << texts("12", "5", "12") << kSubtract << texts("12", "5", "7");
    // 12 - 20 gives -8: the total is not held at 0.
    QTest::newRow("below zero stands")
        << texts("12", "20", "12") << kSubtract << texts("12", "20", "-8");
    QTest::newRow("no limit to the card's width")
        << texts("12", "9999", "12") << kAdd << texts("12", "9999", "10011");
    QTest::newRow("negative stock from the card")
        << texts("-8", "3", "-8") << kAdd << texts("-8", "3", "-5");
    // The label is compared once trimmed.
    QTest::newRow("label with blanks around")
        << texts("1", "2", "1") << QStringLiteral("  ") + kAdd + QStringLiteral("\t")
        << texts("1", "2", "3");
    // Read as they stand: no rounding before the sum; decimals use a comma.
    QTest::newRow("decimals kept")
        << texts("1,5", "0,25", "1,5") << kAdd << texts("1,5", "0,25", "1,75");
    // Only empty fields change; blanks around a number stay in its field.
    QTest::newRow("empty fields become 0") << texts("", " ", "\t") << kAdd << texts("0", "0", "0");
    QTest::newRow("empty quantity")
        << texts(" 12 ", "", "12") << kSubtract << texts(" 12 ", "0", "12");
    QTest::newRow("empty total is recomputed")
        << texts("4", "4", "") << kAdd << texts("4", "4", "8");
    // One unreadable field clears the others too: the quantity 5 and the total 12 are lost with
    // "12a".
    QTest::newRow("unreadable stock") << texts("12a", "5", "12") << kAdd << texts("0", "0", "0");
    // A point is not a decimal sign here, so "1.5" is unreadable while "1,5" above is a number.
    QTest::newRow("unreadable quantity")
        << texts("12", "1.5", "12") << kSubtract << texts("0", "0", "0");
    // The total 9 becomes 0 although the label selects no operation. With readable numbers the
    // same kind of label keeps the total, as the next row shows.
    QTest::newRow("unreadable even with an unknown label")
        << texts("x", "5", "9") << QStringLiteral("Quantit\u00E0:") << texts("0", "0", "0");
    QTest::newRow("unknown label leaves the total")
        << texts("12", "5", "99") << QStringLiteral("Quantit\u00E0 da togliere:")
        << texts("12", "5", "99");
    QTest::newRow("label of another case")
        << texts("12", "5", "99") << QStringLiteral("quantit\u00E0 da aggiungere:")
        << texts("12", "5", "99");
    // Filling empty fields does not depend on the label: the total becomes 0, not 17.
    QTest::newRow("unknown label, empty total")
        << texts("12", "5", "") << QString() << texts("12", "5", "0");
    // 16 digits: a double keeps 15-16 significant digits and the total is written with 15,
    // in plain digits, never in exponent form.
    QTest::newRow("16 digits plus 0") << texts("1234567890123456", "0", "0") << kAdd
                                      << texts("1234567890123456", "0", "1234567890123460");
    // Above 2^53 a double cannot hold each odd integer: 9999999999999999 is read as
    // 10000000000000000, and adding 1 rounds back to that.
    QTest::newRow("16 nines plus 1") << texts("9999999999999999", "1", "0") << kAdd
                                     << texts("9999999999999999", "1", "10000000000000000");
    QTest::newRow("16 digits minus 16 digits")
        << texts("1000000000000000", "9999999999999999", "0") << kSubtract
        << texts("1000000000000000", "9999999999999999", "-9000000000000000");
}

void TestStockAdjustment::compute()
{
    QFETCH(StockTexts, before);
    QFETCH(QString, label);
    QFETCH(StockTexts, after);
    // The fields are compared one by one, so that a failure names the field that differs.
    const StockTexts result = computeStock(before, label);
    QCOMPARE(result.stock, after.stock);
    QCOMPARE(result.quantity, after.quantity);
    QCOMPARE(result.total, after.total);
}

QTEST_GUILESS_MAIN(TestStockAdjustment)
#include "test_stock_adjustment.moc"
