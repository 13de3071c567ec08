#include "stock/TfrmDaVendere.h"

#include "archive/archive_texts.h"
#include "codes/TfrmEtichette.h"
#include "common/clock.h"
#include "output/report_model.h"
#include "output/report_painter.h"
#include "stock/TfrmImpostazioniAvvisi.h"
#include "stock/goods_texts.h"
#include "stock/sell_first_lines.h"
#include "ui_TfrmDaVendere.h"
#include "widgets/messages.h"
#include "widgets/modal.h"
#include "widgets/palette.h"
#include "widgets/shortcuts.h"
#include "widgets/table_keys.h"
#include "widgets/window_style.h"

#include <QHeaderView>
#include <QShowEvent>
#include <QTableWidget>

namespace {

constexpr int kColumnWidths[kSellFirstColumns] = {80, 48, 112, 112, 85, 70, 112, 118, 58, 120};
// The columns of numbers, aligned to the right: days, stock, the values, markdown, new price.
constexpr bool kRightAligned[kSellFirstColumns] = {false, true, false, false, false,
                                                   true,  true, true,  true,  true};

} // namespace

TfrmDaVendere::TfrmDaVendere(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfrmDaVendere>())
{
    m_ui->setupUi(this);
    makeFixedDialog(this);
    setVerticalGradient(this, kSteelBlue, Qt::white);

    setUpLineTable(m_ui->grdDaVendere,
                   {QStringLiteral("Scadenza"), QStringLiteral("Giorni"), QStringLiteral("Codice"),
                    QStringLiteral("Nome"), QStringLiteral("Categoria"), QStringLiteral("Giacenza"),
                    QStringLiteral("Valore al costo"), QStringLiteral("Valore al prezzo"),
                    QStringLiteral("Ribasso"), QStringLiteral("Prezzo ribassato")},
                   kColumnWidths, QStringLiteral("Lotti da vendere subito"));

    connect(m_ui->cmdStampa, &QPushButton::clicked, this, &TfrmDaVendere::cmdStampaClick);
    pressOnKeys(m_ui->cmdStampa, QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(m_ui->cmdEtichette, &QPushButton::clicked, this, &TfrmDaVendere::cmdEtichetteClick);
    connect(m_ui->cmdImpostazioni, &QPushButton::clicked, this,
            &TfrmDaVendere::cmdImpostazioniClick);
    connect(m_ui->cmdEsci, &QPushButton::clicked, this, &TfrmDaVendere::cmdEsciClick);
}

TfrmDaVendere::~TfrmDaVendere() = default;

void TfrmDaVendere::open(QWidget* parent)
{
    openModal<TfrmDaVendere>(parent);
}

void TfrmDaVendere::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        centerOnScreen(this);
        FormShow();
    }
}

void TfrmDaVendere::FormShow()
{
    buildList();
    m_ui->grdDaVendere->setFocus(Qt::OtherFocusReason);
}

void TfrmDaVendere::buildList()
{
    const AlertSettings settings = readAlertSettings();
    const SellFirstList list = sellFirst(settings, today());
    m_lines = list.lines;
    QTableWidget* grid = m_ui->grdDaVendere;
    grid->setRowCount(int(m_lines.size()));
    for (int row = 0; row < int(m_lines.size()); ++row) {
        const QStringList cells = sellFirstCells(m_lines[row]);
        for (int c = 0; c < kSellFirstColumns; ++c) {
            auto* item = new QTableWidgetItem(cells.value(c));
            if (kRightAligned[c])
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(row, c, item);
        }
    }
    if (!m_lines.isEmpty())
        grid->setCurrentCell(0, 0);
    m_ui->lblTotali->setText(sellFirstTotalsText(m_lines));
    // Named once, below the table: what the settings' read could not use, and an archive that
    // could not be read to the end.
    QStringList status{settingsWarningsText(settings.warnings)};
    if (list.end.archiveFailed)
        status.prepend(archiveFailureText(list.end.problem));
    status.removeAll(QString());
    m_ui->lblAvvisi->setText(status.join(u' '));
    m_ui->cmdStampa->setEnabled(!m_lines.isEmpty());
    m_ui->cmdEtichette->setEnabled(!m_lines.isEmpty());
}

// On A4 as the lists print.
void TfrmDaVendere::cmdStampaClick()
{
    report::Report r = report::listReportTemplate();
    report::fillListReport(r, QStringLiteral("Da vendere subito"), sellFirstReportLines(m_lines));
    report::printWithDialog(r, this);
}

void TfrmDaVendere::cmdEtichetteClick()
{
    TfrmEtichette::open(this, sellFirstLabels(m_lines));
}

void TfrmDaVendere::cmdImpostazioniClick()
{
    if (TfrmImpostazioniAvvisi::open(this))
        buildList();
}

void TfrmDaVendere::cmdEsciClick()
{
    accept();
}
