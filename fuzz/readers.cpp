// The number, date, money and quantity readers on arbitrary text: whatever a reader accepts
// its writer writes in a form the reader reads back to the same text; the money and quantity
// rules always give their fixed form and leave it as it is; the two ways of rounding to cents
// agree on every double; a text that fits a record field is stored without a cut.

#include "fuzz_support.h"

#include "card/entry_rules.h"
#include "card/save_rules.h"
#include "common/formats.h"
#include "common/text.h"

#include <QList>

#include <cmath>

namespace {

bool digitsOnly(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// "-"? digits ("," digits)? with no leading zero and, after a comma, no trailing zero.
bool numberForm(QStringView text)
{
    if (text.startsWith(u'-'))
        text = text.mid(1);
    const qsizetype comma = text.indexOf(u',');
    const QStringView whole = comma < 0 ? text : text.left(comma);
    if (!digitsOnly(whole) || (whole.size() > 1 && whole.front() == u'0'))
        return false;
    if (comma < 0)
        return true;
    const QStringView decimals = text.mid(comma + 1);
    return digitsOnly(decimals) && decimals.back() != u'0';
}

int significantDigits(QStringView text)
{
    QString digits;
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    qsizetype b = 0;
    while (b < digits.size() && digits.at(b) == u'0')
        ++b;
    qsizetype e = digits.size();
    while (e > b && digits.at(e - 1) == u'0')
        --e;
    return int(e - b);
}

void checkRounding(double value)
{
    if (!std::isfinite(value))
        return;
    const double magnitude = std::fabs(value);
    const double exact = entry_rules_detail::roundToCentsExact(magnitude);
#ifdef OSTRIVEL_HAVE_EXTENDED_ROUNDING
    const double extended = entry_rules_detail::roundToCentsExtended(magnitude);
    FUZZ_CHECK(exact == extended, QString::number(magnitude, 'g', 17));
#endif
    FUZZ_CHECK(roundToCents(value) == (value < 0 ? -exact : exact));
}

void checkNumber(const QString& text)
{
    const std::optional<double> value = readNumber(text);
    if (!value)
        return;
    FUZZ_CHECK(std::isfinite(*value));
    checkRounding(*value);
    const QString written = numberText(*value);
    FUZZ_CHECK(numberForm(written), written);
    FUZZ_CHECK(significantDigits(written) <= 15, written);
    const std::optional<double> again = readNumber(written);
    // Only the doubles next to the largest one may write a 15-digit form beyond the range.
    if (std::fabs(*value) < 1.79769313486231e308) {
        FUZZ_CHECK(again.has_value(), written);
        FUZZ_CHECK(numberText(*again) == written, written);
    }
}

void checkMoney(const QString& text)
{
    const QString money = moneyRule(text);
    const qsizetype comma = money.indexOf(u',');
    FUZZ_CHECK(comma > 0 && comma == money.size() - 3, money);
    FUZZ_CHECK(digitsOnly(QStringView(money).mid(comma + 1)), money);
    const QStringView whole = QStringView(money).left(comma);
    FUZZ_CHECK(numberForm(whole), money);
    FUZZ_CHECK(money != u"-0,00");
    FUZZ_CHECK(moneyRule(money) == money, money);
}

void checkQuantity(const QString& text)
{
    const QString quantity = quantityRule(text);
    FUZZ_CHECK(numberForm(quantity) && !quantity.contains(u','), quantity);
    FUZZ_CHECK(quantity != u"-0");
    FUZZ_CHECK(quantityRule(quantity) == quantity, quantity);
}

void checkDate(const QString& text)
{
    const std::optional<QDate> date = readDate(text);
    if (!date)
        return;
    FUZZ_CHECK(date->isValid());
    FUZZ_CHECK(dateText(*date) == trimText(text), text);
}

void checkFit(const QString& text)
{
    for (const FieldLayout& l : kFieldLayout) {
        const auto f = static_cast<Field>(&l - kFieldLayout.data());
        if (!fitsRecordField(f, text))
            continue;
        TSchedaProdotto card;
        card.setField(f, text);
        FUZZ_CHECK(card.field(f).size() == trimText(text).toUcs4().size(), text);
    }
    FUZZ_CHECK(recordNumberOf(text) >= 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = fuzzText(std::string(reinterpret_cast<const char*>(data), size));
    checkNumber(text);
    checkMoney(text);
    checkQuantity(text);
    checkDate(text);
    checkFit(text);

    // The input's bytes as a double and as a day: rounding and the date form on any value.
    if (size >= 8) {
        double value = 0;
        std::memcpy(&value, data + size - 8, 8);
        checkRounding(value);
        if (std::isfinite(value))
            checkNumber(numberText(value));
        qint64 day = 0;
        std::memcpy(&day, data + size - 8, 8);
        const QDate date = QDate::fromJulianDay(day % 5'000'000);
        const QString written = dateText(date);
        if (date.isValid() && date.year() >= 1 && date.year() <= 9999) {
            FUZZ_CHECK(readDate(written) == date, written);
        } else {
            FUZZ_CHECK(written.isEmpty(), written);
        }
    }
    return 0;
}
