#include "app/TfrmGuida.h"

#include "app/link_text.h"
#include "common/program_folder.h"
#include "ui_TfrmGuida.h"
#include "widgets/modal.h"
#include "widgets/shell_open.h"
#include "widgets/window_style.h"

#include <QDir>
#include <QEvent>

TfrmGuida::TfrmGuida(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::TfrmGuida>())
{
    m_ui->setupUi(this);
    makeFixedDialog(this);
    // Installed after the fixed-dialog behaviour, so the size is set before that behaviour
    // fits the window to the screen.
    installEventFilter(this);
    setVerticalGradient(this, Qt::white, QColor(0xBF, 0xD8, 0xEF));
    m_ui->lblTitolo->adjustSize();
    new LinkText(m_ui->lnkWeb, m_ui->imgPDF, [this] { lnkWebClick(); });
    connect(m_ui->btnChiudi, &QPushButton::clicked, this, &TfrmGuida::btnChiudiClick);
}

TfrmGuida::~TfrmGuida() = default;

bool TfrmGuida::eventFilter(QObject* watched, QEvent* event)
{
    // On some desktops the frame is known only once the window manager has framed the shown
    // window, which it then moves or activates.
    if (watched == this && (event->type() == QEvent::Show || event->type() == QEvent::Move ||
                            event->type() == QEvent::WindowActivate))
        applyOuterSize();
    return QDialog::eventFilter(watched, event);
}

// The outer size is fixed; the inside is what the frame leaves of it, with the panel centred.
void TfrmGuida::applyOuterSize()
{
    const QSize frame = frameGeometry().size() - geometry().size();
    if (frame == m_frame)
        return;
    // A screen too small for the window has put the controls into a scroll area already.
    if (findChild<QWidget*>(QStringLiteral("dialogScrollArea"), Qt::FindDirectChildrenOnly))
        return;
    m_frame = frame;
    const QSize inside = kOuterSize - frame;
    setFixedSize(inside);
    QWidget* panel = m_ui->panContainer;
    panel->move((inside.width() - panel->width()) / 2, (inside.height() - panel->height()) / 2);
    centerOnScreen(this);
}

void TfrmGuida::setPage(const QString& title, const QString& text)
{
    m_ui->lblTitolo->setText(title);
    m_ui->lblTitolo->adjustSize();
    m_ui->txtGuida->setPlainText(text);
}

void TfrmGuida::showPage(QWidget* owner, const HelpPage& page)
{
    openModal<TfrmGuida>(owner, [&](TfrmGuida& help) { help.setPage(page.title, page.text); });
}

QString TfrmGuida::manualCommand()
{
    return QLatin1Char('"') + QDir::toNativeSeparators(shippedFile(QStringLiteral("Guida.pdf"))) +
           QLatin1Char('"');
}

void TfrmGuida::btnChiudiClick()
{
    close();
}

void TfrmGuida::lnkWebClick()
{
    // Whether the manual is there is left to the desktop.
    TMisc::Open(manualCommand());
}

HelpPage helpPageOf(HelpTopic topic)
{
    switch (topic) {
    case HelpTopic::Overview:
        return overviewPage();
    case HelpTopic::Cards:
        return cardsPage();
    case HelpTopic::Expiry:
        return expiryPage();
    case HelpTopic::Export:
        return exportPage();
    }
    return overviewPage();
}

void installHelpWindow()
{
    setHelpWindow(
        [](QWidget* owner, HelpTopic topic) { TfrmGuida::showPage(owner, helpPageOf(topic)); });
}
