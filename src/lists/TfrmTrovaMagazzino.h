#pragma once

#include "lists/ListWindow.h"

#include <array>
#include <functional>
#include <memory>

namespace Ui {
class TfrmTrovaMagazzino;
}
class QLineEdit;

// Search window: ten fields searched by partial text, then the results as a list with a
// count line. One opening runs one search.
class TfrmTrovaMagazzino final : public ListWindow
{
    Q_OBJECT
public:
    explicit TfrmTrovaMagazzino(QWidget* parent = nullptr);
    ~TfrmTrovaMagazzino() override;

    // Who opened the window: "magazzino" for the card window, whose recall it then fills.
    void setCallerMark(const QString& mark);
    // Where a scanned code that no card has goes when the user wants a new card with it (the
    // card window's NewCardWithCode); the window closes first.
    void setNewCardTarget(std::function<void(const QString&)> target)
    {
        m_newCard = std::move(target);
    }

protected:
    void FormShow() override;
    bool mayRecall() const override;
    void closeEvent(QCloseEvent* event) override;

private:
    void btnCercaMouseDown();
    void btnCercaClick();

    std::unique_ptr<Ui::TfrmTrovaMagazzino> m_ui;
    // The search fields in the order of the record fields they search (kSearchFields).
    std::array<QLineEdit*, 10> m_fields{};
    std::function<void(const QString&)> m_newCard;
};
