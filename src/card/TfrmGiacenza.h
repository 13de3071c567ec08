#pragma once

#include "card/stock_adjustment.h"

#include <QDialog>

#include <memory>
#include <optional>

namespace Ui {
class TfrmGiacenza;
}

// The stock adjustment dialog: shows the card's current stock, takes a quantity to add or to
// subtract, computes the new total and, on "Applica e chiudi", hands it back as the card's new
// stock. "Annulla" hands back nothing.
class TfrmGiacenza final : public QDialog
{
    Q_OBJECT
public:
    using Operation = StockOperation;

    explicit TfrmGiacenza(QWidget* parent = nullptr);
    ~TfrmGiacenza() override;

    // The opener's first step, before the dialog is created: the card's stock as it opens the
    // dialog, "0" for an empty (trimmed) one, the text as it is otherwise.
    static QString openingStock(const QString& cardStock);

    // Opens the dialog on the card's stock: the new stock (trimmed) taken by "Applica e
    // chiudi", or nothing when the dialog is left without one.
    static std::optional<QString> adjust(QWidget* parent, Operation operation,
                                         const QString& cardStock);

    // Written by the opener before the dialog is shown: the operation (it sets the quantity
    // label) and the card's stock as current stock and total.
    void prepare(Operation operation, const QString& cardStock);
    // The total "Applica e chiudi" took; nothing before it.
    std::optional<QString> newStock() const { return m_newStock; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btnTotaleClick();
    void btnAggiornaClick();
    void btnChiudiClick();

    std::unique_ptr<Ui::TfrmGiacenza> m_ui;
    std::optional<QString> m_newStock;
};
