#include "lists/TfrmSottoscorta.h"

#include "ui_TfrmSottoscorta.h"
#include "widgets/window_style.h"

TfrmSottoscorta::TfrmSottoscorta(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfrmSottoscorta>())
{
    m_ui->setupUi(this);
    makeFixedDialog(this);
}

TfrmSottoscorta::~TfrmSottoscorta() = default;
