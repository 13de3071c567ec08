#include "lists/TfrmSottoscorta.h"

#include "ui_TfrmSottoscorta.h"
#include "widgets/palette.h"
#include "widgets/window_style.h"

TfrmSottoscorta::TfrmSottoscorta(QWidget* parent)
    : ListWindow(parent), m_ui(std::make_unique<Ui::TfrmSottoscorta>())
{
    m_ui->setupUi(this);
    setVerticalGradient(this, kSteelBlue, Qt::white);
    setupList({m_ui->lstRecords, m_ui->btnChiudi, m_ui->btnStampa, m_ui->txtTrova, m_ui->btnTrova},
              LineLayout::General, QStringLiteral("Merce in esaurimento"));
    makeFixedDialog(this);
}

TfrmSottoscorta::~TfrmSottoscorta() = default;

void TfrmSottoscorta::FormShow()
{
    resetFind();
    showList(stockAlert, stockAlertPrecheck());
    m_ui->txtTrova->setFocus();
}
