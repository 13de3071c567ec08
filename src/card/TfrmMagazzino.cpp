#include "card/TfrmMagazzino.h"

#include "archive/archive.h"
#include "archive/archive_texts.h"
#include "card/TfrmAllegaCartella.h"
#include "card/TfrmCalendario.h"
#include "card/TfrmGiacenza.h"
#include "card/TfrmWebCam.h"
#include "card/TfrmZoom.h"
#include "card/card_texts.h"
#include "card/entry_rules.h"
#include "card/file_dialogs.h"
#include "card/photo_store.h"
#include "card/save_rules.h"
#include "common/text.h"
#include "lists/TfrmDaSaldare.h"
#include "lists/TfrmSottoscorta.h"
#include "lists/TfrmTrovaMagazzino.h"
#include "output/TfrmAnteprimaMag.h"
#include "output/TfrmExpMagazzino.h"
#include "output/TfrmStampaMag.h"
#include "ui_TfrmMagazzino.h"
#include "widgets/enter_key.h"
#include "widgets/focus_highlight.h"
#include "widgets/help.h"
#include "widgets/messages.h"
#include "widgets/modal.h"
#include "widgets/screen_fit.h"
#include "widgets/status_hints.h"
#include "widgets/window_style.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QShowEvent>

namespace {
bool isNumberField(Field field);
}

TfrmMagazzino::TfrmMagazzino(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::TfrmMagazzino>())
{
    m_ui->setupUi(this);
    setVerticalGradient(this, QColor(0x9D, 0xB5, 0xCA), Qt::white);
    fitPanelToWindow(this, m_ui->panContainer);

    m_fields = {{
        {Field::Codice, m_ui->txtCodice, m_ui->effCodice},
        {Field::Costo, m_ui->txtCosto, m_ui->effCosto},
        {Field::Nome, m_ui->txtNome, m_ui->effNome},
        {Field::Giacenza, m_ui->txtGiacenza, m_ui->effGiacenza},
        {Field::Avviso, m_ui->txtAvviso, m_ui->effAvviso},
        {Field::UM, m_ui->txtUM, m_ui->effUM},
        {Field::Tipologia, m_ui->txtTipologia, m_ui->effTipologia},
        {Field::Caratteristiche, m_ui->txtCaratteristiche, m_ui->effCaratteristiche},
        {Field::Collocazione, m_ui->txtCollocazione, m_ui->effCollocazione},
        {Field::Ditta, m_ui->txtDitta, m_ui->effDitta},
        {Field::Agente, m_ui->txtAgente, m_ui->effAgente},
        {Field::Recapito, m_ui->txtRecapito, m_ui->effRecapito},
        {Field::Documento, m_ui->txtDocumento, m_ui->effDocumento},
        {Field::Pagamento, m_ui->txtPagamento, m_ui->effPagamento},
        {Field::DataSca, m_ui->txtDataSca, m_ui->effDataSca},
        {Field::Note, m_ui->txtNote, m_ui->effNote},
        {Field::Prezzo, m_ui->txtPrezzo, m_ui->effPrezzo},
    }};

    // A field takes at most as many characters as its record field holds. The number fields
    // are limited while typing only (their key filter): the program may put a longer number
    // there (a stock total, a normalised cost), which must be shown whole so that Save can
    // refuse it rather than archive it cut.
    m_highlights = new FocusHighlight(this);
    for (const FieldControl& f : m_fields) {
        if (!isNumberField(f.field))
            f.edit->setMaxLength(layoutOf(f.field).width);
        m_highlights->add(f.edit, f.highlight);
    }

    setupHints();
    setupEntryRules();

    connect(m_ui->cmdPrimo, &QAbstractButton::clicked, this, &TfrmMagazzino::cmdPrimoClick);
    connect(m_ui->cmdIndietro, &QAbstractButton::clicked, this, &TfrmMagazzino::cmdIndietroClick);
    connect(m_ui->cmdAvanti, &QAbstractButton::clicked, this, &TfrmMagazzino::cmdAvantiClick);
    connect(m_ui->cmdUltimo, &QAbstractButton::clicked, this, &TfrmMagazzino::cmdUltimoClick);
    connect(m_ui->btnEsci, &QAbstractButton::clicked, this, &TfrmMagazzino::btnEsciClick);
    connect(m_ui->btnFocus, &QAbstractButton::clicked, this, &TfrmMagazzino::btnFocusClick);
    connect(m_ui->btnSalva, &QAbstractButton::clicked, this, &TfrmMagazzino::btnSalvaClick);
    connect(m_ui->btnNuovo, &QAbstractButton::clicked, this, &TfrmMagazzino::btnNuovoClick);
    connect(m_ui->btnDuplica, &QAbstractButton::clicked, this, &TfrmMagazzino::btnDuplicaClick);
    connect(m_ui->btnAggiungi, &QAbstractButton::clicked, this, &TfrmMagazzino::btnAggiungiClick);
    connect(m_ui->btnSottrai, &QAbstractButton::clicked, this, &TfrmMagazzino::btnSottraiClick);
    connect(m_ui->delDataSca, &QAbstractButton::clicked, this, &TfrmMagazzino::delDataScaClick);

    // Photo and attachments.
    connect(m_ui->btnCaricaFoto, &QAbstractButton::clicked, this,
            &TfrmMagazzino::btnCaricaFotoClick);
    connect(m_ui->btnAcquisisciFoto, &QAbstractButton::clicked, this,
            &TfrmMagazzino::btnAcquisisciFotoClick);
    connect(m_ui->btnSalvaFoto, &QAbstractButton::clicked, this, &TfrmMagazzino::btnSalvaFotoClick);
    connect(m_ui->btnZoomFoto, &QAbstractButton::clicked, this, &TfrmMagazzino::btnZoomFotoClick);
    connect(m_ui->btnCancFoto, &QAbstractButton::clicked, this, &TfrmMagazzino::btnCancFotoClick);
    connect(m_ui->btnAllegati, &QAbstractButton::clicked, this, &TfrmMagazzino::btnAllegatiClick);

    // Lists.
    connect(m_ui->btnTrova, &QAbstractButton::clicked, this, &TfrmMagazzino::btnTrovaClick);
    connect(m_ui->btnSottoscorta, &QAbstractButton::clicked, this,
            &TfrmMagazzino::btnSottoscortaClick);
    connect(m_ui->btnScaduti, &QAbstractButton::clicked, this, &TfrmMagazzino::btnScadutiClick);

    // Printing, export and help.
    connect(m_ui->btnAnteprima, &QAbstractButton::clicked, this, &TfrmMagazzino::btnAnteprimaClick);
    connect(m_ui->btnStampa, &QAbstractButton::clicked, this, &TfrmMagazzino::btnStampaClick);
    connect(m_ui->btnEsporta, &QAbstractButton::clicked, this, &TfrmMagazzino::btnEsportaClick);
    connect(m_ui->btnGuida, &QAbstractButton::clicked, this, &TfrmMagazzino::btnGuidaClick);
}

void TfrmMagazzino::setupEntryRules()
{
    // Enter walks the fields in this cycle; in txtDataSca it opens the date picker instead.
    auto* enter = new EnterKeyFilter(this);
    QLineEdit* const cycle[] = {
        m_ui->txtCodice,       m_ui->txtCosto,     m_ui->txtNome,      m_ui->txtGiacenza,
        m_ui->txtAvviso,       m_ui->txtUM,        m_ui->txtTipologia, m_ui->txtCaratteristiche,
        m_ui->txtCollocazione, m_ui->txtDitta,     m_ui->txtAgente,    m_ui->txtRecapito,
        m_ui->txtDocumento,    m_ui->txtPagamento, m_ui->txtDataSca,
    };
    for (std::size_t i = 0; i + 1 < std::size(cycle); ++i)
        enter->addMove(cycle[i], cycle[i + 1]);
    enter->addMove(m_ui->txtNote, m_ui->txtPrezzo);
    enter->addMove(m_ui->txtPrezzo, m_ui->txtCodice);

    // Key filters and leaving rules of the money, quantity and date fields.
    for (QLineEdit* field :
         {m_ui->txtCosto, m_ui->txtPrezzo, m_ui->txtGiacenza, m_ui->txtAvviso, m_ui->txtDataSca})
        field->installEventFilter(this);
}

TfrmMagazzino::~TfrmMagazzino() = default;

void TfrmMagazzino::setupHints()
{
    m_hints = new StatusHints(m_ui->panInfo, this);
    const std::pair<QWidget*, const QString&> hints[] = {
        {m_ui->cmdPrimo, kHintPrimo},
        {m_ui->cmdIndietro, kHintIndietro},
        {m_ui->cmdAvanti, kHintAvanti},
        {m_ui->cmdUltimo, kHintUltimo},
        {m_ui->btnNuovo, kHintNuovo},
        {m_ui->btnDuplica, kHintDuplica},
        {m_ui->btnSalva, kHintSalva},
        {m_ui->btnTrova, kHintTrova},
        {m_ui->btnAllegati, kHintAllegati},
        {m_ui->btnAnteprima, kHintAnteprima},
        {m_ui->btnStampa, kHintStampa},
        {m_ui->btnScaduti, kHintScaduti},
        {m_ui->btnSottoscorta, kHintSottoscorta},
        {m_ui->btnEsporta, kHintEsporta},
        {m_ui->btnGuida, kHintGuida},
        {m_ui->btnEsci, kHintEsci},
        {m_ui->btnAggiungi, kHintAggiungi},
        {m_ui->btnSottrai, kHintSottrai},
        {m_ui->btnCaricaFoto, kHintCaricaFoto},
        {m_ui->btnAcquisisciFoto, kHintAcquisisciFoto},
        {m_ui->btnSalvaFoto, kHintSalvaFoto},
        {m_ui->btnZoomFoto, kHintZoomFoto},
        {m_ui->btnCancFoto, kHintCancFoto},
        {m_ui->chkPagato, kHintPagato},
        {m_ui->txtDataSca, kHintDataSca},
        {m_ui->delDataSca, kHintDelDataSca},
    };
    for (const auto& [control, hint] : hints)
        m_hints->addHint(control, hint);

    // Background, grounds, frames and pictures empty the status text.
    QWidget* const clearing[] = {
        this,
        m_ui->panContainer,
        m_ui->bkgCampi,
        m_ui->bkgFoto,
        m_ui->bkgNavigazione,
        m_ui->bkgStato,
        m_ui->panInfo,
        m_ui->shpFoto,
        m_ui->shpDataSca,
        m_ui->shpPagato,
        m_ui->icoTitolo,
        m_ui->icoDecorazione,
        m_ui->icoAvviso,
        m_ui->icoPagato,
        m_ui->imgFoto,
    };
    for (QWidget* area : clearing)
        m_hints->addClearing(area);
}

void TfrmMagazzino::ShowCard(const TSchedaProdotto& card, int number)
{
    fillCard(card, number);
    LoadPhoto();
    markUnchanged();
}

void TfrmMagazzino::fillCard(const TSchedaProdotto& card, int number)
{
    // setText leaves the view at the end of a long text; every field shows its beginning.
    for (const FieldControl& f : m_fields) {
        f.edit->setText(trimText(card.field(f.field)));
        f.edit->setCursorPosition(0);
    }

    // A paid mark that is neither of the two leaves the box as it was.
    const QString pagato = trimText(card.field(Field::Pagato));
    if (pagato == kPagatoSi)
        m_ui->chkPagato->setChecked(true);
    else if (pagato == kPagatoNo)
        m_ui->chkPagato->setChecked(false);

    m_ui->lblFile01->setText(trimText(card.field(Field::File01)));
    m_ui->lblFile02->setText(trimText(card.field(Field::File02)));
    m_ui->lblFile03->setText(trimText(card.field(Field::File03)));
    m_ui->lblDesc01->setText(trimText(card.field(Field::Desc01)));
    m_ui->lblDesc02->setText(trimText(card.field(Field::Desc02)));
    m_ui->lblDesc03->setText(trimText(card.field(Field::Desc03)));

    m_ui->lblPosizione->setText(QString::number(number));
}

void TfrmMagazzino::LoadPhoto()
{
    // No message: a missing or unreadable photo file shows the default picture. A file that is
    // there but cannot be read is remembered, so that Save does not replace it by the default
    // picture while the user leaves the photo alone.
    m_unreadPhoto = {};
    const QString path = photoPathFor(m_ui->lblPosizione->text());
    if (path.isEmpty() || !showPhotoFile(path)) {
        showDefaultPhoto();
        if (!path.isEmpty() && QFileInfo::exists(path))
            m_unreadPhoto = {recordNumberOf(m_ui->lblPosizione->text()),
                             m_ui->imgFoto->image().cacheKey()};
    }
}

void TfrmMagazzino::ClearCard()
{
    for (const FieldControl& f : m_fields)
        f.edit->clear();
    m_ui->txtCosto->setText(kTextZeroMoney);
    m_ui->txtPrezzo->setText(kTextZeroMoney);
    m_ui->txtGiacenza->setText(kTextZeroQuantity);
    m_ui->txtAvviso->setText(kTextZeroQuantity);
    m_ui->chkPagato->setChecked(false);
    m_ui->lblFile01->clear();
    m_ui->lblFile02->clear();
    m_ui->lblFile03->clear();
    m_ui->lblDesc01->clear();
    m_ui->lblDesc02->clear();
    m_ui->lblDesc03->clear();
    m_ui->lblPosizione->clear();
    m_ui->imgFoto->setImage(m_ui->imgBianco->image());
    m_unreadPhoto = {};
    m_ui->txtCodice->setFocus();
    markUnchanged();
}

void TfrmMagazzino::navigate(Arrow arrow)
{
    // The card is read into a local copy and the archive closed before any control changes, so
    // a failure anywhere, the close included, leaves the window as it was.
    NavigationStep step;
    TSchedaProdotto card;
    try {
        Archive archive = Archive::OpenArchive();
        step = navigationStep(arrow, m_ui->lblPosizione->text(), archive.CardCount());
        if (step.action == NavigationStep::Action::ShowCard)
            card = archive.ReadCard(step.number - 1);
        archive.CloseArchive();
    } catch (const ArchiveError& error) {
        qWarning("Browsing the archive failed: %s", error.what());
        messages::show(this, messages::Kind::Error, kMsgArchiveFailure);
        return;
    }

    // The photo is read and any message waits for the user only after the archive is closed.
    if (step.action == NavigationStep::Action::ShowCard) {
        // Only an arrow that replaces the card asks about its changes.
        if (mayReplaceCard())
            ShowCard(card, step.number);
    } else {
        if (step.clearPosition)
            m_ui->lblPosizione->clear();
        if (step.action == NavigationStep::Action::ReportEmpty)
            messages::show(this, messages::Kind::Information, kMsgArchivioVuoto);
    }
}

namespace {

bool isNumberField(Field field)
{
    return field == Field::Costo || field == Field::Prezzo || field == Field::Giacenza ||
           field == Field::Avviso;
}

bool isMoney(const QObject* field, const Ui::TfrmMagazzino& ui)
{
    return field == ui.txtCosto || field == ui.txtPrezzo;
}

bool isQuantity(const QObject* field, const Ui::TfrmMagazzino& ui)
{
    return field == ui.txtGiacenza || field == ui.txtAvviso;
}

// The decimal key of the numeric keypad: a point or a comma, as the keyboard layout says.
bool isKeypadDecimal(const QKeyEvent& key)
{
    return key.modifiers().testFlag(Qt::KeypadModifier) &&
           (key.key() == Qt::Key_Period || key.key() == Qt::Key_Comma);
}

// Keys that move the focus between controls, which the window handles before any field does.
bool isNavigationKey(int key)
{
    return key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

} // namespace

bool TfrmMagazzino::eventFilter(QObject* watched, QEvent* event)
{
    const bool money = isMoney(watched, *m_ui);
    const bool quantity = isQuantity(watched, *m_ui);
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (watched == m_ui->txtDataSca)
            return txtDataScaKeyDown(key);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if ((money || quantity) && !enter && !isNavigationKey(key->key())) {
            auto* field = static_cast<QLineEdit*>(watched);
            const qsizetype kept = field->text().size() - field->selectedText().size();
            const bool full = kept >= maxTyped(field);
            // The keypad's decimal key types the decimal comma, whatever the keyboard layout.
            if (money && isKeypadDecimal(*key)) {
                if (!full)
                    field->insert(QStringLiteral(","));
                return true;
            }
            const bool accepted = money ? moneyKeyAccepted(key->key(), key->text())
                                        : quantityKeyAccepted(key->key(), key->text());
            if (!accepted)
                return true; // a discarded key does nothing at all
            // A typed character must fit the record field; the editing keys always pass.
            return full && insertsCharacter(key->key(), key->text());
        }
    } else if (event->type() == QEvent::FocusOut && (money || quantity)) {
        // The leaving rule runs when the focus goes to another control, not when the window
        // only loses the focus to another window (a message box, the date picker).
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            auto* field = static_cast<QLineEdit*>(watched);
            field->setText(money ? moneyRule(field->text()) : quantityRule(field->text()));
            field->setCursorPosition(0);
        }
    }
    return QWidget::eventFilter(watched, event);
}

int TfrmMagazzino::maxTyped(const QLineEdit* field) const
{
    for (const FieldControl& f : m_fields) {
        if (f.edit == field)
            return layoutOf(f.field).width;
    }
    return field->maxLength();
}

bool TfrmMagazzino::txtDataScaKeyDown(const QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        m_ui->txtDataSca->clear();
        return true;
    }
    // Modifier keys alone and the focus keys are not a request for a date.
    if (isNavigationKey(key) || key == Qt::Key_Shift || key == Qt::Key_Control ||
        key == Qt::Key_Alt || key == Qt::Key_Meta || key == Qt::Key_AltGr)
        return false;
    openDatePicker();
    return true;
}

void TfrmMagazzino::openDatePicker()
{
    openModal<TfrmCalendario>(this, [this](TfrmCalendario& picker) {
        picker.setDestination(TfrmCalendario::kDestinationDataSca, m_ui->txtDataSca);
    });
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
    TfrmGiacenza::zeroEmptyStock(m_ui->txtGiacenza);
    openModal<TfrmGiacenza>(this, [this, operation](TfrmGiacenza& dialog) {
        dialog.prepare(operation, m_ui->txtGiacenza->text(), m_ui->txtGiacenza);
    });
}

void TfrmMagazzino::endEdit()
{
    // The hidden btnFocus cannot take the focus in Qt; the window itself takes it instead. The
    // field gets the same focus-out, so its highlight hides and its leaving rule runs, and when
    // a message box closes the focus comes back to the window, not to the first field.
    setFocus(Qt::OtherFocusReason);
}

TSchedaProdotto TfrmMagazzino::cardFromControls() const
{
    TSchedaProdotto card;
    for (const FieldControl& f : m_fields)
        card.setField(f.field, f.edit->text());
    card.setField(Field::Pagato, m_ui->chkPagato->isChecked() ? kPagatoSi : kPagatoNo);
    card.setField(Field::File01, m_ui->lblFile01->text());
    card.setField(Field::File02, m_ui->lblFile02->text());
    card.setField(Field::File03, m_ui->lblFile03->text());
    card.setField(Field::Desc01, m_ui->lblDesc01->text());
    card.setField(Field::Desc02, m_ui->lblDesc02->text());
    card.setField(Field::Desc03, m_ui->lblDesc03->text());
    return card;
}

void TfrmMagazzino::btnSalvaClick()
{
    saveCard();
}

bool TfrmMagazzino::saveCard()
{
    endEdit();
    if (trimText(m_ui->txtGiacenza->text()).isEmpty())
        m_ui->txtGiacenza->setText(kTextZeroQuantity);
    if (trimText(m_ui->txtAvviso->text()).isEmpty())
        m_ui->txtAvviso->setText(kTextZeroQuantity);

    const auto editOf = [this](Field field) {
        for (const FieldControl& f : m_fields) {
            if (f.field == field)
                return f.edit;
        }
        Q_UNREACHABLE();
    };
    for (std::size_t i = 0; i < kRequiredFields.size(); ++i) {
        QLineEdit* edit = editOf(kRequiredFields[i]);
        if (trimText(edit->text()).isEmpty()) {
            messages::show(this, messages::Kind::Warning, kMsgRichiesti[i]);
            edit->setFocus();
            return false;
        }
    }
    // A number cut to its record field would be archived as another number.
    for (std::size_t i = 0; i < kWholeNumberFields.size(); ++i) {
        QLineEdit* edit = editOf(kWholeNumberFields[i]);
        if (!fitsRecordField(kWholeNumberFields[i], edit->text())) {
            messages::show(this, messages::Kind::Warning, kMsgTroppoLunghi[i]);
            edit->setFocus();
            return false;
        }
    }

    const TSchedaProdotto card = cardFromControls();
    const int shown = recordNumberOf(m_ui->lblPosizione->text());
    int number = 0;
    try {
        Archive archive = Archive::OpenArchive();
        if (shown > 0) {
            archive.WriteCard(shown - 1, card);
            number = shown;
        } else {
            number = archive.AppendCard(card);
        }
        // The card is in the archive from here on, even if closing fails.
        m_ui->lblPosizione->setText(QString::number(number));
        archive.CloseArchive();
    } catch (const ArchiveError& error) {
        qWarning("Saving the card failed: %s", error.what());
        messages::show(this, messages::Kind::Error, kMsgArchiveFailure);
        return false;
    }
    const bool photoStored = StorePhoto(number);
    markUnchanged();
    messages::show(this, messages::Kind::Information,
                   shown > 0 ? kMsgSchedaAggiornata : kMsgSchedaInserita);
    if (!photoStored)
        messages::show(this, messages::Kind::Warning, kMsgFotoNonSalvata);
    return true;
}

bool TfrmMagazzino::StorePhoto(int number)
{
    // A photo file that could not be read, with the default picture shown in its place since:
    // the file stays as it is.
    const QImage shown = m_ui->imgFoto->image();
    if (m_unreadPhoto.number == number && shown.cacheKey() == m_unreadPhoto.pictureKey &&
        QFileInfo::exists(photoPath(number)))
        return true;
    // The card is already saved; a photo that cannot be written stays shown (the caller says
    // so), so the user can save it again or elsewhere.
    if (!writePicture(photoPath(number), shown, m_photoOriginal)) {
        qWarning("The photo of card %d could not be written", number);
        return false;
    }
    m_unreadPhoto = {};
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
    for (QLabel* label : {m_ui->lblFile01, m_ui->lblFile02, m_ui->lblFile03, m_ui->lblDesc01,
                          m_ui->lblDesc02, m_ui->lblDesc03, m_ui->lblPosizione})
        label->clear();
    m_ui->imgFoto->setImage(m_ui->imgBianco->image());
    m_ui->txtCodice->setFocus();
    // The copy starts as shown: only what is typed into it from now on counts as a change.
    markUnchanged();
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
    close();
}

void TfrmMagazzino::btnFocusClick()
{
    m_ui->txtCodice->setText(trimText(m_ui->txtCodice->text()));
}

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
    if (!mayReplaceCard()) {
        event->ignore();
        return;
    }
    // The window is kept for the next visit: closing only hides it.
    event->accept();
    emit closed();
}

QStringList TfrmMagazzino::cardState() const
{
    QStringList state;
    for (const FieldControl& f : m_fields)
        state << trimText(f.edit->text());
    for (const QLabel* label : {m_ui->lblFile01, m_ui->lblFile02, m_ui->lblFile03, m_ui->lblDesc01,
                                m_ui->lblDesc02, m_ui->lblDesc03, m_ui->lblPosizione})
        state << trimText(label->text());
    state << QString::number(int(m_ui->chkPagato->isChecked()))
          << QString::number(m_ui->imgFoto->image().cacheKey());
    return state;
}

void TfrmMagazzino::markUnchanged()
{
    m_unchangedState = cardState();
}

bool TfrmMagazzino::isCardChanged() const
{
    return cardState() != m_unchangedState;
}

bool TfrmMagazzino::mayReplaceCard()
{
    if (!isCardChanged())
        return true;
    switch (messages::show(this, messages::Kind::Question, kMsgSalvareModifiche)) {
    case messages::Answer::Yes:
        return saveCard();
    case messages::Answer::No:
        return true;
    default:
        return false;
    }
}

void TfrmMagazzino::btnEsportaClick()
{
    openModal<TfrmExpMagazzino>(this);
}

void TfrmMagazzino::btnGuidaClick()
{
    showHelp(this, HelpTopic::Cards);
}

bool TfrmMagazzino::showPhotoFile(const QString& path)
{
    const std::optional<ReadPicture> read = readPicture(path);
    if (!read)
        return false;
    m_ui->imgFoto->setImage(read->image);
    m_photoOriginal.remember(read->image, read->jpegBytes);
    return true;
}

void TfrmMagazzino::showDefaultPhoto()
{
    m_ui->imgFoto->setImage(m_ui->imgBianco->image());
}

void TfrmMagazzino::btnCaricaFotoClick()
{
    const QString chosen = fileDialogs::choose(this, fileDialogs::openPhoto());
    if (chosen.isEmpty())
        return;
    if (!showPhotoFile(chosen))
        showDefaultPhoto();
}

void TfrmMagazzino::btnAcquisisciFotoClick()
{
    openModal<TfrmWebCam>(this,
                          [this](TfrmWebCam& webcam) { webcam.setDestination(m_ui->imgFoto); });
}

void TfrmMagazzino::btnSalvaFotoClick()
{
    const QString chosen = fileDialogs::choose(this, fileDialogs::savePhoto());
    if (chosen.isEmpty())
        return;
    // The picture stays shown when the file cannot be written, so the user can try elsewhere.
    if (!writePicture(withJpegExtension(chosen), m_ui->imgFoto->image(), m_photoOriginal))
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
    openModal<TfrmAllegaCartella>(this, [this](TfrmAllegaCartella& dialog) {
        dialog.setMemory(TfrmAllegaCartella::kMemoryMagazzino);
        dialog.setSlotTexts(
            {m_ui->lblFile01->text(), m_ui->lblFile02->text(), m_ui->lblFile03->text()},
            {m_ui->lblDesc01->text(), m_ui->lblDesc02->text(), m_ui->lblDesc03->text()});
        dialog.setDestination({m_ui->lblFile01, m_ui->lblFile02, m_ui->lblFile03},
                              {m_ui->lblDesc01, m_ui->lblDesc02, m_ui->lblDesc03});
    });
}

// The three lists opened from here put a recalled card back into this window.
void TfrmMagazzino::btnTrovaClick()
{
    openModal<TfrmTrovaMagazzino>(this, [this](TfrmTrovaMagazzino& list) {
        list.setCallerMark(QStringLiteral("magazzino"));
        list.setRecallTarget(
            [this](const TSchedaProdotto& card, int number) { recallCard(card, number); });
    });
}

void TfrmMagazzino::btnSottoscortaClick()
{
    openModal<TfrmSottoscorta>(this, [this](TfrmSottoscorta& list) {
        list.setRecallTarget(
            [this](const TSchedaProdotto& card, int number) { recallCard(card, number); });
    });
}

void TfrmMagazzino::btnScadutiClick()
{
    openModal<TfrmDaSaldare>(this, [this](TfrmDaSaldare& list) {
        list.setRecallTarget(
            [this](const TSchedaProdotto& card, int number) { recallCard(card, number); });
    });
}

void TfrmMagazzino::recallCard(const TSchedaProdotto& card, int number)
{
    if (mayReplaceCard())
        ShowCard(card, number);
}

// The card as the print dialogs read it: the fields of the printed rows, the paid mark, the
// photo.
CardSource TfrmMagazzino::printSource() const
{
    CardSource source;
    source.rows = {m_ui->txtCodice,          m_ui->txtCosto,        m_ui->txtNome,
                   m_ui->txtGiacenza,        m_ui->txtUM,           m_ui->txtTipologia,
                   m_ui->txtCaratteristiche, m_ui->txtCollocazione, m_ui->txtDitta,
                   m_ui->txtAgente,          m_ui->txtRecapito,     m_ui->txtDocumento,
                   m_ui->txtPagamento,       m_ui->txtDataSca,      m_ui->txtNote,
                   m_ui->txtPrezzo};
    source.paid = m_ui->chkPagato;
    source.photo = m_ui->imgFoto;
    return source;
}

void TfrmMagazzino::btnAnteprimaClick()
{
    openModal<TfrmAnteprimaMag>(
        this, [this](TfrmAnteprimaMag& dialog) { dialog.setCard(printSource()); });
}

void TfrmMagazzino::btnStampaClick()
{
    openModal<TfrmStampaMag>(this,
                             [this](TfrmStampaMag& dialog) { dialog.setCard(printSource()); });
}
