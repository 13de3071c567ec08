#include "card/entry_rules.h"

#include "comma_locale.h"

#include <QtTest>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

QString hex(double value)
{
    return QString::number(std::bit_cast<quint64>(value), 16);
}

} // namespace

class TestEntryRules : public QObject
{
    Q_OBJECT
private slots:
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

    const auto row = [](const char* typed, const char* shown) {
        QTest::newRow(typed) << QString::fromUtf8(typed) << QString::fromUtf8(shown);
    };
    // The rows every card window must show.
    QTest::newRow("nothing") << QString() << QStringLiteral("0,00");
    row("12", "12,00");
    row("12,5", "12,50");
    row("12,346", "12,35");
    row("12,344", "12,34");
    row("12,345", "12,35"); // the double lies just above the half
    row("2,675", "2,67");   // ... just below
    row("0,015", "0,01");
    row("0,004", "0,00");
    row(",5", "0,50");
    row("5,", "5,00");
    row("007", "7,00");
    row("1,2,3", "0,00");

    // More halves: the side of the double decides, an exact half goes up.
    row("0,005", "0,01");
    row("1,005", "1,00");
    row("0,125", "0,13");
    row("12,3449", "12,34");
    row("0", "0,00");
    row("0,1", "0,10");
    row("10,10", "10,10");
    row("100", "100,00");

    // Negatives (pasted): the mirror of the positive rule, two decimals stay as they are.
    row("-5", "-5,00");
    row("-5,00", "-5,00");
    row("-12,5", "-12,50");
    row("-12,345", "-12,35");
    row("-2,675", "-2,67");
    row("-0,125", "-0,13");
    row("-0,004", "0,00");
    row("+7", "7,00");

    // Exponents (pasted).
    row("1,5E2", "150,00");
    row("1e-2", "0,01");
    row("1234E-2", "12,34");
    row("12345e-3", "12,35");
    row("1E15", "1000000000000000,00");
    row("1E20", "100000000000000000000,00");
    row("1E400", "0,00");
    row("1E-400", "0,00");

    // The longest typed values: twelve characters.
    row("999999999999", "999999999999,00");
    row("123456789012", "123456789012,00");
    row("12345678901,5", "12345678901,50");
    row("1234567890,12", "1234567890,12");
    row("999999999,999", "1000000000,00");
    // Beyond 15 significant digits the general number form rounds.
    row("12345678901234,56", "12345678901234,60");

    // Blanks and unreadable texts.
    row(" 12,5 ", "12,50");
    row("\t3\t", "3,00");
    row("   ", "0,00");
    row("1.5", "0,00");
    row("1 000", "0,00");
    row("1,,5", "0,00");
    row(",", "0,00");
    row("-", "0,00");
    row("abc", "0,00");
}

void TestEntryRules::moneyRule()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QCOMPARE(::moneyRule(typed), shown);
    // Leaving the field again changes nothing.
    QCOMPARE(::moneyRule(shown), shown);
}

void TestEntryRules::quantityRule_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    const auto row = [](const char* typed, const char* shown) {
        QTest::newRow(typed) << QString::fromUtf8(typed) << QString::fromUtf8(shown);
    };
    QTest::newRow("nothing") << QString() << QStringLiteral("0");
    row("   ", "0");
    row("0012", "12");
    row("7", "7");
    row("9999", "9999");
    row("12345", "12345");
    row(" 7 ", "7");
    row("+5", "5");
    row("1,6", "2");
    row("1,4", "1");
    row("2,5", "3");
    row("0,5", "1");
    // The largest double below one half: adding 0.5 in double precision would give 1.
    row("0,49999999999999994", "0");
    row("1E3", "1000");
    row("1E20", "100000000000000000000");
    // Negatives (a stock below zero, or pasted): whole numbers stay, halves go away from zero.
    row("-3", "-3");
    row("-8", "-8");
    row("-2,5", "-3");
    row("-2,4", "-2");
    row("-0,4", "0");
    row("1,2,3", "0");
    row("1.5", "0");
    row("abc", "0");
    row("1E400", "0");
}

void TestEntryRules::quantityRule()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QCOMPARE(::quantityRule(typed), shown);
    QCOMPARE(::quantityRule(shown), shown);
}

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
    QTest::newRow("two digits at once") << 0 << QStringLiteral("12") << false << false;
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
        if (std::isfinite(any))
            QVERIFY(check(any));
        const double large = std::ldexp(1.0 + double(random() >> 11) / 0x1p53, 46 + int(i % 8));
        QVERIFY(check(large));
    }
    QVERIFY(compared > 6'000'000);
#endif
}

QTEST_GUILESS_MAIN(TestEntryRules)
#include "test_entry_rules.moc"
