#include "output/TfrmStampaMag.h"

#include "ui_TfrmStampaMag.h"
#include "widgets/window_style.h"

TfrmStampaMag::TfrmStampaMag(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfrmStampaMag>())
{
    m_ui->setupUi(this);
    makeFixedDialog(this);
}

TfrmStampaMag::~TfrmStampaMag() = default;
