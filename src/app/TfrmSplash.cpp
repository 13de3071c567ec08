/*
 * Shows the website address as link text with an icon beside it; a click on either passes that
 * address to TMisc::Open.
 */
#include "app/TfrmSplash.h"

#include "app/link_text.h"
#include "common/settings.h"
#include "ui_TfrmSplash.h"
#include "widgets/shell_open.h"
#include "widgets/window_style.h"

TfrmSplash::TfrmSplash(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::TfrmSplash>())
{
    m_ui->setupUi(this);
    makeFixedDialog(this);
    setVerticalGradient(this, Qt::white, QColor(0x35, 0x25, 0x25));
    m_ui->lnkWeb->setText(WebsiteAddress);
    // Keep this after setText: LinkText fits the label to the text it finds, then lives as the
    // label's child.
    new LinkText(m_ui->lnkWeb, m_ui->imgWeb, [this] { lnkWebClick(); });
    connect(m_ui->btnChiudi, &QPushButton::clicked, this, &TfrmSplash::btnChiudiClick);
}

TfrmSplash::~TfrmSplash() = default;

void TfrmSplash::btnChiudiClick()
{
    close();
}

void TfrmSplash::lnkWebClick()
{
    TMisc::Open(WebsiteAddress);
}
