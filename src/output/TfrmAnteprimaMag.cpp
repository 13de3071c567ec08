/*
 * Shows a filled card in Qt's print preview, with the toolbar cut down to a few tools. The base
 * class dialog collects the choices, and produce() receives the finished report, prepares its
 * pages once and lets the preview paint them on request. A function set through
 * setPrintPreviewForTesting takes the place of the modal preview.
 */
#include "output/TfrmAnteprimaMag.h"

#include "common/clock.h"
#include "output/output_seams.h"
#include "output/report_painter.h"
#include "ui_TfrmAnteprimaMag.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStyle>
#include <QToolBar>

namespace {

using Preview = std::function<void(QPrintPreviewDialog&, const report::Report&)>;
// Holds the replacement preview for the whole process; it is empty until a test sets one, and an
// empty function means the real dialog runs.
Preview& testPreview()
{
    static Preview preview;
    return preview;
}

// The preview's tools are print, zoom (out, in and the zoom box), full screen and close. Qt's
// other tools (fit, orientation, page navigation, view modes, page set-up) are hidden, not
// removed: the zoom buttons are wired to their own tool buttons. Qt's actions are known by
// their texts, looked up through the same translation that gave them.
void setPreviewTools(QPrintPreviewDialog& preview)
{
    auto* toolbar = preview.findChild<QToolBar*>();
    if (!toolbar)
        return;
    const auto qtText = [](const char* source) {
        return QCoreApplication::translate("QPrintPreviewDialog", source);
    };
    const QString printText = qtText("Print");
    const QStringList zoomTexts{qtText("Zoom out"), qtText("Zoom in")};

    QAction* print = nullptr;
    QAction* zoomBox = nullptr;
    for (QAction* action : toolbar->actions()) {
        // The zoom box is known by its widget type rather than by a text; the other tools are
        // compared by their translated texts.
        const bool isZoomBox = qobject_cast<QComboBox*>(toolbar->widgetForAction(action));
        if (isZoomBox)
            zoomBox = action;
        else if (!action->isSeparator() && action->text() == printText)
            print = action;
        action->setVisible(isZoomBox || (!action->isSeparator() &&
                                         (action == print || zoomTexts.contains(action->text()))));
    }
    // Print first, then the zoom tools, then full screen and close.
    if (print && zoomBox) {
        // Inserting an action the toolbar already holds moves it, so print does not appear twice.
        toolbar->insertAction(zoomBox, print);
        toolbar->insertSeparator(zoomBox);
    }
    toolbar->addSeparator();

    QAction* fullScreen =
        toolbar->addAction(preview.style()->standardIcon(QStyle::SP_TitleBarMaxButton),
                           QStringLiteral("Schermo intero"));
    fullScreen->setObjectName(QStringLiteral("fullScreenAction"));
    fullScreen->setCheckable(true);
    QObject::connect(fullScreen, &QAction::toggled, &preview, [&preview](bool on) {
        // Only the full screen bit changes, so a maximized window is still maximized after leaving
        // full screen.
        preview.setWindowState(on ? preview.windowState() | Qt::WindowFullScreen
                                  : preview.windowState() & ~Qt::WindowFullScreen);
    });

    QAction* close = toolbar->addAction(preview.style()->standardIcon(QStyle::SP_DialogCloseButton),
                                        QStringLiteral("Chiudi"));
    close->setObjectName(QStringLiteral("closeAction"));
    QObject::connect(close, &QAction::triggered, &preview, &QDialog::reject);
}

} // namespace

TfrmAnteprimaMag::TfrmAnteprimaMag(QWidget* parent)
    : CardPrintDialog(parent), m_ui(std::make_unique<Ui::TfrmAnteprimaMag>())
{
    // setupUi creates the widgets, so it has to run before their pointers are handed to the base
    // class.
    m_ui->setupUi(this);
    setControls({m_ui->optUno, m_ui->optDue, m_ui->lblMemory, m_ui->imgLogo, m_ui->imgBianco,
                 m_ui->btnAnnulla, m_ui->btnStampa});
}

// Defined here because unique_ptr needs the complete Ui class to delete it, and the header only
// declares that class.
TfrmAnteprimaMag::~TfrmAnteprimaMag() = default;

void TfrmAnteprimaMag::produce(const report::Report& report)
{
    // Prepared once, before the preview opens, so that each repaint, and the printing itself, uses
    // the same pages and the same date.
    const QList<report::PreparedPage> pages = report::prepare(report, today());
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report.name);
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(QStringLiteral(" Anteprima di stampa"));
    // The captured references to report and pages stay valid because exec() returns before this
    // function ends. Opening the preview without blocking would leave them dangling.
    connect(
        &preview, &QPrintPreviewDialog::paintRequested, &preview,
        [&report, &pages](QPrinter* target) { report::paintReport(report.page, pages, *target); });
    setPreviewTools(preview);
    // The page opens at its real size.
    if (auto* view = preview.findChild<QPrintPreviewWidget*>()) {
        view->setZoomMode(QPrintPreviewWidget::CustomZoom);
        view->setZoomFactor(1.0);
    }
    // Tested last, so a test receives the preview with its tools, zoom and painting already set
    // up.
    if (testPreview()) {
        testPreview()(preview, report);
        return;
    }
    preview.exec();
}

// Passing an empty function brings the real preview back.
void report::setPrintPreviewForTesting(Preview preview)
{
    testPreview() = std::move(preview);
}
