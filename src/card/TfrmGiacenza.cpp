#include "card/TfrmGiacenza.h"

#include "ui_TfrmGiacenza.h"
#include "widgets/window_style.h"

TfrmGiacenza::TfrmGiacenza(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfrmGiacenza>())
{
    m_ui->setupUi(this);
    makeFixedDialog(this);
}

TfrmGiacenza::~TfrmGiacenza() = default;
