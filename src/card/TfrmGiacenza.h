#pragma once

#include "card/stock_adjustment.h"

#include <QDialog>
#include <QPointer>

#include <memory>

namespace Ui {
class TfrmGiacenza;
}
class QLineEdit;

// The stock adjustment dialog: shows the card's current stock, takes a quantity to add or to
// subtract, computes the new total and, on "Applica e chiudi", writes it into the card's stock
// field. "Annulla" leaves the card alone.
class TfrmGiacenza final : public QDialog
{
    Q_OBJECT
public:
    using Operation = StockOperation;

    explicit TfrmGiacenza(QWidget* parent = nullptr);
    ~TfrmGiacenza() override;

    // The opener's first step, before the dialog is created: an empty (trimmed) card stock
    // becomes "0".
    static void zeroEmptyStock(QLineEdit* cardStockField);

    // Written by the opener before the dialog is shown: the operation (it sets the quantity
    // label), the card's stock as current stock and total, and the card field that "Applica e
    // chiudi" writes the total into.
    void prepare(Operation operation, const QString& cardStock, QLineEdit* cardStockField);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btnTotaleClick();
    void btnAggiornaClick();
    void btnChiudiClick();

    std::unique_ptr<Ui::TfrmGiacenza> m_ui;
    QPointer<QLineEdit> m_cardStockField;
};
