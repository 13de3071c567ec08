#include "common/formats.h"

#include "common/text.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// `value` in decimal, left-padded with zeros to `width` digits.
QString zeroPadded(int value, int width)
{
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

} // namespace

QString dateText(QDate date)
{
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return {};
    return zeroPadded(date.day(), 2) + QLatin1Char('/') + zeroPadded(date.month(), 2) +
           QLatin1Char('/') + zeroPadded(date.year(), 4);
}

std::optional<QDate> readDate(const QString& text)
{
    const QString t = trimText(text);
    if (t.size() != 10 || t.at(2) != u'/' || t.at(5) != u'/')
        return std::nullopt;
    for (qsizetype i : {0, 1, 3, 4, 6, 7, 8, 9}) {
        if (!isAsciiDigit(t.at(i)))
            return std::nullopt;
    }
    auto number = [&t](qsizetype from, qsizetype count) {
        int value = 0;
        for (qsizetype i = from; i < from + count; ++i)
            value = value * 10 + (t.at(i).unicode() - u'0');
        return value;
    };
    // QDate has no year 0, so "00/00/0000"-like texts fail here as well.
    const QDate date(number(6, 4), number(3, 2), number(0, 2));
    if (!date.isValid())
        return std::nullopt;
    return date;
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

    // Scientific form with 15 significant digits, from std::to_chars (locale-free):
    // [-]d.dddddddddddddde[+-]ddd
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    const std::string scientific(buffer, result.ptr);

    const bool negative = scientific.front() == '-';
    const auto ePosition = scientific.find('e');
    std::string digits;
    for (std::size_t k = negative ? 1 : 0; k < ePosition; ++k) {
        if (scientific[k] != '.')
            digits += scientific[k];
    }
    int exponent = 0;
    std::from_chars(scientific.data() + ePosition + (scientific[ePosition + 1] == '+' ? 2 : 1),
                    scientific.data() + scientific.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    // Digits before the comma: the first significant digit stands for 10^exponent.
    const long long pointPosition = exponent + 1;
    const auto count = static_cast<long long>(digits.size());
    std::string plain;
    if (pointPosition <= 0)
        plain = "0," + std::string(static_cast<std::size_t>(-pointPosition), '0') + digits;
    else if (pointPosition >= count)
        plain = digits + std::string(static_cast<std::size_t>(pointPosition - count), '0');
    else
        plain = digits.substr(0, static_cast<std::size_t>(pointPosition)) + ',' +
                digits.substr(static_cast<std::size_t>(pointPosition));

    return (negative ? QStringLiteral("-") : QString()) + QString::fromLatin1(plain);
}
