#pragma once

#include "output/card_report.h"

#include <QDialog>

#include <array>
#include <memory>

namespace Ui {
class TfrmStampaMag;
}
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class PhotoView;

// The card window's controls that a card print dialog reads: the fields of rows 01 to 16 of
// the printed card, the paid mark and the photo. Empty stock and cost fields get "0" and
// "0,00" written back when the card is printed.
struct CardSource
{
    std::array<QLineEdit*, report::kTypedRows> rows{};
    QCheckBox* paid = nullptr;
    PhotoView* photo = nullptr;
};

// What the print and preview dialogs share: the choice between the card with and without its
// photo (lblMemory "con" or "senza"), the photo copied from the card window, and the filling
// of the card report on the confirm button. Only the last step differs.
class CardPrintDialog : public QDialog
{
    Q_OBJECT
public:
    // Written by the card window before the dialog is shown; the photo is copied at once.
    void setCard(const CardSource& source);

protected:
    struct Controls
    {
        QRadioButton* optUno;
        QRadioButton* optDue;
        QLabel* lblMemory;
        PhotoView* imgLogo;
        PhotoView* imgBianco;
        QPushButton* btnAnnulla;
        QPushButton* btnStampa;
    };

    explicit CardPrintDialog(QWidget* parent);
    // Called once the form is set up.
    void setControls(const Controls& controls);
    void showEvent(QShowEvent* event) override;
    // Shows or prints the filled report.
    virtual void produce(const report::Report& report) = 0;

private:
    void FormShow();
    void copyPhoto();
    void optUnoClick();
    void optDueClick();
    void btnStampaClick();
    void btnAnnullaClick();

    Controls m_controls{};
    CardSource m_card;
};

// Card print dialog: the filled card goes to the print dialog.
class TfrmStampaMag final : public CardPrintDialog
{
    Q_OBJECT
public:
    explicit TfrmStampaMag(QWidget* parent = nullptr);
    ~TfrmStampaMag() override;

protected:
    void produce(const report::Report& report) override;

private:
    std::unique_ptr<Ui::TfrmStampaMag> m_ui;
};
