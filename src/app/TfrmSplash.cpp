#include "app/TfrmSplash.h"

#include "ui_TfrmSplash.h"
#include "widgets/window_style.h"

TfrmSplash::TfrmSplash(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::TfrmSplash>())
{
    m_ui->setupUi(this);
    makeFixedDialog(this);
    connect(m_ui->btnChiudi, &QPushButton::clicked, this, &TfrmSplash::btnChiudiClick);
}

TfrmSplash::~TfrmSplash() = default;

void TfrmSplash::btnChiudiClick()
{
    close();
}
