#include "card/entry_rules.h"

#include "common/formats.h"
#include "common/text.h"

#include <Qt>

#include <cmath>
#include <cstdint>
#include <limits>

namespace entry_rules_detail {

// value = m * 2^e with m < 2^53, so value * 100 = (m * 100) * 2^e with m * 100 < 2^60: exact in
// 64-bit integers. floor(value * 100 + 0.5) is then a shift with rounding, and dividing by 100
// a correctly rounded integer division.
double roundToCentsExact(double value)
{
    // From 2^52 on every double is a whole number: value * 100 + 0.5 drops back to value * 100.
    if (value >= 0x1p52)
        return value;
    int binaryExponent = 0;
    const double fraction = std::frexp(value, &binaryExponent); // value = fraction * 2^exp
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int shift = 53 - binaryExponent; // value = mantissa / 2^shift, shift >= 1 here
    const std::uint64_t scaled = mantissa * 100;
    // With a shift above 60 the value is below 2^-8, so value * 100 < 0.5.
    if (shift > 60)
        return 0.0;
    // floor(scaled / 2^shift + 1/2): the whole part plus the first dropped bit.
    const std::uint64_t cents = (scaled >> shift) + ((scaled >> (shift - 1)) & 1);
    if (cents == 0)
        return 0.0;

    // cents / 100 rounded to nearest (ties to even) at 53 bits: scale cents by 2^k into
    // [100 * 2^52, 100 * 2^53) so the quotient has exactly 53 bits. cents < 2^59 < 100 * 2^53.
    std::uint64_t numerator = cents;
    int k = 0;
    while (numerator < (std::uint64_t(100) << 52)) {
        numerator <<= 1;
        ++k;
    }
    std::uint64_t quotient = numerator / 100;
    const std::uint64_t remainder = numerator % 100;
    if (remainder > 50 || (remainder == 50 && (quotient & 1) != 0))
        ++quotient;
    return std::ldexp(static_cast<double>(quotient), -k);
}

#ifdef OSTRIVEL_HAVE_EXTENDED_ROUNDING
double roundToCentsExtended(double value)
{
    static_assert(std::numeric_limits<long double>::digits == 64,
                  "long double must be the x87 80-bit extended type here");
    // value has 53 significant bits and 100 has 5, so value * 100 is exact in 64 bits, and so
    // is the following + 0.5 wherever it matters for the truncation.
    const long double shifted = static_cast<long double>(value) * 100.0L + 0.5L;
    return static_cast<double>(std::trunc(shifted) / 100.0L);
}
#endif

} // namespace entry_rules_detail

double roundToCents(double value)
{
    if (!std::isfinite(value))
        return value;
    const double magnitude = std::fabs(value);
#ifdef OSTRIVEL_HAVE_EXTENDED_ROUNDING
    const double rounded = entry_rules_detail::roundToCentsExtended(magnitude);
#else
    const double rounded = entry_rules_detail::roundToCentsExact(magnitude);
#endif
    // Negative values (pasted, or a stock below zero) mirror the positive rule.
    return value < 0 ? -rounded : rounded;
}

QString moneyRule(const QString& text)
{
    const std::optional<double> value = trimText(text).isEmpty() ? std::nullopt : readNumber(text);
    return moneyText(value.value_or(0));
}

QString moneyText(double value)
{
    QString result = numberText(roundToCents(value));
    const qsizetype comma = result.indexOf(QLatin1Char(','));
    if (comma < 0)
        result += QStringLiteral(",00");
    else if (comma == result.size() - 2)
        result += QLatin1Char('0');
    return result;
}

QString quantityRule(const QString& text)
{
    const std::optional<double> value = trimText(text).isEmpty() ? std::nullopt : readNumber(text);
    return quantityText(value.value_or(0));
}

QString quantityText(double value)
{
    // floor(|value| + 0.5), exactly: the fractional part of a double is exact, so no rounding
    // of the + 0.5 can push a value just under a half up to the next whole number. The sign is
    // put back afterwards (half away from zero), so whole negatives stay as they are.
    const double magnitude = std::fabs(value);
    const double whole = std::floor(magnitude);
    const double rounded = magnitude - whole >= 0.5 ? whole + 1 : whole;
    return numberText(value < 0 ? -rounded : rounded);
}

namespace {

bool editingKey(int qtKey)
{
    return qtKey == Qt::Key_Backspace || qtKey == Qt::Key_Delete || qtKey == Qt::Key_Left ||
           qtKey == Qt::Key_Right;
}

bool singleCharacter(const QString& text, bool commaAllowed)
{
    if (text.size() != 1)
        return false;
    const char16_t c = text.at(0).unicode();
    return (c >= u'0' && c <= u'9') || (commaAllowed && c == u',');
}

} // namespace

bool moneyKeyAccepted(int qtKey, const QString& text)
{
    return editingKey(qtKey) || singleCharacter(text, true);
}

bool quantityKeyAccepted(int qtKey, const QString& text)
{
    return editingKey(qtKey) || singleCharacter(text, false);
}

bool insertsCharacter(int qtKey, const QString& text)
{
    // Backspace and Delete carry "\b" and "\x7f" as their text: they remove, never insert.
    return !editingKey(qtKey) && !text.isEmpty();
}
