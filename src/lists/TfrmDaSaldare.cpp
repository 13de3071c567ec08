#include "lists/TfrmDaSaldare.h"

#include "ui_TfrmDaSaldare.h"
#include "widgets/window_style.h"

TfrmDaSaldare::TfrmDaSaldare(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfrmDaSaldare>())
{
    m_ui->setupUi(this);
    makeFixedDialog(this);
}

TfrmDaSaldare::~TfrmDaSaldare() = default;
