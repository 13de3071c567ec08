#include "card/TfrmCalendario.h"

#include "ui_TfrmCalendario.h"
#include "widgets/window_style.h"

TfrmCalendario::TfrmCalendario(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfrmCalendario>())
{
    m_ui->setupUi(this);
    makeFixedDialog(this);
}

TfrmCalendario::~TfrmCalendario() = default;
