#include "card/TfrmAllegaCartella.h"

#include "card/attachments.h"
#include "common/text.h"
#include "ui_TfrmAllegaCartella.h"
#include "widgets/caller_mark.h"
#include "widgets/file_dialogs.h"
#include "widgets/messages.h"
#include "widgets/palette.h"
#include "widgets/shell_open.h"
#include "widgets/window_style.h"

#include <QFileInfo>

namespace {
const QString kMsgSovrascrivere =
    QStringLiteral("Attenzione: nella cartella dei documenti allegati \u00E8 presente un file con "
                   "lo stesso nome.\r\n\r\nSi vuole sovrascrivere il file esistente?");
} // namespace

TfrmAllegaCartella::TfrmAllegaCartella(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfrmAllegaCartella>())
{
    m_ui->setupUi(this);
    makeFixedDialog(this);
    setVerticalGradient(this, kSteelBlue, Qt::white);

    // The pointers exist only after setupUi. The order of the rows fixes the index used by
    // setSlotTexts and setDestination: txtFile02 is slot 1.
    m_slots = {{
        {m_ui->txtFile01, m_ui->txtDesc01, m_ui->btnSfoglia01, m_ui->btnApri01,
         m_ui->imgCancella01},
        {m_ui->txtFile02, m_ui->txtDesc02, m_ui->btnSfoglia02, m_ui->btnApri02,
         m_ui->imgCancella02},
        {m_ui->txtFile03, m_ui->txtDesc03, m_ui->btnSfoglia03, m_ui->btnApri03,
         m_ui->imgCancella03},
    }};
    for (int i = 0; i < kSlots; ++i) {
        const Slot& s = m_slots[i];
        // The index is captured by value, because the handlers run long after the loop has ended.
        connect(s.browse, &QAbstractButton::clicked, this, [this, i] { btnSfogliaClick(i); });
        connect(s.open, &QAbstractButton::clicked, this, [this, i] { btnApriClick(i); });
        connect(s.clear, &QAbstractButton::clicked, this, [this, i] { imgCancellaClick(i); });
        // textChanged also fires when code sets the text, so filling, browsing and clearing all
        // update the open button without calling txtFileChange themselves.
        connect(s.file, &QLineEdit::textChanged, this, [this, i] { txtFileChange(i); });
    }
    connect(m_ui->btnApplica, &QAbstractButton::clicked, this,
            &TfrmAllegaCartella::btnApplicaClick);
    connect(m_ui->btnAnnulla, &QAbstractButton::clicked, this,
            &TfrmAllegaCartella::btnAnnullaClick);
}

// Defined here because the unique_ptr needs the complete Ui type to delete it, and the header only
// declares that type.
TfrmAllegaCartella::~TfrmAllegaCartella() = default;

std::optional<TfrmAllegaCartella::SlotTexts>
TfrmAllegaCartella::edit(QWidget* parent, const QString& tag, const SlotTexts& current)
{
    TfrmAllegaCartella dialog(parent);
    dialog.setMemory(tag);
    dialog.setSlotTexts(current.files, current.descriptions);
    dialog.exec();
    return dialog.appliedSlots();
}

void TfrmAllegaCartella::setMemory(const QString& tag)
{
    m_ui->lblMemory->setText(tag);
}

void TfrmAllegaCartella::setSlotTexts(const std::array<QString, kSlots>& files,
                                      const std::array<QString, kSlots>& descriptions)
{
    for (int i = 0; i < kSlots; ++i) {
        m_slots[i].file->setText(trimText(files[i]));
        // Shows the start of a long name instead of its end.
        m_slots[i].file->setCursorPosition(0);
        m_slots[i].description->setText(trimText(descriptions[i]));
        m_slots[i].description->setCursorPosition(0);
    }
}

void TfrmAllegaCartella::btnSfogliaClick(int slot)
{
    const QString chosen = fileDialogs::choose(this, fileDialogs::attachFile());
    if (chosen.isEmpty())
        return;
    // The file is kept under a name that the card can store and every system can open; a name
    // that had to be changed takes no other file's place.
    const QString chosenName = QFileInfo(chosen).fileName();
    // An unchanged name may meet a file already in the folder, which leads to the question below;
    // a changed one is first given an unused name.
    QString stored = storableAttachmentName(chosenName);
    if (stored != chosenName)
        stored = unusedAttachmentName(stored, chosen);
    QLineEdit* name = m_slots[slot].file;
    name->setText(stored);
    name->setCursorPosition(0);

    // Every failure from here on is silent: the slot keeps the name.
    if (!ensureAttachmentFolder())
        return;
    // Reads the name back from the field, so that the copy is made under the name the slot really
    // holds.
    const QString destination = attachmentPath(name->text());
    if (destination.isEmpty())
        return;
    // The file already in the folder chosen again: nothing to copy, nothing to ask.
    if (isSameFile(chosen, destination))
        return;
    // The question appears only when the file exists. Any answer but Yes keeps the existing file,
    // and the slot then refers to that one.
    if (QFileInfo::exists(destination) &&
        messages::show(this, messages::Kind::Confirmation, kMsgSovrascrivere) !=
            messages::Answer::Yes)
        return;
    copyReplacing(chosen, destination);
}

void TfrmAllegaCartella::btnApriClick(int slot)
{
    // Only a plain name inside the folder is handed to the shell.
    const QString command = attachmentOpenCommand(m_slots[slot].file->text());
    if (!command.isEmpty())
        TMisc::Open(command);
}

void TfrmAllegaCartella::imgCancellaClick(int slot)
{
    // Empties only the name: the description and the file in the attachments folder stay.
    m_slots[slot].file->clear();
}

void TfrmAllegaCartella::txtFileChange(int slot)
{
    // A name of spaces counts as empty, so it leaves the button disabled.
    m_slots[slot].open->setEnabled(!trimText(m_slots[slot].file->text()).isEmpty());
}

void TfrmAllegaCartella::btnApplicaClick()
{
    if (trimText(m_ui->lblMemory->text()) == kMagazzinoMark) {
        SlotTexts applied;
        for (int i = 0; i < kSlots; ++i) {
            applied.files[i] = trimText(m_slots[i].file->text());
            applied.descriptions[i] = trimText(m_slots[i].description->text());
        }
        m_applied = applied;
        // The dialog closes only when it works for a window it knows.
        accept();
    }
}

void TfrmAllegaCartella::btnAnnullaClick()
{
    // The labels keep their old texts, but files already copied by browsing remain in the folder.
    reject();
}
