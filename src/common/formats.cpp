#include "common/formats.h"

#include "common/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Writes `value` (0 <= value < 10^width) as `width` decimal digits at `out`.
void putDigits(char16_t* out, int value, int width)
{
    for (int k = width - 1; k >= 0; --k) {
        out[k] = char16_t(u'0' + value % 10);
        value /= 10;
    }
}

} // namespace

QString dateText(QDate date)
{
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day); // one calendar conversion instead of three
    if (!date.isValid() || year < 1 || year > 9999)
        return {};
    char16_t text[10] = {0, 0, u'/', 0, 0, u'/'};
    putDigits(text, day, 2);
    putDigits(text + 3, month, 2);
    putDigits(text + 6, year, 4);
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

std::optional<QDate> readDate(const QString& text)
{
    return dayMonthYearDate(trimText(text));
}

std::optional<double> readNumber(const QString& text)
{
    const QString t = trimText(text);
    const qsizetype n = t.size();
    qsizetype i = 0;

    bool negative = false;
    if (i < n && (t.at(i) == u'+' || t.at(i) == u'-')) {
        negative = t.at(i) == u'-';
        ++i;
    }

    std::string whole;
    std::string fraction;
    bool comma = false;
    for (; i < n; ++i) {
        const QChar c = t.at(i);
        if (isAsciiDigit(c))
            (comma ? fraction : whole) += char(c.unicode());
        else if (c == u',' && !comma)
            comma = true;
        else
            break;
    }
    if (whole.empty() && fraction.empty())
        return std::nullopt;

    // The exponent saturates: anything this large is out of range whatever the digits say.
    constexpr long long exponentCap = 1'000'000'000;
    long long exponent = 0;
    if (i < n && (t.at(i) == u'E' || t.at(i) == u'e')) {
        ++i;
        bool exponentNegative = false;
        if (i < n && (t.at(i) == u'+' || t.at(i) == u'-')) {
            exponentNegative = t.at(i) == u'-';
            ++i;
        }
        if (i == n || !isAsciiDigit(t.at(i)))
            return std::nullopt;
        for (; i < n && isAsciiDigit(t.at(i)); ++i) {
            exponent = exponent * 10 + (t.at(i).unicode() - u'0');
            if (exponent > exponentCap)
                exponent = exponentCap;
        }
        if (exponentNegative)
            exponent = -exponent;
    }
    if (i != n)
        return std::nullopt;

    const double zero = negative ? -0.0 : 0.0;
    // The value is 0.d1d2... x 10^order, d1 being the first non-zero digit.
    const auto wholeStart = whole.find_first_not_of('0');
    long long order = 0;
    if (wholeStart != std::string::npos) {
        order = static_cast<long long>(whole.size() - wholeStart) + exponent;
    } else {
        const auto fractionStart = fraction.find_first_not_of('0');
        if (fractionStart == std::string::npos)
            return zero;
        order = exponent - static_cast<long long>(fractionStart);
    }
    // Doubles span about 10^-324 to 10^308: far outside that the answer is known.
    if (order > 400)
        return std::nullopt;
    if (order < -400)
        return zero;

    // A C-form string for std::from_chars, which never looks at any locale.
    std::string cForm = whole.empty() ? std::string("0") : whole;
    cForm += '.';
    cForm += fraction.empty() ? std::string("0") : fraction;
    cForm += 'e';
    char exponentDigits[24];
    const auto written =
        std::to_chars(exponentDigits, exponentDigits + sizeof exponentDigits, exponent);
    cForm.append(exponentDigits, written.ptr);

    double value = 0;
    const auto [end, error] = std::from_chars(cForm.data(), cForm.data() + cForm.size(), value);
    if (error == std::errc::result_out_of_range)
        return order > 0 ? std::nullopt : std::optional<double>(zero);
    if (error != std::errc() || end != cForm.data() + cForm.size() || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

QString numberText(double value)
{
    if (!std::isfinite(value) || value == 0)
        return QStringLiteral("0");
    // A whole number below 10^15 has at most 15 digits: the plain form is its integer.
    if (std::fabs(value) < 1e15 && std::trunc(value) == value)
        return QString::number(static_cast<qint64>(value));

    // Scientific form with 15 significant digits, from std::to_chars (locale-free):
    // [-]d.dddddddddddddde[+-]ddd
    char scientific[64];
    const char* const end = std::to_chars(scientific, scientific + sizeof scientific, value,
                                          std::chars_format::scientific, 14)
                                .ptr;
    const bool negative = scientific[0] == '-';
    const char* const e = std::find(static_cast<const char*>(scientific), end, 'e');
    char digits[24];
    int count = 0;
    for (const char* k = scientific + (negative ? 1 : 0); k < e; ++k) {
        if (*k != '.')
            digits[count++] = *k;
    }
    int exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
    while (count > 1 && digits[count - 1] == '0')
        --count;

    // Digits before the comma: the first significant digit stands for 10^exponent. A double's
    // exponent lies within -324..308, so the plain form is at most 2 + 323 + 15 characters.
    const int pointPosition = exponent + 1;
    char16_t plain[400];
    int n = 0;
    if (negative)
        plain[n++] = u'-';
    const auto put = [&](char c, int times) {
        for (int k = 0; k < times; ++k)
            plain[n++] = char16_t(c);
    };
    if (pointPosition <= 0) {
        put('0', 1);
        put(',', 1);
        put('0', -pointPosition);
        for (int k = 0; k < count; ++k)
            put(digits[k], 1);
    } else {
        for (int k = 0; k < count; ++k) {
            if (k == pointPosition)
                put(',', 1);
            put(digits[k], 1);
        }
        put('0', pointPosition - count);
    }
    return QString(reinterpret_cast<const QChar*>(plain), n);
}
