#pragma once

#include <QDialog>

#include <array>
#include <memory>

namespace Ui {
class TfrmAllegaCartella;
}
class QAbstractButton;
class QLabel;
class QLineEdit;

// Attachments dialog: three slots, each a file name and a description. "Sfoglia..." copies the
// chosen file into the attachments folder at once; "Applica e chiudi" writes the six texts
// into the labels of the window named in lblMemory.
class TfrmAllegaCartella final : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kSlots = 3;
    explicit TfrmAllegaCartella(QWidget* parent = nullptr);
    ~TfrmAllegaCartella() override;

    // The window the dialog works for (lblMemory).
    void setMemory(const QString& tag);
    // Fills the slots; filling a name enables that slot's "Apri".
    void setSlotTexts(const std::array<QString, kSlots>& files,
                      const std::array<QString, kSlots>& descriptions);
    // The labels that "Applica e chiudi" writes the names and descriptions into.
    void setDestination(const std::array<QLabel*, kSlots>& files,
                        const std::array<QLabel*, kSlots>& descriptions);

private:
    struct Slot
    {
        QLineEdit* file;
        QLineEdit* description;
        QAbstractButton* browse;
        QAbstractButton* open;
        QAbstractButton* clear;
    };

    void btnSfogliaClick(int slot);
    void btnApriClick(int slot);
    void imgCancellaClick(int slot);
    void txtFileChange(int slot);
    void btnApplicaClick();
    void btnAnnullaClick();

    std::unique_ptr<Ui::TfrmAllegaCartella> m_ui;
    std::array<Slot, kSlots> m_slots{};
    std::array<QLabel*, kSlots> m_fileLabels{};
    std::array<QLabel*, kSlots> m_descriptionLabels{};
};
