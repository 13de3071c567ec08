#pragma once

#include "output/card_report.h"

#include <QDialog>
#include <QImage>

#include <memory>

namespace Ui {
class TfrmStampaMag;
}
class QLabel;
class QPushButton;
class QRadioButton;
class PhotoView;

// What a card print dialog reads from the card window: the texts of rows 01 to 16 of the
// printed card and the paid mark, as the window shows them, and its photo.
struct CardSource
{
    report::CardValues values;
    QImage photo;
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

signals:
    // On the confirm button, before the report is made: the cost and stock as printed, an
    // empty one replaced by "0,00" or "0", for the card window to show from then on.
    void numbersFilled(const QString& cost, const QString& stock);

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
