#include "output/TfrmAnteprimaMag.h"

#include "ui_TfrmAnteprimaMag.h"
#include "widgets/window_style.h"

TfrmAnteprimaMag::TfrmAnteprimaMag(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfrmAnteprimaMag>())
{
    m_ui->setupUi(this);
    makeFixedDialog(this);
}

TfrmAnteprimaMag::~TfrmAnteprimaMag() = default;
