#include "access/TfrmCambiaPassword.h"

#include "access/access_error.h"
#include "access/access_texts.h"
#include "access/password_store.h"
#include "common/text.h"
#include "ui_TfrmCambiaPassword.h"
#include "widgets/focus_highlight.h"
#include "widgets/messages.h"
#include "widgets/window_style.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QShowEvent>

TfrmCambiaPassword::TfrmCambiaPassword(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::TfrmCambiaPassword>())
{
    m_ui->setupUi(this);
    makeFixedDialog(this);
    setVerticalGradient(this, QColor(0x46, 0x82, 0xB4), Qt::white);

    auto* highlight = new FocusHighlight(this);
    highlight->add(m_ui->txtPasswordOld, m_ui->effPasswordOld);
    highlight->add(m_ui->txtPasswordNew, m_ui->effPasswordNew);
    highlight->add(m_ui->txtConferma, m_ui->effConferma);

    for (QLineEdit* field : {m_ui->txtPasswordOld, m_ui->txtPasswordNew, m_ui->txtConferma}) {
        field->installEventFilter(this);
        connect(field, &QLineEdit::textChanged, this, &TfrmCambiaPassword::txtPasswordChange);
    }
    for (QLabel* label : {m_ui->lblRigo05, m_ui->lblRigo06, m_ui->lblRigo07})
        label->adjustSize();
    connect(m_ui->cmdOK, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdOKClick);
    connect(m_ui->cmdEsci, &QPushButton::clicked, this, &TfrmCambiaPassword::cmdEsciClick);
}

TfrmCambiaPassword::~TfrmCambiaPassword() = default;

void TfrmCambiaPassword::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmCambiaPassword::closeEvent(QCloseEvent* event)
{
    event->accept();
    emit closed();
}

bool TfrmCambiaPassword::eventFilter(QObject* watched, QEvent* event)
{
    // Only the three password fields are watched.
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field && event->type() == QEvent::KeyRelease) {
        txtPasswordChange();
    } else if (field && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            txtPasswordKeyDown(field);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmCambiaPassword::FormShow()
{
    m_ui->txtPasswordOld->clear();
    m_ui->txtPasswordNew->clear();
    m_ui->txtConferma->clear();
    m_ui->txtPasswordOld->setFocus();
}

void TfrmCambiaPassword::txtPasswordChange()
{
    const bool complete = !trimText(m_ui->txtPasswordOld->text()).isEmpty() &&
                          !trimText(m_ui->txtPasswordNew->text()).isEmpty() &&
                          !trimText(m_ui->txtConferma->text()).isEmpty();
    m_ui->cmdOK->setEnabled(complete);
}

void TfrmCambiaPassword::txtPasswordKeyDown(QLineEdit* field)
{
    // Enter moves round the three fields and never presses OK.
    if (field == m_ui->txtPasswordOld)
        m_ui->txtPasswordNew->setFocus();
    else if (field == m_ui->txtPasswordNew)
        m_ui->txtConferma->setFocus();
    else
        m_ui->txtPasswordOld->setFocus();
}

void TfrmCambiaPassword::cmdOKClick()
{
    try {
        if (!passwordMatches(readPasswordStore(), m_ui->txtPasswordOld->text())) {
            messages::show(this, messages::Kind::Plain, kMsgVecchiaPasswordErrata);
            m_ui->txtPasswordOld->clear();
            m_ui->txtPasswordOld->setFocus();
            return;
        }
        // Compared as typed, letter case included, although both would be stored alike.
        if (trimText(m_ui->txtPasswordNew->text()) != trimText(m_ui->txtConferma->text())) {
            messages::show(this, messages::Kind::Plain, kMsgConfermaErrata);
            m_ui->txtPasswordNew->clear();
            m_ui->txtConferma->clear();
            m_ui->txtPasswordNew->setFocus();
            return;
        }
        writePasswordStore(storedValueFor(m_ui->txtPasswordNew->text()));
    } catch (const AccessError&) {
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
