#include "app/TfrmGuida.h"

#include "ui_TfrmGuida.h"
#include "widgets/window_style.h"

TfrmGuida::TfrmGuida(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::TfrmGuida>())
{
    m_ui->setupUi(this);
    makeFixedDialog(this);
    connect(m_ui->btnChiudi, &QPushButton::clicked, this, &TfrmGuida::btnChiudiClick);
}

TfrmGuida::~TfrmGuida() = default;

void TfrmGuida::setPage(const QString& title, const QString& text)
{
    m_ui->lblTitolo->setText(title);
    m_ui->txtGuida->setPlainText(text);
}

void TfrmGuida::btnChiudiClick()
{
    close();
}
