#include "access/TfrmCambiaPassword.h"

#include "access/access_error.h"
#include "access/access_texts.h"
#include "access/password_store.h"
#include "common/text.h"
#include "ui_TfrmCambiaPassword.h"
#include "widgets/enter_key.h"
#include "widgets/focus_highlight.h"
#include "widgets/messages.h"
#include "widgets/palette.h"
#include "widgets/secret_field.h"
#include "widgets/window_style.h"

#include <QCloseEvent>
#include <QShowEvent>

TfrmCambiaPassword::TfrmCambiaPassword(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::TfrmCambiaPassword>())
{
    m_ui->setupUi(this);
    makeFixedDialog(this);
    setVerticalGradient(this, kSteelBlue, Qt::white);

    auto* highlight = new FocusHighlight(this);
    highlight->add(m_ui->txtPasswordOld, m_ui->effPasswordOld);
    highlight->add(m_ui->txtPasswordNew, m_ui->effPasswordNew);
    highlight->add(m_ui->txtConferma, m_ui->effConferma);

    // Enter moves round the three fields and never presses OK.
    auto* enter = new EnterKeyFilter(this);
    enter->addMove(m_ui->txtPasswordOld, m_ui->txtPasswordNew);
    enter->addMove(m_ui->txtPasswordNew, m_ui->txtConferma);
    enter->addMove(m_ui->txtConferma, m_ui->txtPasswordOld);
    for (SecretField* field : {m_ui->txtPasswordOld, m_ui->txtPasswordNew, m_ui->txtConferma})
        connect(field, &SecretField::secretChanged, this, &TfrmCambiaPassword::txtPasswordChange);
    for (QLabel* label : {m_ui->lblRigo05, m_ui->lblRigo06, m_ui->lblRigo07})
        label->adjustSize();
    connect(m_ui->cmdOK, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdOKClick);
    connect(m_ui->cmdEsci, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdEsciClick);
}

// Defined here because the header only forward-declares the Ui class, and unique_ptr needs the
// complete type to delete it.
TfrmCambiaPassword::~TfrmCambiaPassword() = default;

void TfrmCambiaPassword::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, as on restoring a minimized window; skipping
    // them keeps what was typed so far.
    if (!event->spontaneous())
        FormShow();
}

void TfrmCambiaPassword::closeEvent(QCloseEvent* event)
{
    // The passwords typed are not kept in a closed window.
    m_ui->txtPasswordOld->clearSecret();
    m_ui->txtPasswordNew->clearSecret();
    m_ui->txtConferma->clearSecret();
    event->accept();
    emit closed();
}

void TfrmCambiaPassword::FormShow()
{
    m_ui->txtPasswordOld->clearSecret();
    m_ui->txtPasswordNew->clearSecret();
    m_ui->txtConferma->clearSecret();
    m_ui->txtPasswordOld->setFocus();
}

void TfrmCambiaPassword::txtPasswordChange()
{
    const bool complete = !trimText(m_ui->txtPasswordOld->secret()).isEmpty() &&
                          !trimText(m_ui->txtPasswordNew->secret()).isEmpty() &&
                          !trimText(m_ui->txtConferma->secret()).isEmpty();
    m_ui->cmdOK->setEnabled(complete);
}

void TfrmCambiaPassword::cmdOKClick()
{
    try {
        if (!passwordMatches(readPasswordStore(), m_ui->txtPasswordOld->secret())) {
            messages::show(this, messages::Kind::Plain, kMsgVecchiaPasswordErrata);
            m_ui->txtPasswordOld->clearSecret();
            m_ui->txtPasswordOld->setFocus();
            return;
        }
        // Compared as typed, letter case included, although both would be stored alike.
        if (trimText(m_ui->txtPasswordNew->secret()) != trimText(m_ui->txtConferma->secret())) {
            messages::show(this, messages::Kind::Plain, kMsgConfermaErrata);
            m_ui->txtPasswordNew->clearSecret();
            m_ui->txtConferma->clearSecret();
            m_ui->txtPasswordNew->setFocus();
            return;
        }
        writePasswordStore(storedValueFor(m_ui->txtPasswordNew->secret()));
    } catch (const AccessError& error) {
        qWarning("Changing the password failed: %s", error.what());
        messages::show(this, messages::Kind::Plain, kMsgErroreModifica);
        return;
    }
    messages::show(this, messages::Kind::Plain, kMsgModificaCompletata);
    close();
}

void TfrmCambiaPassword::cmdEsciClick()
{
    close();
}
