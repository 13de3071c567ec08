#include "lists/TfrmDaSaldare.h"

#include "ui_TfrmDaSaldare.h"
#include "widgets/palette.h"
#include "widgets/window_style.h"

TfrmDaSaldare::TfrmDaSaldare(QWidget* parent)
    : ListWindow(parent), m_ui(std::make_unique<Ui::TfrmDaSaldare>())
{
    m_ui->setupUi(this);
    setVerticalGradient(this, kSteelBlue, Qt::white);
    setupList({m_ui->lstRecords, m_ui->btnChiudi, m_ui->btnStampa, m_ui->txtTrova, m_ui->btnTrova},
              LineLayout::Unpaid, QStringLiteral("Riepilogo pagamenti non saldati"));
    makeFixedDialog(this);
}

TfrmDaSaldare::~TfrmDaSaldare() = default;

void TfrmDaSaldare::FormShow()
{
    resetFind();
    showList(unpaid, unpaidPrecheck());
    m_ui->txtTrova->setFocus();
}
