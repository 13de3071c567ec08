/*
 * Works out the total of a stock change from field texts, with the label text itself deciding
 * between sum and difference.
 */
#include "card/stock_adjustment.h"

#include "common/formats.h"
#include "common/text.h"

#include <optional>

namespace {

const QString kZero = QStringLiteral("0");

QString zeroIfEmpty(const QString& text)
{
    // Trimming serves the test alone: a text with content comes back with its outer spaces.
    return trimText(text).isEmpty() ? kZero : text;
}

} // namespace

QString operationLabel(StockOperation operation)
{
    return operation == StockOperation::Add ? kLabelAggiungere : kLabelSottrarre;
}

StockTexts computeStock(const StockTexts& texts, const QString& label)
{
    StockTexts result{zeroIfEmpty(texts.stock), zeroIfEmpty(texts.quantity),
                      zeroIfEmpty(texts.total)};
    const std::optional<double> stock = readNumber(result.stock);
    const std::optional<double> quantity = readNumber(result.quantity);
    if (!stock || !quantity)
        return {kZero, kZero, kZero};

    const QString operation = trimText(label);
    // Stock "5" and quantity "8" total 13 under this label and -3 under the other.
    if (operation == kLabelAggiungere)
        result.total = numberText(*stock + *quantity);
    else if (operation == kLabelSottrarre)
        result.total = numberText(*stock - *quantity);
    return result;
}
