#pragma once

#include "archive/record.h"
#include "card/navigation.h"

#include <QWidget>

#include <array>
#include <memory>

namespace Ui {
class TfrmMagazzino;
}
class QLineEdit;
class StatusHints;
class FocusHighlight;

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

signals:
    // The window was closed (exit button or title-bar close box) and is now hidden.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct FieldControl
    {
        Field field;
        QLineEdit* edit;
        QWidget* highlight;
    };

    void FormShow();
    void cmdPrimoClick();
    void cmdIndietroClick();
    void cmdAvantiClick();
    void cmdUltimoClick();
    void btnEsciClick();
    void btnFocusClick();

    // One arrow: open the archive, decide, read, close, then the photo or the message.
    void navigate(Arrow arrow);
    // Steps of ShowCard that fill the controls from the record (all but the photo).
    void fillCard(const TSchedaProdotto& card, int number);
    // Loads the photo of the record number shown into imgFoto, or the default picture.
    void LoadPhoto();
    void setupHints();

    std::unique_ptr<Ui::TfrmMagazzino> m_ui;
    std::array<FieldControl, 17> m_fields;
    StatusHints* m_hints = nullptr;
    FocusHighlight* m_highlights = nullptr;
};
