#include "card/TfrmMagazzino.h"

#include "archive/archive.h"
#include "archive/archive_texts.h"
#include "card/TfrmAllegaCartella.h"
#include "card/TfrmCalendario.h"
#include "card/TfrmGiacenza.h"
#include "card/TfrmWebCam.h"
#include "card/TfrmZoom.h"
#include "card/card_form.h"
#include "card/card_texts.h"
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

TfrmMagazzino::TfrmMagazzino(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::TfrmMagazzino>())
{
    m_ui->setupUi(this);
    setVerticalGradient(this, QColor(0x9D, 0xB5, 0xCA), Qt::white);
    fitPanelToWindow(this, m_ui->panContainer);

    setupHints();
    m_form = std::make_unique<CardForm>(*m_ui, this);
    // Backspace and Delete clear the expiry date; other keys open the date picker.
    m_ui->txtDataSca->installEventFilter(this);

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
    m_form->fill(card, number);
    LoadPhoto();
    m_form->markUnchanged();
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
    m_form->clear();
    m_ui->imgFoto->setImage(m_ui->imgBianco->image());
    m_unreadPhoto = {};
    m_ui->txtCodice->setFocus();
    m_form->markUnchanged();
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

// Keys that move the focus between controls, which the window handles before any field does.
bool isNavigationKey(int key)
{
    return key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

} // namespace

bool TfrmMagazzino::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->txtDataSca && event->type() == QEvent::KeyPress)
        return txtDataScaKeyDown(static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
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

    for (std::size_t i = 0; i < kRequiredFields.size(); ++i) {
        QLineEdit* edit = m_form->edit(kRequiredFields[i]);
        if (trimText(edit->text()).isEmpty()) {
            messages::show(this, messages::Kind::Warning, kMsgRichiesti[i]);
            edit->setFocus();
            return false;
        }
    }
    // A number cut to its record field would be archived as another number.
    for (std::size_t i = 0; i < kWholeNumberFields.size(); ++i) {
        QLineEdit* edit = m_form->edit(kWholeNumberFields[i]);
        if (!fitsRecordField(kWholeNumberFields[i], edit->text())) {
            messages::show(this, messages::Kind::Warning, kMsgTroppoLunghi[i]);
            edit->setFocus();
            return false;
        }
    }

    const TSchedaProdotto card = m_form->card();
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
    m_form->markUnchanged();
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
    m_form->detachFromArchive();
    m_ui->imgFoto->setImage(m_ui->imgBianco->image());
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

bool TfrmMagazzino::mayReplaceCard()
{
    if (!m_form->isChanged())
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
        using Part = CardForm::Attachment;
        dialog.setSlotTexts(m_form->attachmentTexts(Part::File),
                            m_form->attachmentTexts(Part::Description));
        dialog.setDestination(m_form->attachmentLabels(Part::File),
                              m_form->attachmentLabels(Part::Description));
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

void TfrmMagazzino::btnAnteprimaClick()
{
    openModal<TfrmAnteprimaMag>(
        this, [this](TfrmAnteprimaMag& dialog) { dialog.setCard(m_form->printSource()); });
}

void TfrmMagazzino::btnStampaClick()
{
    openModal<TfrmStampaMag>(
        this, [this](TfrmStampaMag& dialog) { dialog.setCard(m_form->printSource()); });
}
