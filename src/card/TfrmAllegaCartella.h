#pragma once

#include <QDialog>

#include <array>
#include <memory>
#include <optional>

namespace Ui {
class TfrmAllegaCartella;
}
class QAbstractButton;
class QLineEdit;

// Attachments dialog: three slots, each a file name and a description. "Sfoglia..." copies the
// chosen file into the attachments folder at once; "Applica e chiudi" hands the six texts back
// to the window named in lblMemory.
class TfrmAllegaCartella final : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kSlots = 3;
    // The texts of the slots, each trimmed.
    struct SlotTexts
    {
        std::array<QString, kSlots> files;
        std::array<QString, kSlots> descriptions;
    };

    explicit TfrmAllegaCartella(QWidget* parent = nullptr);
    ~TfrmAllegaCartella() override;

    // Opens the dialog for the window `tag` names, on its slots: the slots "Applica e chiudi"
    // took, or nothing when the dialog is left without them. Copied files stay either way.
    static std::optional<SlotTexts> edit(QWidget* parent, const QString& tag,
                                         const SlotTexts& current);

    // The window the dialog works for (lblMemory).
    void setMemory(const QString& tag);
    // Fills the slots; filling a name enables that slot's "Apri".
    void setSlotTexts(const std::array<QString, kSlots>& files,
                      const std::array<QString, kSlots>& descriptions);
    // The slots "Applica e chiudi" took; nothing before it.
    std::optional<SlotTexts> appliedSlots() const { return m_applied; }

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
    std::optional<SlotTexts> m_applied;
};
