#include "output/TfrmExpMagazzino.h"

#include "ui_TfrmExpMagazzino.h"
#include "widgets/window_style.h"

TfrmExpMagazzino::TfrmExpMagazzino(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfrmExpMagazzino>())
{
    m_ui->setupUi(this);
    makeFixedDialog(this);
}

TfrmExpMagazzino::~TfrmExpMagazzino() = default;
