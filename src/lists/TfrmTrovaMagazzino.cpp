#include "lists/TfrmTrovaMagazzino.h"

#include "archive/archive_texts.h"
#include "common/text.h"
#include "lists/filters.h"
#include "stock/scan_box.h"
#include "ui_TfrmTrovaMagazzino.h"
#include "widgets/caller_mark.h"
#include "widgets/enter_key.h"
#include "widgets/focus_highlight.h"
#include "widgets/messages.h"
#include "widgets/palette.h"
#include "widgets/window_style.h"

#include <QCloseEvent>

namespace {

constexpr int kScanStripHeight = 36;
constexpr int kButtonGap = 10;

} // namespace

TfrmTrovaMagazzino::TfrmTrovaMagazzino(QWidget* parent)
    : ListWindow(parent), m_ui(std::make_unique<Ui::TfrmTrovaMagazzino>())
{
    m_ui->setupUi(this);
    setVerticalGradient(this, kSteelBlue, Qt::white);
    setupList({m_ui->lstRecords, m_ui->btnChiudi, m_ui->btnStampa, m_ui->txtTrova, m_ui->btnTrova},
              LineLayout::General, QStringLiteral("Riepilogo prodotti in magazzino"));
    // The count line ends before the labels button that the list put left of "Stampa".
    if (auto* labels = findChild<QWidget*>(QStringLiteral("btnEtichette")))
        m_ui->lblTrovate->setFixedWidth(labels->x() - kButtonGap - m_ui->lblTrovate->x());

    m_fields = {m_ui->txtCodice,          m_ui->txtCosto,        m_ui->txtNome,  m_ui->txtTipologia,
                m_ui->txtCaratteristiche, m_ui->txtCollocazione, m_ui->txtDitta, m_ui->txtAgente,
                m_ui->txtDocumento,       m_ui->txtNote};
    QWidget* const highlights[] = {
        m_ui->effCampo01, m_ui->effCampo02, m_ui->effCampo09, m_ui->effCampo10, m_ui->effCampo05,
        m_ui->effCampo06, m_ui->effCampo07, m_ui->effCampo08, m_ui->effCampo03, m_ui->effCampo04};
    // Enter walks the fields row by row, left before right, and from the notes back to the
    // code; it never starts the search.
    auto* focus = new FocusHighlight(this);
    auto* enter = new EnterKeyFilter(this);
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        focus->add(m_fields[i], highlights[i]);
        enter->addMove(m_fields[i], m_fields[(i + 1) % m_fields.size()]);
    }

    // A scanner's code, below the window's own panels (the window grows by the strip): the
    // goods window on its lots, or a new card in the card window.
    auto* scan =
        new ScanBox(this, QStringLiteral("color: #1F2F4A; font-family: Verdana; font-size: 9pt; "
                                         "font-weight: bold;"));
    scan->setGeometry(22, height(), 440, 26);
    resize(width(), height() + kScanStripHeight);
    connect(scan, &ScanBox::newCardRequested, this, [this](const QString& code) {
        close();
        if (m_newCard)
            m_newCard(code);
    });

    connect(m_ui->btnAnnulla, &QAbstractButton::clicked, this, &TfrmTrovaMagazzino::close);
    connect(m_ui->btnCerca, &QAbstractButton::pressed, this,
            &TfrmTrovaMagazzino::btnCercaMouseDown);
    connect(m_ui->btnCerca, &QAbstractButton::clicked, this, &TfrmTrovaMagazzino::btnCercaClick);
    makeFixedDialog(this);
}

TfrmTrovaMagazzino::~TfrmTrovaMagazzino() = default;

void TfrmTrovaMagazzino::setCallerMark(const QString& mark)
{
    m_ui->lblMemory->setText(mark);
}

void TfrmTrovaMagazzino::FormShow()
{
    resetFind();
    m_ui->txtCodice->setFocus();
}

bool TfrmTrovaMagazzino::mayRecall() const
{
    return trimText(m_ui->lblMemory->text()) == kMagazzinoMark;
}

void TfrmTrovaMagazzino::closeEvent(QCloseEvent* event)
{
    // FormShow leaves this label as it is, so closing the window is what hides it.
    m_ui->lblAttendere->hide();
    ListWindow::closeEvent(event);
}

void TfrmTrovaMagazzino::btnCercaMouseDown()
{
    m_ui->lblAttendere->show();
    // repaint() draws at once; update() would wait for the event loop, which the search may keep
    // busy.
    m_ui->lblAttendere->repaint();
}

void TfrmTrovaMagazzino::btnCercaClick()
{
    std::array<QString, 10> texts;
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        texts[i] = m_fields[i]->text();
    const SearchFilter filter(texts);
    m_ui->lblConta->setText(QString::number(filter.filledCount()));

    const ScanEnd built = showList(filter, searchPrecheck(texts));
    if (built.archiveFailed) {
        messages::show(this, messages::Kind::Plain, archiveFailureText(built.problem));
        return;
    }
    m_ui->lblTrovate->setText(
        QStringLiteral("Il presente riepilogo contiene %1 schede.").arg(lineCount()));
    m_ui->panContainer->show();
    m_ui->panAvvio->hide();
    m_ui->txtTrova->clear();
    m_ui->txtTrova->setFocus();
}
