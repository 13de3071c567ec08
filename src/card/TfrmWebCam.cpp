#include "card/TfrmWebCam.h"

#include "ui_TfrmWebCam.h"
#include "widgets/window_style.h"

TfrmWebCam::TfrmWebCam(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::TfrmWebCam>())
{
    m_ui->setupUi(this);
    makeFixedDialog(this);
}

TfrmWebCam::~TfrmWebCam() = default;
