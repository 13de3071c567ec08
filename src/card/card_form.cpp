#include "card/card_form.h"

#include "card/card_texts.h"
#include "card/number_kinds.h"
#include "card/save_rules.h"
#include "common/text.h"
#include "output/TfrmStampaMag.h"
#include "ui_TfrmMagazzino.h"
#include "widgets/enter_key.h"
#include "widgets/focus_highlight.h"
#include "widgets/number_field.h"

static_assert(std::size(kMsgRichiesti) == kRequiredFields.size());

CardForm::CardForm(Ui::TfrmMagazzino& ui, QWidget* window)
    : m_ui(ui), m_edits{{
                    {Field::Codice, ui.txtCodice, ui.effCodice},
                    {Field::Costo, ui.txtCosto, ui.effCosto},
                    {Field::Nome, ui.txtNome, ui.effNome},
                    {Field::Giacenza, ui.txtGiacenza, ui.effGiacenza},
                    {Field::Avviso, ui.txtAvviso, ui.effAvviso},
                    {Field::UM, ui.txtUM, ui.effUM},
                    {Field::Tipologia, ui.txtTipologia, ui.effTipologia},
                    {Field::Caratteristiche, ui.txtCaratteristiche, ui.effCaratteristiche},
                    {Field::Collocazione, ui.txtCollocazione, ui.effCollocazione},
                    {Field::Ditta, ui.txtDitta, ui.effDitta},
                    {Field::Agente, ui.txtAgente, ui.effAgente},
                    {Field::Recapito, ui.txtRecapito, ui.effRecapito},
                    {Field::Documento, ui.txtDocumento, ui.effDocumento},
                    {Field::Pagamento, ui.txtPagamento, ui.effPagamento},
                    {Field::DataSca, ui.txtDataSca, ui.effDataSca},
                    {Field::Note, ui.txtNote, ui.effNote},
                    {Field::Prezzo, ui.txtPrezzo, ui.effPrezzo},
                }},
      m_attachments{{
          {Field::File01, ui.lblFile01},
          {Field::File02, ui.lblFile02},
          {Field::File03, ui.lblFile03},
          {Field::Desc01, ui.lblDesc01},
          {Field::Desc02, ui.lblDesc02},
          {Field::Desc03, ui.lblDesc03},
      }}
{
    for (EditBinding& b : m_edits)
        b.number = numberRulesOf(b.field);

    // A field takes at most as many characters as its record field holds. The number fields
    // are limited while typing only: the program may put a longer number there (a stock total,
    // a normalised cost), which must be shown whole so that Save can refuse it rather than
    // archive it cut.
    auto* highlights = new FocusHighlight(window);
    for (const EditBinding& b : m_edits) {
        if (!b.number)
            b.edit->setMaxLength(layoutOf(b.field).width);
        highlights->add(b.edit, b.highlight);
    }

    // Enter walks the fields in record order, from the last back to the first; in txtDataSca
    // it opens the date picker instead (the window's own key filter).
    auto* enter = new EnterKeyFilter(window);
    for (std::size_t i = 0; i < m_edits.size(); ++i) {
        if (m_edits[i].field != Field::DataSca)
            enter->addMove(m_edits[i].edit, m_edits[(i + 1) % m_edits.size()].edit);
    }

    // Installed after the Enter filter, so the number filter sees keys first.
    auto* numbers = new NumberFieldFilter(window);
    for (const EditBinding& b : m_edits) {
        if (b.number)
            numbers->add(b.edit, *b.number,
                         {.maxTyped = layoutOf(b.field).width, .showStartWhenLeft = true});
    }
}

void CardForm::fill(const TSchedaProdotto& card, int number)
{
    // setText leaves the view at the end of a long text; every field shows its beginning.
    for (const EditBinding& b : m_edits) {
        b.edit->setText(trimText(card.field(b.field)));
        b.edit->setCursorPosition(0);
    }
    // card() writes one of the two marks whatever was read, so a card filled with some other mark
    // takes on the box's previous state when it is read back.
    const QString pagato = trimText(card.field(Field::Pagato));
    if (pagato == kPagatoSi)
        m_ui.chkPagato->setChecked(true);
    else if (pagato == kPagatoNo)
        m_ui.chkPagato->setChecked(false);
    for (const auto& [field, label] : m_attachments)
        label->setText(trimText(card.field(field)));
    m_ui.lblPosizione->setText(QString::number(number));
}

TSchedaProdotto CardForm::card() const
{
    TSchedaProdotto card;
    // The texts are passed on as typed, without the trimming that fill() and state() apply.
    for (const EditBinding& b : m_edits)
        card.setField(b.field, b.edit->text());
    card.setField(Field::Pagato, m_ui.chkPagato->isChecked() ? kPagatoSi : kPagatoNo);
    for (const auto& [field, label] : m_attachments)
        card.setField(field, label->text());
    return card;
}

void CardForm::clear()
{
    // The kind of number is told by the address of its rules, so a binding must point to
    // kMoneyField itself; a copy with equal values would get the quantity zero.
    for (const EditBinding& b : m_edits) {
        if (!b.number)
            b.edit->clear();
        else
            b.edit->setText(b.number == &kMoneyField ? kTextZeroMoney : kTextZeroQuantity);
    }
    m_ui.chkPagato->setChecked(false);
    detachFromArchive();
}

// The edit fields, the paid box and the photo keep their contents, so the same data can go on as a
// card without a record number.
void CardForm::detachFromArchive()
{
    for (const auto& [field, label] : m_attachments)
        label->clear();
    m_ui.lblPosizione->clear();
}

// The zeros are put in before the checks so that these see the final texts, and they stay in the
// fields even when the card is then refused. Only quantities are filled in: an empty Costo or
// Prezzo is left empty.
CardForm::Refusal CardForm::prepareForSave()
{
    for (const EditBinding& b : m_edits) {
        if (b.number == &kQuantityField && trimText(b.edit->text()).isEmpty())
            b.edit->setText(kTextZeroQuantity);
    }
    // Fields and warnings are matched by index, so kRequiredFields and kMsgRichiesti must keep the
    // same order; the same holds for the pair used by the length check.
    for (std::size_t i = 0; i < kRequiredFields.size(); ++i) {
        QLineEdit* field = edit(kRequiredFields[i]);
        if (trimText(field->text()).isEmpty())
            return {field, kMsgRichiesti[i]};
    }
    // A number cut to its record field would be archived as another number.
    for (std::size_t i = 0; i < kWholeNumberFields.size(); ++i) {
        QLineEdit* field = edit(kWholeNumberFields[i]);
        if (!fitsRecordField(kWholeNumberFields[i], field->text()))
            return {field, kMsgTroppoLunghi[i]};
    }
    return {};
}

QLineEdit* CardForm::edit(Field field) const
{
    for (const EditBinding& b : m_edits) {
        if (b.field == field)
            return b.edit;
    }
    // Asking for a field without an edit row, such as Pagato or File01, is undefined behaviour, so
    // callers may pass only fields of m_edits.
    Q_UNREACHABLE();
}

std::array<QLabel*, CardForm::kAttachmentSlots> CardForm::attachmentLabels(Attachment part) const
{
    // For descriptions the offset is 3, so slot 1 reads entry 4, lblDesc02.
    const std::size_t first = part == Attachment::File ? 0 : kAttachmentSlots;
    std::array<QLabel*, kAttachmentSlots> labels{};
    for (std::size_t i = 0; i < kAttachmentSlots; ++i)
        labels[i] = m_attachments[first + i].second;
    return labels;
}

std::array<QString, CardForm::kAttachmentSlots> CardForm::attachmentTexts(Attachment part) const
{
    std::array<QString, kAttachmentSlots> texts;
    const auto labels = attachmentLabels(part);
    for (std::size_t i = 0; i < kAttachmentSlots; ++i)
        texts[i] = labels[i]->text();
    return texts;
}

void CardForm::setAttachmentTexts(Attachment part,
                                  const std::array<QString, kAttachmentSlots>& texts)
{
    const auto labels = attachmentLabels(part);
    for (std::size_t i = 0; i < kAttachmentSlots; ++i)
        labels[i]->setText(texts[i]);
}

QStringList CardForm::state() const
{
    QStringList state;
    for (const EditBinding& b : m_edits)
        state << trimText(b.edit->text());
    for (const auto& [field, label] : m_attachments)
        state << trimText(label->text());
    // The cache key identifies the image object's contents without comparing pixels, so loading
    // the same picture file again counts as a change.
    state << trimText(m_ui.lblPosizione->text())
          << QString::number(int(m_ui.chkPagato->isChecked()))
          << QString::number(m_ui.imgFoto->image().cacheKey());
    return state;
}

void CardForm::markUnchanged()
{
    m_unchanged = state();
}

// Until the first markUnchanged() the stored list is empty and the form counts as changed.
bool CardForm::isChanged() const
{
    return state() != m_unchanged;
}

CardSource CardForm::printSource() const
{
    CardSource source;
    std::size_t row = 0;
    for (const EditBinding& b : m_edits) {
        if (b.field != Field::Avviso)
            source.values.rows.at(row++) = b.edit->text();
    }
    source.values.paid = m_ui.chkPagato->isChecked();
    source.photo = m_ui.imgFoto->image();
    return source;
}

void CardForm::keepPrintedNumbers(const QString& cost, const QString& stock)
{
    for (const auto& [field, text] :
         {std::pair(Field::Costo, cost), std::pair(Field::Giacenza, stock)}) {
        QLineEdit* const shown = edit(field);
        if (shown->text() != text)
            shown->setText(text);
    }
}
