#include "app/TfrmGuida.h"

#include "app/link_text.h"
#include "common/program_folder.h"
#include "ui_TfrmGuida.h"
#include "widgets/modal.h"
#include "widgets/shell_open.h"
#include "widgets/window_style.h"

#include <QDir>

TfrmGuida::TfrmGuida(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::TfrmGuida>())
{
    m_ui->setupUi(this);
    makeFixedDialog(this);
    setVerticalGradient(this, Qt::white, QColor(0xBF, 0xD8, 0xEF));
    m_ui->lblTitolo->adjustSize();
    new LinkText(m_ui->lnkWeb, m_ui->imgPDF, [this] { lnkWebClick(); });
    connect(m_ui->btnChiudi, &QPushButton::clicked, this, &TfrmGuida::btnChiudiClick);
}

TfrmGuida::~TfrmGuida() = default;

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
    return QLatin1Char('"') + QDir::toNativeSeparators(programFile(QStringLiteral("Guida.pdf"))) +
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
