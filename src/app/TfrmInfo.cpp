#include "app/TfrmInfo.h"

#include "ui_TfrmInfo.h"
#include "widgets/window_style.h"

TfrmInfo::TfrmInfo(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::TfrmInfo>())
{
    m_ui->setupUi(this);
    makeFixedDialog(this);
    connect(m_ui->btnChiudi, &QPushButton::clicked, this, &TfrmInfo::btnChiudiClick);
}

TfrmInfo::~TfrmInfo() = default;

void TfrmInfo::btnChiudiClick()
{
    close();
}
