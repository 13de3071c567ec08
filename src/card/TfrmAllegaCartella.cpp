#include "card/TfrmAllegaCartella.h"

#include "ui_TfrmAllegaCartella.h"
#include "widgets/window_style.h"

TfrmAllegaCartella::TfrmAllegaCartella(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfrmAllegaCartella>())
{
    m_ui->setupUi(this);
    makeFixedDialog(this);
}

TfrmAllegaCartella::~TfrmAllegaCartella() = default;
