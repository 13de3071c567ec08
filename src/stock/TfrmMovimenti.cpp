#include "stock/TfrmMovimenti.h"

#include "archive/archive.h"
#include "archive/archive_texts.h"
#include "output/report_model.h"
#include "output/report_painter.h"
#include "stock/goods_texts.h"
#include "stock/movement_log.h"
#include "ui_TfrmMovimenti.h"
#include "widgets/data_files.h"
#include "widgets/file_dialogs.h"
#include "widgets/messages.h"
#include "widgets/modal.h"
#include "widgets/palette.h"
#include "widgets/shortcuts.h"
#include "widgets/table_keys.h"
#include "widgets/window_style.h"

#include <QDir>
#include <QHeaderView>
#include <QSaveFile>
#include <QShowEvent>
#include <QTableWidget>

namespace {

enum Column { DataOra, Causale, Quantita, GiacenzaDopo, Scadenza, Nota, Postazione, kColumns };
constexpr int kColumnWidths[kColumns] = {145, 115, 65, 105, 100, 105, 90};

} // namespace

TfrmMovimenti::TfrmMovimenti(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfrmMovimenti>())
{
    m_ui->setupUi(this);
    makeFixedDialog(this);
    setVerticalGradient(this, kSteelBlue, Qt::white);

    setUpLineTable(m_ui->grdMovimenti,
                   {QStringLiteral("Data e ora"), QStringLiteral("Causale"),
                    QStringLiteral("Quantit\u00E0"), QStringLiteral("Giacenza dopo"),
                    QStringLiteral("Scadenza lotto"), QStringLiteral("Nota"),
                    QStringLiteral("Postazione")},
                   kColumnWidths, QStringLiteral("Movimenti"));

    connect(m_ui->cmdEsporta, &QPushButton::clicked, this, &TfrmMovimenti::cmdEsportaClick);
    connect(m_ui->cmdStampa, &QPushButton::clicked, this, &TfrmMovimenti::cmdStampaClick);
    pressOnKeys(m_ui->cmdStampa, QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(m_ui->cmdEsci, &QPushButton::clicked, this, &TfrmMovimenti::cmdEsciClick);
}

TfrmMovimenti::~TfrmMovimenti() = default;

void TfrmMovimenti::open(QWidget* parent, const HistorySubject& subject)
{
    openModal<TfrmMovimenti>(parent, [&](TfrmMovimenti& window) { window.setSubject(subject); });
}

void TfrmMovimenti::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        centerOnScreen(this);
        FormShow();
    }
}

void TfrmMovimenti::FormShow()
{
    m_ui->lblSoggetto->setText(subjectText(m_subject));
    MovementLog log;
    try {
        log = readMovements();
    } catch (const ArchiveError& error) {
        qWarning("Reading the movements failed: %s", error.what());
        messages::show(this, messages::Kind::Error, archiveFailureText(error.problem()));
    }
    m_shown = historyOf(log.movements, m_subject);
    QTableWidget* grid = m_ui->grdMovimenti;
    grid->setRowCount(int(m_shown.size()));
    for (int row = 0; row < int(m_shown.size()); ++row)
        fillRow(row, m_shown[row]);
    if (!m_shown.isEmpty())
        grid->setCurrentCell(0, 0);
    m_ui->lblTotali->setText(totalsText(totalsOf(m_shown)));
    m_ui->lblAvvisi->setText(skippedLinesText(log.warnings));
    m_ui->cmdEsporta->setEnabled(!m_shown.isEmpty());
    m_ui->cmdStampa->setEnabled(!m_shown.isEmpty());
    grid->setFocus(Qt::OtherFocusReason);
}

void TfrmMovimenti::fillRow(int row, const Movement& line)
{
    const QString quantity = line.quantity > 0 ? QStringLiteral("+%1").arg(line.quantity)
                                               : QString::number(line.quantity);
    const QString texts[kColumns] = {line.at.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                                     reasonText(line.reason),
                                     quantity,
                                     QString::number(line.stockAfter),
                                     line.expiry,
                                     line.note,
                                     line.workstation};
    for (int c = 0; c < kColumns; ++c) {
        auto* item = new QTableWidgetItem(texts[c]);
        if (c == Quantita || c == GiacenzaDopo)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_ui->grdMovimenti->setItem(row, c, item);
    }
}

// On A4 as the lists print: the subject as the title, the lines in fixed-width columns.
void TfrmMovimenti::cmdStampaClick()
{
    report::Report r = report::listReportTemplate();
    report::fillListReport(r, QStringLiteral("Movimenti - ") + subjectText(m_subject),
                           historyReportLines(m_shown));
    report::printWithDialog(r, this);
}

void TfrmMovimenti::cmdEsportaClick()
{
    const QString path =
        fileDialogs::choose(this, fileDialogs::saveMovements(exportFileName(m_subject)));
    if (path.isEmpty())
        return;
    const QString shown = QDir::toNativeSeparators(path);
    // The export never replaces the journal itself or another data file.
    if (isDataFile(path)) {
        messages::show(this, messages::Kind::Warning, kMsgMovimentiSuiDati.arg(shown));
        return;
    }
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    const QByteArray bytes = historyFile(m_shown);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qWarning("Cannot write %s: %s", qPrintable(path), qPrintable(file.errorString()));
        messages::show(this, messages::Kind::Plain, kMsgEsportaMovimentiFallita.arg(shown));
        return;
    }
    messages::show(this, messages::Kind::Plain, kMsgMovimentiEsportati.arg(shown));
}

void TfrmMovimenti::cmdEsciClick()
{
    accept();
}
