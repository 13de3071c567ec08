/*
 * Checks the rules for money and quantity fields as plain functions, without a window: what a
 * typed text becomes and which keys are accepted. The tests repeat for each locale row, which init
 * applies and cleanup takes back, so a result that depended on the locale's decimal sign would
 * show up. The last test compares two ways of rounding to cents bit by bit over millions of
 * values, on platforms that have both.
 */
#include "card/entry_rules.h"

#include "comma_locale.h"
#include "entry_rule_cases.h"

#include <QtTest>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

// Shows the bits of the double, so that two values which print alike in decimal can still be told
// apart.
QString hex(double value)
{
    return QString::number(std::bit_cast<quint64>(value), 16);
}

} // namespace

class TestEntryRules : public QObject
{
    Q_OBJECT
private slots:
    // Rows added here are global data: QtTest runs each test function once per locale row,
    // combined with the function's own rows.
    void initTestCase_data();
    void initTestCase();
    void init();
    void cleanup();

    void moneyRule_data();
    void moneyRule();
    void quantityRule_data();
    void quantityRule();
    void keyFilters_data();
    void keyFilters();
    void exactRoundingMatchesExtended();

private:
    LocaleSettings m_locales;
};

void TestEntryRules::initTestCase_data()
{
    LocaleSettings::addRows();
}

void TestEntryRules::initTestCase()
{
    // The settings are saved once, before init changes them for the first time, so cleanup can
    // restore the same starting state after each row.
    m_locales.save();
}

void TestEntryRules::init()
{
    m_locales.apply();
}

void TestEntryRules::cleanup()
{
    m_locales.restore();
}

void TestEntryRules::moneyRule_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    QTest::newRow("nothing") << QString() << QStringLiteral("0,00");
    for (const TypedNumber& c : kMoneyCases)
        QTest::newRow(c.typed) << QString::fromUtf8(c.typed) << QString::fromUtf8(c.shown);
}

void TestEntryRules::moneyRule()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    // The :: selects the function under test, because the test method of the same name hides it.
    QCOMPARE(::moneyRule(typed), shown);
    // Leaving the field again changes nothing.
    QCOMPARE(::moneyRule(shown), shown);
}

void TestEntryRules::quantityRule_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    QTest::newRow("nothing") << QString() << QStringLiteral("0");
    for (const TypedNumber& c : kQuantityCases)
        QTest::newRow(c.typed) << QString::fromUtf8(c.typed) << QString::fromUtf8(c.shown);
}

void TestEntryRules::quantityRule()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QCOMPARE(::quantityRule(typed), shown);
    // The result goes through the rule a second time and must not change, since a field can be
    // entered and left repeatedly.
    QCOMPARE(::quantityRule(shown), shown);
}

// The two filters differ in one row: the comma is accepted for money and refused for a quantity.
// Backspace, Delete, Left and Right pass whatever text they carry, while Home, End, Up and Down
// are refused.
void TestEntryRules::keyFilters_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("money");
    QTest::addColumn<bool>("quantity");

    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << QStringLiteral("\b") << true << true;
    QTest::newRow("Backspace, no text") << int(Qt::Key_Backspace) << QString() << true << true;
    QTest::newRow("Delete") << int(Qt::Key_Delete) << QStringLiteral("\x7f") << true << true;
    QTest::newRow("Left") << int(Qt::Key_Left) << QString() << true << true;
    QTest::newRow("Right") << int(Qt::Key_Right) << QString() << true << true;
    QTest::newRow("0") << int(Qt::Key_0) << QStringLiteral("0") << true << true;
    QTest::newRow("5") << int(Qt::Key_5) << QStringLiteral("5") << true << true;
    QTest::newRow("9") << int(Qt::Key_9) << QStringLiteral("9") << true << true;
    QTest::newRow("comma") << int(Qt::Key_Comma) << QStringLiteral(",") << true << false;
    QTest::newRow("point") << int(Qt::Key_Period) << QStringLiteral(".") << false << false;
    QTest::newRow("minus") << int(Qt::Key_Minus) << QStringLiteral("-") << false << false;
    QTest::newRow("plus") << int(Qt::Key_Plus) << QStringLiteral("+") << false << false;
    QTest::newRow("space") << int(Qt::Key_Space) << QStringLiteral(" ") << false << false;
    QTest::newRow("letter") << int(Qt::Key_A) << QStringLiteral("a") << false << false;
    QTest::newRow("exponent letter") << int(Qt::Key_E) << QStringLiteral("E") << false << false;
    QTest::newRow("Home") << int(Qt::Key_Home) << QString() << false << false;
    QTest::newRow("End") << int(Qt::Key_End) << QString() << false << false;
    QTest::newRow("Up") << int(Qt::Key_Up) << QString() << false << false;
    QTest::newRow("Down") << int(Qt::Key_Down) << QString() << false << false;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << QStringLiteral("\t") << false << false;
    // Enter and Return move the focus before the filter is asked.
    QTest::newRow("Return") << int(Qt::Key_Return) << QStringLiteral("\r") << false << false;
    QTest::newRow("Ctrl+V") << int(Qt::Key_V) << QStringLiteral("\x16") << false << false;
    // With key 0 the decision rests on the text alone. It must be a single character, so "12" is
    // refused although both are digits.
    QTest::newRow("two digits at once") << 0 << QStringLiteral("12") << false << false;
    // Unicode counts this and the next one as decimal digits, so a general digit test would let
    // them in. Only 0 to 9 are accepted.
    QTest::newRow("full-width digit") << 0 << QStringLiteral("\uFF15") << false << false;
    QTest::newRow("Arabic-Indic digit") << 0 << QStringLiteral("\u0663") << false << false;
    QTest::newRow("superscript two") << 0 << QStringLiteral("\u00B2") << false << false;
}

void TestEntryRules::keyFilters()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(bool, money);
    QFETCH(bool, quantity);
    QCOMPARE(moneyKeyAccepted(key, text), money);
    QCOMPARE(quantityKeyAccepted(key, text), quantity);
}

void TestEntryRules::exactRoundingMatchesExtended()
{
#ifndef OSTRIVEL_HAVE_EXTENDED_ROUNDING
    QSKIP("this platform has no 80-bit long double to compare with");
#else
    using entry_rules_detail::roundToCentsExact;
    using entry_rules_detail::roundToCentsExtended;
    int compared = 0;
    // Returns the result instead of using QVERIFY inside, because QVERIFY in a lambda would leave
    // just the lambda and let the loops run on. The bits are compared, so even zeros of different
    // sign would count as a difference.
    auto check = [&compared](double value) {
        ++compared;
        const double exact = roundToCentsExact(value);
        const double extended = roundToCentsExtended(value);
        if (std::bit_cast<quint64>(exact) == std::bit_cast<quint64>(extended))
            return true;
        qWarning("value %s: exact %s, extended %s", qPrintable(hex(value)), qPrintable(hex(exact)),
                 qPrintable(hex(extended)));
        return false;
    };

    // Every three-decimal value up to 2000, and the doubles on either side of each half cent.
    for (int k = 0; k <= 2'000'000; ++k)
        QVERIFY(check(k / 1000.0));
    for (int k = 0; k <= 1'000'000; ++k) {
        // Half cents are where the rounding direction is decided: k = 1 gives 0.015. The doubles
        // just below and just above must round the same way in both versions.
        const double half = (k + 0.5) / 100.0;
        QVERIFY(check(half));
        QVERIFY(check(std::nextafter(half, 0.0)));
        QVERIFY(check(std::nextafter(half, 1e300)));
    }
    // Every power of two and its neighbours, across the whole range.
    for (int e = -1074; e <= 1023; ++e) {
        const double p = std::ldexp(1.0, e);
        QVERIFY(check(p));
        QVERIFY(check(std::nextafter(p, 0.0)));
        QVERIFY(check(std::nextafter(p, std::numeric_limits<double>::infinity())));
    }
    // Random doubles: any bit pattern, and values where the integer paths change (2^46..2^53).
    std::mt19937_64 random(20240229);
    for (int i = 0; i < 500'000; ++i) {
        const double any = std::fabs(std::bit_cast<double>(random()));
        // Random bits can also form an infinity or a NaN, which are left out.
        if (std::isfinite(any))
            QVERIFY(check(any));
        // The shift keeps 53 random bits, giving a factor from 1 to 2, and i % 8 moves the
        // exponent through 46 to 53.
        const double large = std::ldexp(1.0 + double(random() >> 11) / 0x1p53, 46 + int(i % 8));
        QVERIFY(check(large));
    }
    // Guards against loops that quietly shrink. The fixed ranges give 5,006,298 comparisons and
    // the large values 500,000 more; the finite random doubles, nearly 500,000, carry the total
    // past six million.
    QVERIFY(compared > 6'000'000);
#endif
}

// Plain functions need no GUI application, so this runs without a display.
QTEST_GUILESS_MAIN(TestEntryRules)
#include "test_entry_rules.moc"
