#include "app/TfrmAvvio.h"

#include "app/TfrmGuida.h"
#include "app/TfrmInfo.h"
#include "app/TfrmSplash.h"
#include "app/backup_links.h"
#include "app/today_counts.h"
#include "common/settings.h"
#include "ui_TfrmAvvio.h"
#include "widgets/accessibility.h"
#include "widgets/modal.h"
#include "widgets/screen_fit.h"
#include "widgets/shell_open.h"
#include "widgets/window_style.h"

#include <QCloseEvent>

TfrmAvvio::TfrmAvvio(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::TfrmAvvio>())
{
    m_ui->setupUi(this);
    setVerticalGradient(this, QColor(0x67, 0x92, 0xB7), Qt::white);
    auto* links = new BackupLinks(m_ui->panContainer);
    fitPanelToWindow(this, m_ui->panContainer);

    connect(m_ui->imgApp01, &QAbstractButton::clicked, this, &TfrmAvvio::openCards);
    connect(m_ui->btnApp01, &QAbstractButton::clicked, this, &TfrmAvvio::openCards);
    connect(m_ui->imgApp02, &QAbstractButton::clicked, this, &TfrmAvvio::openExpiry);
    connect(m_ui->btnApp02, &QAbstractButton::clicked, this, &TfrmAvvio::openExpiry);
    connect(m_ui->imgInfo, &QAbstractButton::clicked, this, &TfrmAvvio::imgInfoClick);
    connect(m_ui->imgCopyright, &QAbstractButton::clicked, this, &TfrmAvvio::imgCopyrightClick);
    connect(m_ui->imgGuida, &QAbstractButton::clicked, this, &TfrmAvvio::imgGuidaClick);
    connect(m_ui->imgSito, &QAbstractButton::clicked, this, &TfrmAvvio::imgSitoClick);
    // The website line opens the site: a link, to assistive technology.
    markAsLink(m_ui->imgSito);
    connect(m_ui->imgEsci, &QAbstractButton::clicked, this, &TfrmAvvio::exitRequested);

    // What needs attention today, in the free band between the subtitle and the pictures.
    auto* summary = new TodayCounts(m_ui->panContainer);
    summary->setGeometry(25, 118, 961, 28);
    connect(summary, &TodayCounts::listRequested, this, &TfrmAvvio::openSummaryList);
    // The line does not wait for the launcher to be activated again after a restore or import.
    connect(links, &BackupLinks::archiveChanged, summary, &TodayCounts::refresh);
    connect(links, &BackupLinks::newCardRequested, this, &TfrmAvvio::openNewCard);
}

// Defined here because the header only declares Ui::TfrmAvvio, and unique_ptr needs the complete
// type to delete it.
TfrmAvvio::~TfrmAvvio() = default;

void TfrmAvvio::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // Shell switches windows with hide(), which sends no close event, so leaving the launcher for
    // an application does not end the program.
    emit exitRequested();
}

void TfrmAvvio::imgInfoClick()
{
    openModal<TfrmInfo>(this);
}

void TfrmAvvio::imgCopyrightClick()
{
    openModal<TfrmSplash>(this);
}

void TfrmAvvio::imgGuidaClick()
{
    TfrmGuida::showPage(this, overviewPage());
}

void TfrmAvvio::imgSitoClick()
{
    TMisc::Open(WebsiteAddress);
}
