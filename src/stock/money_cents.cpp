#include "stock/money_cents.h"

#include "card/entry_rules.h"

#include <QtNumeric>

#include <limits>

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

} // namespace

qint64 centsOf(const QString& money)
{
    // The money rule writes an optional "-", digits, "," and two digits.
    const QString text = moneyRule(money);
    const bool negative = text.startsWith(u'-');
    qint64 magnitude = 0;
    for (qsizetype i = negative ? 1 : 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u',')
            continue;
        if (c < u'0' || c > u'9')
            return 0; // never written by the rule
        if (qMulOverflow(magnitude, qint64(10), &magnitude) ||
            qAddOverflow(magnitude, qint64(c - u'0'), &magnitude))
            return negative ? kMin : kMax;
    }
    return negative ? -magnitude : magnitude;
}

QString centsText(qint64 cents)
{
    // Through the unsigned magnitude, so that the smallest qint64 is written too.
    const quint64 magnitude = cents < 0 ? quint64(0) - quint64(cents) : quint64(cents);
    const QString decimals = QString::number(magnitude % 100).rightJustified(2, u'0');
    return (cents < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 100) + u',' +
           decimals;
}

qint64 timesCents(qint64 cents, qint64 quantity)
{
    qint64 product = 0;
    if (qMulOverflow(cents, quantity, &product))
        return (cents < 0) != (quantity < 0) ? kMin : kMax;
    return product;
}

qint64 addCents(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (qAddOverflow(a, b, &sum))
        return a < 0 ? kMin : kMax;
    return sum;
}

qint64 markedDown(qint64 cents, int percent)
{
    const qint64 keep = 100 - qBound(0, percent, 100);
    const qint64 scaled = timesCents(cents, keep);
    // Half away from zero; a saturated product stays saturated.
    if (scaled == kMax || scaled == kMin)
        return scaled / 100;
    return scaled >= 0 ? (scaled + 50) / 100 : (scaled - 50) / 100;
}
