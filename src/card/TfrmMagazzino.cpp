#include "card/TfrmMagazzino.h"

#include "archive/archive.h"
#include "archive/archive_texts.h"
#include "card/card_texts.h"
#include "card/photo_store.h"
#include "common/text.h"
#include "ui_TfrmMagazzino.h"
#include "widgets/focus_highlight.h"
#include "widgets/messages.h"
#include "widgets/screen_fit.h"
#include "widgets/status_hints.h"
#include "widgets/window_style.h"

#include <QCloseEvent>
#include <QShowEvent>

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

    // A field takes at most as many characters as its record field holds.
    m_highlights = new FocusHighlight(this);
    for (const FieldControl& f : m_fields) {
        f.edit->setMaxLength(layoutOf(f.field).width);
        m_highlights->add(f.edit, f.highlight);
    }

    setupHints();

    connect(m_ui->cmdPrimo, &QAbstractButton::clicked, this, &TfrmMagazzino::cmdPrimoClick);
    connect(m_ui->cmdIndietro, &QAbstractButton::clicked, this, &TfrmMagazzino::cmdIndietroClick);
    connect(m_ui->cmdAvanti, &QAbstractButton::clicked, this, &TfrmMagazzino::cmdAvantiClick);
    connect(m_ui->cmdUltimo, &QAbstractButton::clicked, this, &TfrmMagazzino::cmdUltimoClick);
    connect(m_ui->btnEsci, &QAbstractButton::clicked, this, &TfrmMagazzino::btnEsciClick);
    connect(m_ui->btnFocus, &QAbstractButton::clicked, this, &TfrmMagazzino::btnFocusClick);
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
    bool ok = false;
    const int number = trimText(m_ui->lblPosizione->text()).toInt(&ok);
    // No message: a missing or unreadable photo file shows the default picture.
    if (!ok || !m_ui->imgFoto->loadFile(photoPath(number)))
        m_ui->imgFoto->setImage(m_ui->imgBianco->image());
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
    m_ui->txtCodice->setFocus();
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
        ShowCard(card, step.number);
    } else {
        if (step.clearPosition)
            m_ui->lblPosizione->clear();
        if (step.action == NavigationStep::Action::ReportEmpty)
            messages::show(this, messages::Kind::Information, kMsgArchivioVuoto);
    }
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
    // The window is kept for the next visit: closing only hides it.
    event->accept();
    emit closed();
}
