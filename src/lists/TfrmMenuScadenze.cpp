/*
 * Offers three expiry periods and opens the matching list as a modal window. Each button is bound
 * to a pair of window types, and the text in the category box decides between them at the click.
 * The box is emptied at each show, so a category does not carry over to the next visit.
 */
#include "lists/TfrmMenuScadenze.h"

#include "common/text.h"
#include "lists/expiry_windows.h"
#include "ui_TfrmMenuScadenze.h"
#include "widgets/modal.h"
#include "widgets/screen_fit.h"
#include "widgets/window_style.h"

#include <QCloseEvent>
#include <QShowEvent>

TfrmMenuScadenze::TfrmMenuScadenze(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::TfrmMenuScadenze>())
{
    m_ui->setupUi(this);
    setVerticalGradient(this, QColor(0x42, 0x7A, 0xA8), Qt::white);
    fitPanelToWindow(this, m_ui->panContainer);

    connect(m_ui->btnScadenze_Oggi, &QAbstractButton::clicked, this,
            &TfrmMenuScadenze::openPeriod<TfrmScad_00_Giorni_Cat, TfrmScad_00_Giorni_Tutti>);
    connect(m_ui->btnScadenze_07_Giorni, &QAbstractButton::clicked, this,
            &TfrmMenuScadenze::openPeriod<TfrmScad_07_Giorni_Cat, TfrmScad_07_Giorni_Tutti>);
    connect(m_ui->btnScadenze_30_Giorni, &QAbstractButton::clicked, this,
            &TfrmMenuScadenze::openPeriod<TfrmScad_30_Giorni_Cat, TfrmScad_30_Giorni_Tutti>);
    connect(m_ui->imgGuida, &QAbstractButton::clicked, this, &TfrmMenuScadenze::helpRequested);
    connect(m_ui->imgEsci, &QAbstractButton::clicked, this, &TfrmMenuScadenze::close);
}

TfrmMenuScadenze::~TfrmMenuScadenze() = default;

void TfrmMenuScadenze::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Restoring a minimised menu is a spontaneous show and keeps what the user has typed.
    if (!event->spontaneous())
        FormShow();
}

void TfrmMenuScadenze::FormShow()
{
    m_ui->txtTipologia->clear();
    m_ui->txtTipologia->setFocus();
}

// A box holding only blanks counts as empty and opens the list over all categories. Otherwise the
// text is passed on as typed, not trimmed.
template <typename CategoryWindow, typename AllWindow> void TfrmMenuScadenze::openPeriod()
{
    const QString category = m_ui->txtTipologia->text();
    if (!trimText(category).isEmpty())
        openModal<CategoryWindow>(this, [&](CategoryWindow& w) { w.setCategory(category); });
    else
        openModal<AllWindow>(this);
}

void TfrmMenuScadenze::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // Emitted on every close request that reaches the widget, after the base class has handled the
    // event.
    emit closed();
}
