#pragma once

#include "archive/record.h"

#include <QStringList>

#include <array>
#include <utility>

namespace Ui {
class TfrmMagazzino;
}
class QLabel;
class QLineEdit;
class QWidget;
struct CardSource;
struct NumberRules;

// The card window's form: which control shows which field of a card, in one table. It fills the
// controls from a card and reads them back, tells whether they changed, and gives the fields their
// widths, focus highlights, Enter moves and number rules. The photo itself is CardPhoto's.
class CardForm final
{
public:
    static constexpr std::size_t kAttachmentSlots = 3;
    enum class Attachment { File, Description };

    // Binds the window's controls; the highlight, Enter and number filters are its children.
    CardForm(Ui::TfrmMagazzino& ui, QWidget* window);

    // Puts a card and its record number into the controls, every text trimmed and showing its
    // beginning. A paid mark that is neither of the two leaves the box as it was.
    void fill(const TSchedaProdotto& card, int number);
    // The card as the controls hold it.
    TSchedaProdotto card() const;
    // An empty new card: zeros in the number fields, not paid, no attachments, no record number.
    void clear();
    // The card shown is no longer the archived one: no attachments, no record number.
    void detachFromArchive();

    // Save's checks: empty quantities become 0, then the first field the card cannot be saved
    // with (a required field left empty, a number too long for its record field) and its
    // warning. No field when the card may be saved.
    struct Refusal
    {
        QLineEdit* field = nullptr;
        QString warning;
    };
    Refusal prepareForSave();
    // The attachment slots' texts, slot by slot.
    std::array<QString, kAttachmentSlots> attachmentTexts(Attachment part) const;
    void setAttachmentTexts(Attachment part, const std::array<QString, kAttachmentSlots>& texts);

    // "Has the card changed since it was shown, cleared or saved?": the controls' trimmed texts,
    // the record number, the paid mark and the picture, against the last markUnchanged().
    void markUnchanged();
    bool isChanged() const;
    // What the print dialogs read (the card has no printed row for the threshold).
    CardSource printSource() const;
    // The cost and stock a print filled in; only a text that differs is written.
    void keepPrintedNumbers(const QString& cost, const QString& stock);

private:
    struct EditBinding
    {
        Field field;
        QLineEdit* edit;
        QWidget* highlight;
        const NumberRules* number = nullptr; // by the field's kind; null for a text field
    };

    QLineEdit* edit(Field field) const;
    std::array<QLabel*, kAttachmentSlots> attachmentLabels(Attachment part) const;
    QStringList state() const;

    Ui::TfrmMagazzino& m_ui;
    std::array<EditBinding, 17> m_edits;
    // The attachment fields: the three files, then the three descriptions.
    std::array<std::pair<Field, QLabel*>, 2 * kAttachmentSlots> m_attachments;
    QStringList m_unchanged;
};
