#include "access/TfrmPassword.h"

#include "access/access_error.h"
#include "access/access_texts.h"
#include "access/password_store.h"
#include "common/text.h"
#include "ui_TfrmPassword.h"
#include "widgets/enter_key.h"
#include "widgets/focus_highlight.h"
#include "widgets/messages.h"
#include "widgets/palette.h"
#include "widgets/secret_field.h"
#include "widgets/window_style.h"

#include <QCloseEvent>
#include <QShowEvent>

TfrmPassword::TfrmPassword(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::TfrmPassword>())
{
    m_ui->setupUi(this);
    makeFixedDialog(this);
    setVerticalGradient(this, kSteelBlue, Qt::white);
    setVerticalGradient(m_ui->shpTitolo, QColor(0x7D, 0xA9, 0xCD), Qt::white);
    m_ui->lblRigo05->adjustSize();

    auto* highlight = new FocusHighlight(this);
    highlight->add(m_ui->txtPassword, m_ui->effPassword);

    auto* enter = new EnterKeyFilter(this);
    enter->add(m_ui->txtPassword, [this] { txtPasswordKeyDown(); });
    connect(m_ui->txtPassword, &SecretField::secretChanged, this, &TfrmPassword::txtPasswordChange);
    connect(m_ui->cmdOK, &QPushButton::clicked, this, &TfrmPassword::cmdOKClick);
    connect(m_ui->cmdEsci, &QPushButton::clicked, this, &TfrmPassword::cmdEsciClick);
    connect(m_ui->btnCambiaPassword, &QPushButton::clicked, this,
            &TfrmPassword::btnCambiaPasswordClick);
}

// Needs the complete Ui class, which only this source file includes.
TfrmPassword::~TfrmPassword() = default;

void TfrmPassword::clearPassword()
{
    m_ui->txtPassword->clearSecret();
    m_ui->txtPassword->setFocus();
}

void TfrmPassword::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmPassword::closeEvent(QCloseEvent* event)
{
    event->accept();
    // Emitted on any close, so the path of an accepted password must not call close(): it would
    // ask for the exit as well.
    emit exitRequested();
}

void TfrmPassword::FormShow()
{
    m_ui->txtPassword->setFocus();
}

void TfrmPassword::txtPasswordChange()
{
    m_ui->cmdOK->setEnabled(!trimText(m_ui->txtPassword->secret()).isEmpty());
}

// Enter: what OK does, when there is something to check; the focus stays in the field.
void TfrmPassword::txtPasswordKeyDown()
{
    if (!trimText(m_ui->txtPassword->secret()).isEmpty())
        cmdOKClick();
}

void TfrmPassword::cmdOKClick()
{
    bool accepted = false;
    try {
        accepted = passwordMatches(readPasswordStore(), m_ui->txtPassword->secret());
    } catch (const AccessError& error) {
        qWarning("Reading the password store failed: %s", error.what());
        messages::show(this, messages::Kind::Plain, kMsgErroreLettura);
        return;
    }
    if (accepted) {
        const bool initial = isInitialPassword(m_ui->txtPassword->secret());
        // The window stays hidden from here on: the password is not kept in it.
        m_ui->txtPassword->clearSecret();
        emit passwordAccepted(initial);
        return;
    }
    messages::show(this, messages::Kind::Plain, kMsgPasswordErrata);
    clearPassword();
}

void TfrmPassword::cmdEsciClick()
{
    close();
}

void TfrmPassword::btnCambiaPasswordClick()
{
    emit changePasswordRequested();
}
