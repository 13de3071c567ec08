#include "card/TfrmZoom.h"

#include "ui_TfrmZoom.h"

TfrmZoom::TfrmZoom(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::TfrmZoom>())
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Window);
    setWindowState(Qt::WindowMaximized);
}

TfrmZoom::~TfrmZoom() = default;
