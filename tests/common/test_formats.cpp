/*
 * Checks the conversions between values and their text: dates as dd/MM/yyyy, numbers with a
 * decimal comma and no thousands separator. Every test runs under each locale setting that
 * LocaleSettings adds, because the results must not change with the locale of the process. The
 * settings are saved once at the start, one is applied before each row, and the saved ones are put
 * back after it. Writing and reading are also checked against each other, so a change to one side
 * that the other does not follow shows up here.
 */
#include "common/formats.h"

#include "comma_locale.h"

#include <QtTest>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Exact comparison, sign of zero included (QCOMPARE on doubles is fuzzy).
bool sameDouble(double a, double b)
{
    // The rows "minus zero" and "negative underflow" need this: == holds 0.0 and -0.0 equal, but
    // their sign bits differ.
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
}

QString zeros(int count)
{
    return QString(count, QLatin1Char('0'));
}

} // namespace

class TestFormats : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data();
    void initTestCase();
    void init();
    void cleanup();

    void dateText_data();
    void dateText();
    void readDate_data();
    void readDate();
    void datesReadBack();
    void readNumber_data();
    void readNumber();
    void numberText_data();
    void numberText();

private:
    LocaleSettings m_locales;
};

// Rows added in initTestCase_data() are global data in Qt Test: each test function is repeated for
// each of them, on top of its own rows.
void TestFormats::initTestCase_data()
{
    LocaleSettings::addRows();
}

void TestFormats::initTestCase()
{
    m_locales.save();
}

// Qt Test calls init() before each single row, so every row starts from a freshly applied locale,
// whatever the one before it did.
void TestFormats::init()
{
    m_locales.apply();
}

// Called after a failed row too, so a failure does not leave its locale behind for the next one.
void TestFormats::cleanup()
{
    m_locales.restore();
}

// Years 1 to 9999 fit the four-digit field and are padded with zeros; any other date gives an
// empty text.
void TestFormats::dateText_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::newRow("5 March 2026") << QDate(2026, 3, 5) << QStringLiteral("05/03/2026");
    QTest::newRow("two-digit day and month") << QDate(2025, 12, 31) << QStringLiteral("31/12/2025");
    QTest::newRow("year below 1000") << QDate(999, 1, 2) << QStringLiteral("02/01/0999");
    QTest::newRow("year 1") << QDate(1, 1, 1) << QStringLiteral("01/01/0001");
    QTest::newRow("year 9999") << QDate(9999, 12, 31) << QStringLiteral("31/12/9999");
    QTest::newRow("year 10000") << QDate(10000, 1, 1) << QString();
    // QDate accepts negative years, so this date is valid and its empty text comes from the year
    // range, not from the date being invalid.
    QTest::newRow("year before Christ") << QDate(-1, 1, 1) << QString();
    QTest::newRow("invalid") << QDate() << QString();
}

void TestFormats::dateText()
{
    QFETCH(QDate, date);
    QFETCH(QString, text);
    // The :: is needed because the test slot has the same name and would hide the function under
    // test.
    QCOMPARE(::dateText(date), text);
}

void TestFormats::readDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date"); // invalid: the text is no date

    const QDate none;
    QTest::newRow("plain") << QStringLiteral("05/03/2026") << QDate(2026, 3, 5);
    QTest::newRow("leap day 2024") << QStringLiteral("29/02/2024") << QDate(2024, 2, 29);
    QTest::newRow("leap day 2000") << QStringLiteral("29/02/2000") << QDate(2000, 2, 29);
    QTest::newRow("year below 1000") << QStringLiteral("02/01/0999") << QDate(999, 1, 2);
    QTest::newRow("last date") << QStringLiteral("31/12/9999") << QDate(9999, 12, 31);
    // Blanks and control characters are trimmed at both ends, but not inside the date, and a
    // no-break space is not trimmed at all.
    QTest::newRow("blanks around") << QStringLiteral("  05/03/2026 ") << QDate(2026, 3, 5);
    QTest::newRow("controls around") << QStringLiteral("\t05/03/2026\r\n") << QDate(2026, 3, 5);

    QTest::newRow("no leap day 2025") << QStringLiteral("29/02/2025") << none;
    // 1900 is divisible by 100 but not by 400 and so is no leap year, while 2000, accepted above,
    // is one.
    QTest::newRow("no leap day 1900") << QStringLiteral("29/02/1900") << none;
    QTest::newRow("31 February") << QStringLiteral("31/02/2026") << none;
    QTest::newRow("31 April") << QStringLiteral("31/04/2026") << none;
    QTest::newRow("day 0") << QStringLiteral("00/01/2026") << none;
    QTest::newRow("day 32") << QStringLiteral("32/01/2026") << none;
    QTest::newRow("month 0") << QStringLiteral("01/00/2026") << none;
    QTest::newRow("month 13") << QStringLiteral("01/13/2026") << none;
    QTest::newRow("year 0") << QStringLiteral("01/01/0000") << none;
    // The widths are fixed at two, two and four digits; nothing shorter or longer is completed or
    // cut.
    QTest::newRow("one-digit day and month") << QStringLiteral("5/3/2026") << none;
    QTest::newRow("two-digit year") << QStringLiteral("05/03/26") << none;
    QTest::newRow("five-digit year") << QStringLiteral("05/03/20261") << none;
    QTest::newRow("dashes") << QStringLiteral("05-03-2026") << none;
    QTest::newRow("points") << QStringLiteral("05.03.2026") << none;
    QTest::newRow("year first") << QStringLiteral("2026/03/05") << none;
    QTest::newRow("blank inside") << QStringLiteral("05/03/ 2026") << none;
    QTest::newRow("sign") << QStringLiteral("+5/03/2026") << none;
    QTest::newRow("trailing letter") << QStringLiteral("05/03/2026x") << none;
    QTest::newRow("no-break space is not trimmed") << QStringLiteral("\u00A005/03/2026") << none;
    // Unicode counts these characters as digits too, so the row fails if the reader tests with
    // QChar::isDigit() instead of for 0 to 9.
    QTest::newRow("full-width digit") << QStringLiteral("\uFF105/03/2026") << none;
    QTest::newRow("Arabic-Indic digit") << QStringLiteral("0\u0665/03/2026") << none;
    QTest::newRow("empty") << QString() << none;
    QTest::newRow("blanks only") << QStringLiteral("   ") << none;
}

void TestFormats::readDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    const std::optional<QDate> read = ::readDate(text);
    // The two sides must agree on whether there is a date at all; only then is the value compared,
    // so an empty optional is not dereferenced.
    QCOMPARE(read.has_value(), date.isValid());
    if (read)
        QCOMPARE(*read, date);
}

void TestFormats::datesReadBack()
{
    // Every day of three centuries, and the first of each month of the first millennium.
    for (QDate d(1900, 1, 1); d <= QDate(2100, 12, 31); d = d.addDays(1)) {
        const std::optional<QDate> read = ::readDate(::dateText(d));
        QVERIFY2(read && *read == d, qPrintable(d.toString(Qt::ISODate)));
    }
    // These years need leading zeros, as in 01/01/0001, which the first loop does not reach.
    for (QDate d(1, 1, 1); d.year() < 1000; d = d.addMonths(1)) {
        const std::optional<QDate> read = ::readDate(::dateText(d));
        QVERIFY2(read && *read == d, qPrintable(d.toString(Qt::ISODate)));
    }
}

void TestFormats::readNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");

    const auto good = [](const char* name, const QString& text, double value) {
        QTest::newRow(name) << text << true << value;
    };
    // The 0.0 only fills the column: readNumber() compares values only when something was read.
    const auto bad = [](const char* name, const QString& text) {
        QTest::newRow(name) << text << false << 0.0;
    };

    good("whole", QStringLiteral("12"), 12);
    good("decimals", QStringLiteral("12,5"), 12.5);
    good("comma first", QStringLiteral(",5"), 0.5);
    good("comma last", QStringLiteral("5,"), 5);
    good("leading zeros", QStringLiteral("0012"), 12);
    good("plus", QStringLiteral("+7"), 7);
    good("minus", QStringLiteral("-7"), -7);
    good("minus comma first", QStringLiteral("-,5"), -0.5);
    good("blanks around", QStringLiteral(" 12,5  "), 12.5);
    good("controls around", QStringLiteral("\t12\r\n"), 12);
    // The value must be the very double that the compiler makes of 12.345; being one bit off
    // fails.
    good("nearest double", QStringLiteral("12,345"), 12.345);
    good("nearest double 2", QStringLiteral("0,30000000000000004"), 0.30000000000000004);
    good("exponent", QStringLiteral("1E3"), 1000);
    good("small e", QStringLiteral("1e3"), 1000);
    good("exponent with decimals", QStringLiteral("1,5E2"), 150);
    good("negative exponent", QStringLiteral("1,5e-2"), 0.015);
    good("exponent plus", QStringLiteral("2E+2"), 200);
    good("comma before exponent", QStringLiteral("1,E2"), 100);
    good("comma first exponent", QStringLiteral(",5E1"), 5);
    good("negative value and exponent", QStringLiteral("-1E-2"), -0.01);
    good("zero", QStringLiteral("0"), 0.0);
    good("zeros", QStringLiteral("000,000"), 0.0);
    good("minus zero", QStringLiteral("-0"), -0.0);
    // With only zeros before the E the value is 0 however large the exponent, so this must not be
    // refused as the "huge exponent" row below is.
    good("zero huge exponent", QStringLiteral("0E99999999999999999999"), 0.0);
    good("largest", QStringLiteral("1,7976931348623157E308"), std::numeric_limits<double>::max());
    good("many digits", QStringLiteral("123456789012345678901234567890"), 1.2345678901234568e29);
    good("smallest", QStringLiteral("4,9E-324"), std::numeric_limits<double>::denorm_min());
    // A value too small for a double is accepted as zero and keeps its sign, whereas one too large
    // is refused.
    good("underflow", QStringLiteral("1E-400"), 0.0);
    // The value is 1E-325, less than half the smallest double of about 4,9E-324, so it rounds to
    // zero although the exponent alone would still fit.
    good("underflow near", QStringLiteral("0,00001E-320"), 0.0);
    good("negative underflow", QStringLiteral("-1E-400"), -0.0);

    bad("empty", QString());
    bad("blanks", QStringLiteral("   "));
    bad("comma only", QStringLiteral(","));
    bad("plus only", QStringLiteral("+"));
    bad("minus only", QStringLiteral("-"));
    bad("sign and comma", QStringLiteral("+,"));
    bad("exponent only", QStringLiteral("E5"));
    bad("comma and exponent", QStringLiteral(",E5"));
    bad("exponent without digits", QStringLiteral("1E"));
    bad("exponent sign without digits", QStringLiteral("1E+"));
    bad("exponent minus without digits", QStringLiteral("1e-"));
    bad("two commas", QStringLiteral("1,2,3"));
    // The point is refused both as decimal mark and as thousands separator, so "1.000" cannot be
    // taken for either 1 or 1000.
    bad("point", QStringLiteral("1.5"));
    bad("thousands point", QStringLiteral("1.000,5"));
    bad("thousands blank", QStringLiteral("1 000"));
    bad("thousands apostrophe", QStringLiteral("1'000"));
    bad("blank after sign", QStringLiteral("- 5"));
    bad("sign after", QStringLiteral("5-"));
    bad("two signs", QStringLiteral("+-5"));
    bad("comma in exponent", QStringLiteral("1E5,5"));
    bad("two exponents", QStringLiteral("1E5E5"));
    bad("hexadecimal", QStringLiteral("0x10"));
    // Common C and C++ parsers accept "inf", "nan" and hexadecimal, so these rows guard against
    // passing the text straight to one of them.
    bad("infinity", QStringLiteral("inf"));
    bad("not a number", QStringLiteral("nan"));
    bad("trailing letter", QStringLiteral("12a"));
    bad("leading letter", QStringLiteral("a12"));
    bad("percent", QStringLiteral("12,5%"));
    bad("full-width digits", QStringLiteral("\uFF11\uFF12"));
    bad("Arabic-Indic digit", QStringLiteral("1\u0662"));
    bad("no-break space is not trimmed", QStringLiteral("\u00A012"));
    bad("overflow", QStringLiteral("1E309"));
    bad("negative overflow", QStringLiteral("-1E400"));
    bad("huge exponent", QStringLiteral("1E99999999999999999999"));
}

void TestFormats::readNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    const std::optional<double> read = ::readNumber(text);
    QCOMPARE(read.has_value(), ok);
    if (read) {
        // 17 significant digits are enough to tell any two doubles apart, so the message does not
        // show two equal numbers for a mismatch.
        QVERIFY2(sameDouble(*read, value), qPrintable(QStringLiteral("read %1, expected %2")
                                                          .arg(*read, 0, 'g', 17)
                                                          .arg(value, 0, 'g', 17)));
    }
}

void TestFormats::numberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readsBack");

    constexpr double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("zero") << 0.0 << QStringLiteral("0") << true;
    // The sign of zero is dropped in writing, although readNumber() keeps it in "-0".
    QTest::newRow("minus zero") << -0.0 << QStringLiteral("0") << true;
    QTest::newRow("decimals") << 12.5 << QStringLiteral("12,5") << true;
    QTest::newRow("whole") << 12.0 << QStringLiteral("12") << true;
    QTest::newRow("zeros before the comma kept") << 100.0 << QStringLiteral("100") << true;
    // The sum is 0.30000000000000004 as a double; rounding to 15 significant digits gives 0,3.
    QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << QStringLiteral("0,3") << true;
    QTest::newRow("negative whole") << -3.0 << QStringLiteral("-3") << true;
    QTest::newRow("no thousands separator") << 1234.5 << QStringLiteral("1234,5") << true;
    QTest::newRow("million") << 1e6 << QStringLiteral("1000000") << true;
    QTest::newRow("below one") << 0.5 << QStringLiteral("0,5") << true;
    QTest::newRow("negative below one") << -0.25 << QStringLiteral("-0,25") << true;
    QTest::newRow("cents") << 12.35 << QStringLiteral("12,35") << true;
    QTest::newRow("one third") << 1.0 / 3 << QStringLiteral("0,333333333333333") << true;
    QTest::newRow("two thirds") << 2.0 / 3 << QStringLiteral("0,666666666666667") << true;
    QTest::newRow("15 digits after the comma")
        << 0.1234567890123456 << QStringLiteral("0,123456789012346") << true;
    // At 15 digits the nines round up through every place, and the result must be "10", with
    // neither a comma nor trailing zeros after it.
    QTest::newRow("rounding carries") << 9.9999999999999995 << QStringLiteral("10") << true;
    QTest::newRow("15 digits") << 123456789012345.0 << QStringLiteral("123456789012345") << true;
    QTest::newRow("15 nines") << 999999999999999.0 << QStringLiteral("999999999999999") << true;
    QTest::newRow("1e15 in plain digits") << 1e15 << QStringLiteral("1000000000000000") << true;
    // Only 15 significant digits are kept: the last 6 rounds the 5 before it up to 6, and a zero
    // fills its place.
    QTest::newRow("16 digits rounded to 15")
        << 1234567890123456.0 << QStringLiteral("1234567890123460") << true;
    QTest::newRow("1e20") << 1e20 << QStringLiteral("100000000000000000000") << true;
    QTest::newRow("negative large") << -1.5e16 << QStringLiteral("-15000000000000000") << true;
    // Rounded to 15 digits the largest double lies beyond the range: it cannot be read back.
    QTest::newRow("largest") << std::numeric_limits<double>::max()
                             << QStringLiteral("179769313486232") + zeros(294) << false;
    // One unit less in the 15th digit than the row above stays within the range; both texts have
    // 15 + 294 = 309 digits.
    QTest::newRow("largest that reads back")
        << 1.79769313486231e308 << QStringLiteral("179769313486231") + zeros(294) << true;
    QTest::newRow("small") << 0.00001 << QStringLiteral("0,00001") << true;
    QTest::newRow("smaller") << 1e-7 << QStringLiteral("0,0000001") << true;
    QTest::newRow("small with digits") << 1.5e-10 << QStringLiteral("0,00000000015") << true;
    // No exponent is written even here: 4,94065645841247E-324 becomes 323 zeros after the comma
    // and then its 15 digits.
    QTest::newRow("smallest") << std::numeric_limits<double>::denorm_min()
                              << QStringLiteral("0,") + zeros(323) +
                                     QStringLiteral("494065645841247")
                              << true;
    // Infinities and NaN have no text of their own and are written as 0; readsBack then refers to
    // that "0", not to the original value.
    QTest::newRow("infinity") << inf << QStringLiteral("0") << true;
    QTest::newRow("minus infinity") << -inf << QStringLiteral("0") << true;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << QStringLiteral("0") << true;
}

void TestFormats::numberText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QFETCH(bool, readsBack);
    QCOMPARE(::numberText(value), text);

    // What is written reads back to a number that is written the same way.
    const std::optional<double> back = ::readNumber(text);
    QCOMPARE(back.has_value(), readsBack);
    // The texts are compared, not the doubles, because rounding loses digits: 0,333333333333333
    // reads back as a double other than 1/3, yet is written the same way again.
    if (back)
        QCOMPARE(::numberText(*back), text);
}

QTEST_GUILESS_MAIN(TestFormats)
#include "test_formats.moc"
