/*
 * Builds the information window and makes its address line and mail icon act as one control that
 * hands a prepared mail link to TMisc::Open.
 */
#include "app/TfrmInfo.h"

#include "app/link_text.h"
#include "common/settings.h"
#include "ui_TfrmInfo.h"
#include "widgets/palette.h"
#include "widgets/shell_open.h"
#include "widgets/window_style.h"

TfrmInfo::TfrmInfo(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::TfrmInfo>())
{
    m_ui->setupUi(this);
    makeFixedDialog(this);
    setVerticalGradient(this, kSteelBlue, Qt::white);
    m_ui->lnkWeb->setText(ContactAddress);
    // Set the text before this: LinkText sizes the label to it. The label owns the new object.
    new LinkText(m_ui->lnkWeb, m_ui->imgEmail, [this] { lnkWebClick(); });
    connect(m_ui->btnChiudi, &QPushButton::clicked, this, &TfrmInfo::btnChiudiClick);
}

// Defined here because the unique_ptr needs the complete Ui::TfrmInfo to delete it.
TfrmInfo::~TfrmInfo() = default;

QString TfrmInfo::mailCommand()
{
    // Subject and body go as they are, blanks and punctuation included.
    return QStringLiteral("\"mailto:") + ContactAddress +
           QStringLiteral("?subject=Software Ostrivel&body=Salve, desidererei avere le seguenti "
                          "informazioni sul software in oggetto:\"");
}

void TfrmInfo::btnChiudiClick()
{
    close();
}

void TfrmInfo::lnkWebClick()
{
    TMisc::Open(mailCommand());
}
