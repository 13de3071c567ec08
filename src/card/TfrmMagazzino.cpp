#include "card/TfrmMagazzino.h"

#include "archive/archive.h"
#include "archive/archive_texts.h"
#include "card/TfrmAllegaCartella.h"
#include "card/TfrmCalendario.h"
#include "card/TfrmGiacenza.h"
#include "card/TfrmWebCam.h"
#include "card/TfrmZoom.h"
#include "card/card_form.h"
#include "card/card_hints.h"
#include "card/card_photo.h"
#include "card/card_texts.h"
#include "card/photo_store.h"
#include "card/save_rules.h"
#include "codes/TfrmEtichette.h"
#include "codes/label_content.h"
#include "common/formats.h"
#include "common/text.h"
#include "lists/TfrmDaSaldare.h"
#include "lists/TfrmSottoscorta.h"
#include "lists/TfrmTrovaMagazzino.h"
#include "output/TfrmAnteprimaMag.h"
#include "output/TfrmExpMagazzino.h"
#include "output/TfrmStampaMag.h"
#include "stock/TfrmCaricoScarico.h"
#include "stock/TfrmMovimenti.h"
#include "stock/stock_actions.h"
#include "ui_TfrmMagazzino.h"
#include "widgets/caller_mark.h"
#include "widgets/file_dialogs.h"
#include "widgets/help.h"
#include "widgets/messages.h"
#include "widgets/modal.h"
#include "widgets/picker_field.h"
#include "widgets/screen_fit.h"
#include "widgets/shortcuts.h"
#include "widgets/window_style.h"

#include <QCloseEvent>
#include <QShowEvent>

TfrmMagazzino::TfrmMagazzino(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::TfrmMagazzino>())
{
    m_ui->setupUi(this);
    setVerticalGradient(this, QColor(0x9D, 0xB5, 0xCA), Qt::white);
    fitPanelToWindow(this, m_ui->panContainer);

    addCardHints(*m_ui, this);
    m_form = std::make_unique<CardForm>(*m_ui, this);
    m_photo = std::make_unique<CardPhoto>(m_ui->imgFoto, m_ui->imgBianco);
    new PickerFieldFilter(
        m_ui->txtDataSca, [this] { openDatePicker(); }, this);

    using Handler = void (TfrmMagazzino::*)();
    const std::pair<QAbstractButton*, Handler> clicks[] = {
        {m_ui->cmdPrimo, &TfrmMagazzino::cmdPrimoClick},
        {m_ui->cmdIndietro, &TfrmMagazzino::cmdIndietroClick},
        {m_ui->cmdAvanti, &TfrmMagazzino::cmdAvantiClick},
        {m_ui->cmdUltimo, &TfrmMagazzino::cmdUltimoClick},
        {m_ui->btnEsci, &TfrmMagazzino::btnEsciClick},
        {m_ui->btnFocus, &TfrmMagazzino::btnFocusClick},
        {m_ui->btnSalva, &TfrmMagazzino::btnSalvaClick},
        {m_ui->btnNuovo, &TfrmMagazzino::btnNuovoClick},
        {m_ui->btnDuplica, &TfrmMagazzino::btnDuplicaClick},
        {m_ui->btnAggiungi, &TfrmMagazzino::btnAggiungiClick},
        {m_ui->btnSottrai, &TfrmMagazzino::btnSottraiClick},
        {m_ui->delDataSca, &TfrmMagazzino::delDataScaClick},
        {m_ui->btnCaricaFoto, &TfrmMagazzino::btnCaricaFotoClick},
        {m_ui->btnAcquisisciFoto, &TfrmMagazzino::btnAcquisisciFotoClick},
        {m_ui->btnSalvaFoto, &TfrmMagazzino::btnSalvaFotoClick},
        {m_ui->btnZoomFoto, &TfrmMagazzino::btnZoomFotoClick},
        {m_ui->btnCancFoto, &TfrmMagazzino::btnCancFotoClick},
        {m_ui->btnAllegati, &TfrmMagazzino::btnAllegatiClick},
        {m_ui->btnTrova, &TfrmMagazzino::btnTrovaClick},
        {m_ui->btnSottoscorta, &TfrmMagazzino::btnSottoscortaClick},
        {m_ui->btnScaduti, &TfrmMagazzino::btnScadutiClick},
        {m_ui->btnAnteprima, &TfrmMagazzino::btnAnteprimaClick},
        {m_ui->btnStampa, &TfrmMagazzino::btnStampaClick},
        {m_ui->btnEsporta, &TfrmMagazzino::btnEsportaClick},
        {m_ui->btnEtichette, &TfrmMagazzino::btnEtichetteClick},
        {m_ui->btnGuida, &TfrmMagazzino::btnGuidaClick},
    };
    for (const auto& [button, handler] : clicks)
        connect(button, &QAbstractButton::clicked, this, handler);

    // The keyboard's road to the buttons most used, beside Tab.
    const std::pair<QAbstractButton*, QKeySequence> keys[] = {
        {m_ui->btnSalva, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {m_ui->btnNuovo, QKeySequence(Qt::CTRL | Qt::Key_N)},
        {m_ui->cmdIndietro, QKeySequence(Qt::Key_PageUp)},
        {m_ui->cmdAvanti, QKeySequence(Qt::Key_PageDown)},
        {m_ui->cmdPrimo, QKeySequence(Qt::CTRL | Qt::Key_Home)},
        {m_ui->cmdUltimo, QKeySequence(Qt::CTRL | Qt::Key_End)},
        {m_ui->btnStampa, QKeySequence(Qt::CTRL | Qt::Key_P)},
        {m_ui->btnGuida, QKeySequence(Qt::Key_F1)},
        {m_ui->btnEtichette, QKeySequence(Qt::CTRL | Qt::Key_E)},
    };
    for (const auto& [button, sequence] : keys)
        pressOnKeys(button, sequence);
    // The goods of the card's code and the card's movements have keys and no button, so that
    // nothing placed on the card moves.
    runOnKeys(this, QKeySequence(Qt::CTRL | Qt::Key_M), [this] { openGoods(); });
    runOnKeys(this, QKeySequence(Qt::CTRL | Qt::Key_H), [this] { openHistory(); });
}

// Defaulted here because the header only forward-declares the types held by unique_ptr, and
// deleting them needs their full definitions.
TfrmMagazzino::~TfrmMagazzino() = default;

void TfrmMagazzino::ShowCard(const TSchedaProdotto& card, int number)
{
    m_form->fill(card, number);
    m_photo->load(m_ui->lblPosizione->text());
    m_form->markUnchanged();
    m_storedStock = stockOf(card);
    m_lastStockOperation.reset();
}

void TfrmMagazzino::ClearCard()
{
    m_form->clear();
    m_photo->clear();
    m_ui->txtCodice->setFocus();
    m_form->markUnchanged();
    m_storedStock = 0;
    m_lastStockOperation.reset();
}

void TfrmMagazzino::NewCardWithCode(const QString& code)
{
    if (!mayReplaceCard())
        return;
    ClearCard();
    m_ui->txtCodice->setText(code);
    m_ui->txtCodice->setCursorPosition(int(code.size()));
}

std::optional<TfrmMagazzino::Found> TfrmMagazzino::findCard(Arrow arrow, const QString& position)
{
    // The card is read into a local copy and the archive closed before any control changes, so
    // a failure anywhere, the close included, leaves the window as it was.
    Found found;
    try {
        Archive archive = Archive::OpenArchive();
        found.step = navigationStep(arrow, position, archive.CardCount());
        if (found.step.action == NavigationStep::Action::ShowCard)
            found.card = archive.ReadCard(found.step.number - 1);
        archive.CloseArchive();
    } catch (const ArchiveError& error) {
        qWarning("Browsing the archive failed: %s", error.what());
        messages::show(this, messages::Kind::Error, archiveFailureText(error.problem()));
        return std::nullopt;
    }
    return found;
}

void TfrmMagazzino::navigate(Arrow arrow)
{
    const QString position = m_ui->lblPosizione->text();
    std::optional<Found> found = findCard(arrow, position);
    if (!found)
        return;

    // The photo is read and any message waits for the user only after the archive is closed.
    // Only an arrow that replaces the card asks about its changes.
    if (found->step.action == NavigationStep::Action::ShowCard) {
        switch (settleChanges()) {
        case Changes::Kept:
            return;
        case Changes::Saved:
            // The card read may be the one just saved, as it was before (First on card 1), and a
            // new card saved is a new last card: the arrow looks again, from where it started.
            found = findCard(arrow, position);
            if (!found)
                return;
            break;
        case Changes::None:
        case Changes::Dropped:
            break;
        }
    }
    if (found->step.action == NavigationStep::Action::ShowCard) {
        ShowCard(found->card, found->step.number);
    } else {
        if (found->step.clearPosition)
            m_ui->lblPosizione->clear();
        if (found->step.action == NavigationStep::Action::ReportEmpty)
            messages::show(this, messages::Kind::Information, kMsgArchivioVuoto);
    }
}

void TfrmMagazzino::openDatePicker()
{
    if (const std::optional<QDate> day = TfrmCalendario::pick(this)) {
        m_ui->txtDataSca->setText(dateText(*day));
        m_ui->txtDataSca->setCursorPosition(0);
    }
}

void TfrmMagazzino::delDataScaClick()
{
    m_ui->txtDataSca->clear();
}

void TfrmMagazzino::btnAggiungiClick()
{
    openStockAdjustment(StockOperation::Add);
}

void TfrmMagazzino::btnSottraiClick()
{
    openStockAdjustment(StockOperation::Subtract);
}

void TfrmMagazzino::openStockAdjustment(StockOperation operation)
{
    QLineEdit* const stock = m_ui->txtGiacenza;
    if (const QString opening = TfrmGiacenza::openingStock(stock->text()); opening != stock->text())
        stock->setText(opening);
    if (const std::optional<QString> total = TfrmGiacenza::adjust(this, operation, stock->text())) {
        stock->setText(*total);
        stock->setCursorPosition(0);
        m_lastStockOperation = operation;
    }
}

void TfrmMagazzino::openGoods()
{
    // The goods window rewrites stocks: a changed card is settled first, and the card shown is
    // read again afterwards, so that a later Save does not write back the stock it had.
    if (!mayReplaceCard())
        return;
    if (TfrmCaricoScarico::open(this, m_ui->txtCodice->text()))
        reloadCard();
}

void TfrmMagazzino::openHistory()
{
    const HistorySubject subject{.record = recordNumberOf(m_ui->lblPosizione->text()),
                                 .code = trimText(m_ui->txtCodice->text())};
    if (subject.record > 0 || !subject.code.isEmpty())
        TfrmMovimenti::open(this, subject);
}

void TfrmMagazzino::reloadCard()
{
    const int number = recordNumberOf(m_ui->lblPosizione->text());
    if (number <= 0)
        return;
    TSchedaProdotto card;
    try {
        Archive archive = Archive::OpenArchive();
        card = archive.ReadCard(number - 1);
        archive.CloseArchive();
    } catch (const ArchiveError& error) {
        qWarning("Reading the card again failed: %s", error.what());
        messages::show(this, messages::Kind::Error, archiveFailureText(error.problem()));
        return;
    }
    ShowCard(card, number);
}

void TfrmMagazzino::endEdit()
{
    // The hidden btnFocus cannot take the focus in Qt; the window itself takes it instead. The
    // field gets the same focus-out, so its highlight hides and its leaving rule runs, and when
    // a message box closes the focus comes back to the window, not to the first field.
    setFocus(Qt::OtherFocusReason);
}

MovementReason TfrmMagazzino::movementReason(qint64 change) const
{
    // The stock dialog's sign names the movement when the change goes its way.
    if (m_lastStockOperation == StockOperation::Add && change > 0)
        return MovementReason::Carico;
    if (m_lastStockOperation == StockOperation::Subtract && change < 0)
        return MovementReason::Vendita;
    return MovementReason::Rettifica;
}

void TfrmMagazzino::btnSalvaClick()
{
    saveCard();
}

bool TfrmMagazzino::saveCard()
{
    endEdit();
    if (const CardForm::Refusal refusal = m_form->prepareForSave(); refusal.field) {
        messages::show(this, messages::Kind::Warning, refusal.warning);
        refusal.field->setFocus();
        return false;
    }

    const TSchedaProdotto card = m_form->card();
    const int shown = recordNumberOf(m_ui->lblPosizione->text());
    int number = 0;
    try {
        // The card and, when its stock changed, the movement: one step.
        number = saveCardWithMovement(shown > 0 ? shown - 1 : -1, card, m_storedStock,
                                      movementReason(stockOf(card) - m_storedStock));
        m_ui->lblPosizione->setText(QString::number(number));
        m_storedStock = stockOf(card);
        m_lastStockOperation.reset();
    } catch (const ArchiveError& error) {
        qWarning("Saving the card failed: %s", error.what());
        messages::show(this, messages::Kind::Error, archiveFailureText(error.problem()));
        return false;
    }
    const bool photoStored = m_photo->store(number);
    m_form->markUnchanged();
    messages::show(this, messages::Kind::Information,
                   shown > 0 ? kMsgSchedaAggiornata : kMsgSchedaInserita);
    if (!photoStored)
        messages::show(this, messages::Kind::Warning, kMsgFotoNonSalvata);
    return true;
}

void TfrmMagazzino::btnNuovoClick()
{
    if (!mayReplaceCard())
        return;
    ClearCard();
    m_ui->txtCodice->setFocus();
}

void TfrmMagazzino::btnDuplicaClick()
{
    if (trimText(m_ui->lblPosizione->text()).isEmpty()) {
        messages::show(this, messages::Kind::Warning, kMsgDuplicaNonArchiviata);
        return;
    }
    m_form->detachFromArchive();
    // The copy is a new lot: its whole stock is a movement when it is saved.
    m_storedStock = 0;
    m_lastStockOperation.reset();
    m_photo->showDefault();
    m_ui->txtCodice->setFocus();
    // The copy starts as shown: only what is typed into it from now on counts as a change.
    m_form->markUnchanged();
    messages::show(this, messages::Kind::Information, kMsgDuplicaPronta);
}

void TfrmMagazzino::cmdPrimoClick()
{
    navigate(Arrow::First);
}

void TfrmMagazzino::cmdIndietroClick()
{
    navigate(Arrow::Previous);
}

void TfrmMagazzino::cmdAvantiClick()
{
    navigate(Arrow::Next);
}

void TfrmMagazzino::cmdUltimoClick()
{
    navigate(Arrow::Last);
}

void TfrmMagazzino::btnEsciClick()
{
    // close() runs closeEvent, so the exit button asks about unsaved changes just as the title
    // bar's close box does.
    close();
}

void TfrmMagazzino::btnFocusClick()
{
    m_ui->txtCodice->setText(trimText(m_ui->txtCodice->text()));
}

// Each visit starts from an empty card, because the window is reused and would otherwise still
// show the last one.
void TfrmMagazzino::FormShow()
{
    ClearCard();
}

void TfrmMagazzino::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Restoring from the task bar is not a new visit.
    if (!event->spontaneous())
        FormShow();
}

void TfrmMagazzino::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open, and closed() is not emitted. This happens when the
    // user cancels the question or when the save they asked for does not succeed.
    if (!mayReplaceCard()) {
        event->ignore();
        return;
    }
    // The window is kept for the next visit: closing only hides it.
    event->accept();
    emit closed();
}

TfrmMagazzino::Changes TfrmMagazzino::settleChanges()
{
    if (!m_form->isChanged())
        return Changes::None;
    switch (messages::show(this, messages::Kind::Question, kMsgSalvareModifiche)) {
    case messages::Answer::Yes:
        return saveCard() ? Changes::Saved : Changes::Kept;
    case messages::Answer::No:
        return Changes::Dropped;
    default:
        return Changes::Kept;
    }
}

bool TfrmMagazzino::mayReplaceCard()
{
    return settleChanges() != Changes::Kept;
}

void TfrmMagazzino::btnEsportaClick()
{
    openModal<TfrmExpMagazzino>(this);
}

void TfrmMagazzino::btnEtichetteClick()
{
    TfrmEtichette::open(this, {labelOf(m_form->card())});
}

void TfrmMagazzino::btnGuidaClick()
{
    showHelp(this, HelpTopic::Cards);
}

void TfrmMagazzino::btnCaricaFotoClick()
{
    const QString chosen = fileDialogs::choose(this, fileDialogs::openPhoto());
    if (chosen.isEmpty())
        return;
    // When the chosen file cannot be shown, the default picture replaces whatever photo was there
    // before.
    if (!m_photo->show(chosen))
        m_photo->showDefault();
}

void TfrmMagazzino::btnAcquisisciFotoClick()
{
    if (const std::optional<QImage> captured = TfrmWebCam::capture(this))
        m_ui->imgFoto->setImage(*captured);
}

void TfrmMagazzino::btnSalvaFotoClick()
{
    const QString chosen = fileDialogs::choose(this, fileDialogs::savePhoto());
    if (chosen.isEmpty())
        return;
    // The picture stays shown when the file cannot be written, so the user can try elsewhere.
    if (!m_photo->saveAs(withJpegExtension(chosen)))
        messages::show(this, messages::Kind::Warning, kMsgFotoFileNonSalvata);
}

void TfrmMagazzino::btnZoomFotoClick()
{
    openModal<TfrmZoom>(this, [this](TfrmZoom& zoom) { zoom.setPhoto(m_ui->imgFoto->image()); });
}

void TfrmMagazzino::btnCancFotoClick()
{
    m_ui->imgFoto->setImage(m_ui->imgGomma->image());
}

void TfrmMagazzino::btnAllegatiClick()
{
    using Part = CardForm::Attachment;
    const std::optional<TfrmAllegaCartella::SlotTexts> applied = TfrmAllegaCartella::edit(
        this, kMagazzinoMark,
        {m_form->attachmentTexts(Part::File), m_form->attachmentTexts(Part::Description)});
    if (!applied)
        return;
    m_form->setAttachmentTexts(Part::File, applied->files);
    m_form->setAttachmentTexts(Part::Description, applied->descriptions);
}

// The three lists opened from here put a recalled card back into this window.
void TfrmMagazzino::btnTrovaClick()
{
    openModal<TfrmTrovaMagazzino>(this, [this](TfrmTrovaMagazzino& list) {
        list.setCallerMark(kMagazzinoMark);
        list.setRecallTarget(std::bind_front(&TfrmMagazzino::recallCard, this));
        list.setNewCardTarget(std::bind_front(&TfrmMagazzino::NewCardWithCode, this));
    });
}

void TfrmMagazzino::btnSottoscortaClick()
{
    openModal<TfrmSottoscorta>(this, [this](TfrmSottoscorta& list) {
        list.setRecallTarget(std::bind_front(&TfrmMagazzino::recallCard, this));
    });
}

void TfrmMagazzino::btnScadutiClick()
{
    openModal<TfrmDaSaldare>(this, [this](TfrmDaSaldare& list) {
        list.setRecallTarget(std::bind_front(&TfrmMagazzino::recallCard, this));
    });
}

void TfrmMagazzino::recallCard(const TSchedaProdotto& card, int number)
{
    switch (settleChanges()) {
    case Changes::Kept:
        return;
    case Changes::Saved:
        // The list read its card before the save, which may have rewritten that very card: what
        // is shown is read again.
        try {
            Archive archive = Archive::OpenArchive();
            const TSchedaProdotto saved = archive.ReadCard(number - 1);
            archive.CloseArchive();
            ShowCard(saved, number);
        } catch (const ArchiveError& error) {
            qWarning("Reading the recalled card failed: %s", error.what());
            messages::show(this, messages::Kind::Error, archiveFailureText(error.problem()));
        }
        return;
    case Changes::None:
    case Changes::Dropped:
        ShowCard(card, number);
        return;
    }
}

void TfrmMagazzino::btnAnteprimaClick()
{
    openModal<TfrmAnteprimaMag>(this, [this](TfrmAnteprimaMag& dialog) { preparePrint(dialog); });
}

void TfrmMagazzino::btnStampaClick()
{
    openModal<TfrmStampaMag>(this, [this](TfrmStampaMag& dialog) { preparePrint(dialog); });
}

void TfrmMagazzino::preparePrint(CardPrintDialog& dialog)
{
    dialog.setCard(m_form->printSource());
    connect(&dialog, &CardPrintDialog::numbersFilled, this,
            [this](const QString& cost, const QString& stock) {
                m_form->keepPrintedNumbers(cost, stock);
            });
}
