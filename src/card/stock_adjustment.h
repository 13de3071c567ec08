#pragma once

#include <QString>

// The arithmetic of the stock adjustment dialog: the current stock plus or minus a quantity,
// all held as the texts of the dialog's fields.

enum class StockOperation { Add, Subtract };

// The label text that names each operation in the dialog (and selects it when computing).
inline const QString kLabelAggiungere = QStringLiteral("Quantit\u00E0 da aggiungere:");
inline const QString kLabelSottrarre = QStringLiteral("Quantit\u00E0 da sottrarre:");

QString operationLabel(StockOperation operation);

// The texts of the dialog's three fields: current stock, quantity and total.
struct StockTexts
{
    QString stock;
    QString quantity;
    QString total;

    friend bool operator==(const StockTexts&, const StockTexts&) = default;
};

// The compute step. A field whose trimmed text is empty becomes "0"; the stock and the quantity
// are read as they stand (no rounding), and the trimmed label chooses the sum or the difference,
// written as plain digits with a comma for decimals and a minus sign when below zero (no lower
// bound and no width limit). Any other label leaves the total as it is. When the stock or the
// quantity cannot be read, all three texts become "0".
StockTexts computeStock(const StockTexts& texts, const QString& label);
