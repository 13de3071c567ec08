#pragma once

#include "archive/record.h"
#include "card/navigation.h"
#include "card/stock_adjustment.h"
#include "stock/movement.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace Ui {
class TfrmMagazzino;
}
class CardForm;
class CardPhoto;
class CardPrintDialog;

// The product card window: one card at a time as a form of edit fields, with its photo and
// record number, and the arrows that browse the archive. The controls are the card being
// worked on; lblPosizione holds its record number (empty for a card not yet saved).
// Created once; shown maximised by the caller and hidden again when closed.
class TfrmMagazzino final : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmMagazzino(QWidget* parent = nullptr);
    ~TfrmMagazzino() override;

    // Puts a card read from the archive into the window, with its record number and photo.
    void ShowCard(const TSchedaProdotto& card, int number);
    // The empty state of a new card; the focus goes to txtCodice.
    void ClearCard();
    // A new card with `code` typed in (a scanned code no card had), once the card shown may be
    // left (its changes saved or given up, as the user answers); the focus in txtCodice.
    void NewCardWithCode(const QString& code);

signals:
    // The window was closed (exit button or title-bar close box) and is now hidden.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    void cmdPrimoClick();
    void cmdIndietroClick();
    void cmdAvantiClick();
    void cmdUltimoClick();
    void btnEsciClick();
    void btnFocusClick();
    void btnSalvaClick();
    void btnNuovoClick();
    void btnDuplicaClick();
    void btnAggiungiClick();
    void btnSottraiClick();
    // The search, stock alert and unpaid lists.
    void btnTrovaClick();
    void btnSottoscortaClick();
    void btnScadutiClick();
    void delDataScaClick();
    // The card print preview and print dialogs.
    void btnAnteprimaClick();
    void btnStampaClick();
    // The card shown, for a print dialog; the cost and stock it fills in come back to the card.
    void preparePrint(CardPrintDialog& dialog);
    void btnEsportaClick();
    // Labels of the card as its fields stand, on a sheet of labels.
    void btnEtichetteClick();
    void btnGuidaClick();
    // A key in txtDataSca other than Backspace, Delete, Tab or a modifier: the date picker.
    void openDatePicker();
    void openStockAdjustment(StockOperation operation);
    // Ctrl+M: the goods window on the card's code; Ctrl+H: the card's movements.
    void openGoods();
    void openHistory();
    // Shows the card of the record number shown again, as the archive now holds it.
    void reloadCard();

    // Save's first step: the field being edited is left, so that its leaving rules have run.
    void endEdit();
    // Save's steps; false when nothing was saved (a required field, the archive).
    bool saveCard();
    // The reason of a movement of `change` pieces saved now.
    MovementReason movementReason(qint64 change) const;

    // What became of the card shown before it is replaced or left.
    enum class Changes {
        None,    // nothing was changed
        Dropped, // changed, and the user dropped the changes
        Saved,   // changed, and saved on the user's answer: the archive changed too
        Kept,    // the user stays on it: Cancel, or the save failed
    };
    // Asks whether to save a changed card.
    Changes settleChanges();
    // True when the caller may go on (settleChanges did not keep the card).
    bool mayReplaceCard();
    // A card recalled from a list, once a changed card has been dealt with.
    void recallCard(const TSchedaProdotto& card, int number);

    // What an arrow takes from the archive: its step and the card it shows.
    struct Found
    {
        NavigationStep step;
        TSchedaProdotto card;
    };
    // Opens the archive, decides the arrow's step from `position`, reads its card and closes;
    // nothing, after the archive message, on a failure.
    std::optional<Found> findCard(Arrow arrow, const QString& position);
    // One arrow: the step found, the question about a changed card, then the card, its photo or
    // the message.
    void navigate(Arrow arrow);
    void btnCaricaFotoClick();
    void btnAcquisisciFotoClick();
    void btnSalvaFotoClick();
    void btnZoomFotoClick();
    void btnCancFotoClick();
    void btnAllegatiClick();

    std::unique_ptr<Ui::TfrmMagazzino> m_ui;
    std::unique_ptr<CardForm> m_form;
    std::unique_ptr<CardPhoto> m_photo;
    // The stock of the card as last read from or written to the archive (0 for a card not in
    // it), and the way the stock dialog last changed it: a Save whose stock differs writes
    // that movement to the journal.
    qint64 m_storedStock = 0;
    std::optional<StockOperation> m_lastStockOperation;
};
