#include "lists/TfrmTrovaMagazzino.h"

#include "ui_TfrmTrovaMagazzino.h"
#include "widgets/window_style.h"

TfrmTrovaMagazzino::TfrmTrovaMagazzino(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfrmTrovaMagazzino>())
{
    m_ui->setupUi(this);
    makeFixedDialog(this);
}

TfrmTrovaMagazzino::~TfrmTrovaMagazzino() = default;
