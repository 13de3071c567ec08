#include "output/TfrmAnteprimaMag.h"

#include "common/clock.h"
#include "output/report_painter.h"
#include "ui_TfrmAnteprimaMag.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

namespace {

TfrmAnteprimaMag::PreviewHook& previewHook()
{
    static TfrmAnteprimaMag::PreviewHook hook;
    return hook;
}

} // namespace

TfrmAnteprimaMag::TfrmAnteprimaMag(QWidget* parent)
    : CardPrintDialog(parent), m_ui(std::make_unique<Ui::TfrmAnteprimaMag>())
{
    m_ui->setupUi(this);
    setControls({m_ui->optUno, m_ui->optDue, m_ui->lblMemory, m_ui->imgLogo, m_ui->imgBianco,
                 m_ui->btnAnnulla, m_ui->btnStampa});
}

TfrmAnteprimaMag::~TfrmAnteprimaMag() = default;

void TfrmAnteprimaMag::setPreviewHook(PreviewHook hook)
{
    previewHook() = std::move(hook);
}

void TfrmAnteprimaMag::produce(const report::Report& report)
{
    const QList<report::PreparedPage> pages = report::prepare(report, today());
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report.name);
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(QStringLiteral(" Anteprima di stampa"));
    connect(
        &preview, &QPrintPreviewDialog::paintRequested, &preview,
        [&report, &pages](QPrinter* target) { report::paintReport(report.page, pages, *target); });
    // The page opens at its real size.
    if (auto* view = preview.findChild<QPrintPreviewWidget*>()) {
        view->setZoomMode(QPrintPreviewWidget::CustomZoom);
        view->setZoomFactor(1.0);
    }
    if (previewHook()) {
        previewHook()(preview, report);
        return;
    }
    preview.exec();
}
