#include "lists/TfrmMenuScadenze.h"

#include "ui_TfrmMenuScadenze.h"
#include "widgets/screen_fit.h"
#include "widgets/window_style.h"

#include <QCloseEvent>

TfrmMenuScadenze::TfrmMenuScadenze(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::TfrmMenuScadenze>())
{
    m_ui->setupUi(this);
    setVerticalGradient(this, QColor(0x42, 0x7A, 0xA8), Qt::white);
    fitPanelToWindow(this, m_ui->panContainer);
}

TfrmMenuScadenze::~TfrmMenuScadenze() = default;

void TfrmMenuScadenze::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    emit closed();
}
