#include "card/TfrmGiacenza.h"

#include "card/number_kinds.h"
#include "common/text.h"
#include "ui_TfrmGiacenza.h"
#include "widgets/enter_key.h"
#include "widgets/number_field.h"
#include "widgets/palette.h"
#include "widgets/window_style.h"

#include <QShowEvent>

namespace {

// A field holding more than this many characters starts over at the next key.
constexpr qsizetype kRestartLength = 15;

} // namespace

TfrmGiacenza::TfrmGiacenza(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfrmGiacenza>())
{
    m_ui->setupUi(this);
    makeFixedDialog(this);
    setVerticalGradient(this, kSteelBlue, Qt::white);
    m_ui->lblGiacenza->adjustSize();
    m_ui->lblAggiunta->adjustSize();

    // The digit filter first, so that the Enter filter, installed after it, sees keys first.
    auto* numbers = new NumberFieldFilter(this);
    for (QLineEdit* field : {m_ui->txtGiacenza, m_ui->txtAggiunta})
        numbers->add(field, kQuantityField, {.restartAfter = kRestartLength});
    auto* enter = new EnterKeyFilter(this);
    enter->addMove(m_ui->txtGiacenza, m_ui->txtAggiunta);
    enter->addMove(m_ui->txtAggiunta, m_ui->btnTotale);

    connect(m_ui->btnTotale, &QPushButton::clicked, this, &TfrmGiacenza::btnTotaleClick);
    connect(m_ui->btnAggiorna, &QPushButton::clicked, this, &TfrmGiacenza::btnAggiornaClick);
    connect(m_ui->btnChiudi, &QPushButton::clicked, this, &TfrmGiacenza::btnChiudiClick);
}

TfrmGiacenza::~TfrmGiacenza() = default;

QString TfrmGiacenza::openingStock(const QString& cardStock)
{
    return trimText(cardStock).isEmpty() ? QStringLiteral("0") : cardStock;
}

std::optional<QString> TfrmGiacenza::adjust(QWidget* parent, Operation operation,
                                            const QString& cardStock)
{
    TfrmGiacenza dialog(parent);
    dialog.prepare(operation, cardStock);
    dialog.exec();
    return dialog.newStock();
}

void TfrmGiacenza::prepare(Operation operation, const QString& cardStock)
{
    m_ui->lblAggiunta->setText(operationLabel(operation));
    m_ui->lblAggiunta->adjustSize();
    const QString stock = trimText(cardStock);
    m_ui->txtGiacenza->setText(stock);
    m_ui->txtAggiunta->setText(QStringLiteral("0"));
    m_ui->txtTotale->setText(stock);
}

void TfrmGiacenza::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // On the screen's centre, not on the opener's; the caret waits in the quantity, whose "0"
    // the first digit replaces.
    if (!event->spontaneous()) {
        centerOnScreen(this);
        m_ui->txtAggiunta->setFocus(Qt::OtherFocusReason);
        m_ui->txtAggiunta->selectAll();
    }
}

void TfrmGiacenza::btnTotaleClick()
{
    const StockTexts result = computeStock(
        {m_ui->txtGiacenza->text(), m_ui->txtAggiunta->text(), m_ui->txtTotale->text()},
        m_ui->lblAggiunta->text());
    m_ui->txtGiacenza->setText(result.stock);
    m_ui->txtAggiunta->setText(result.quantity);
    m_ui->txtTotale->setText(result.total);
}

void TfrmGiacenza::btnAggiornaClick()
{
    // The total is always computed afresh; the card gets it, and the dialog closes in any case.
    btnTotaleClick();
    m_newStock = trimText(m_ui->txtTotale->text());
    accept();
}

void TfrmGiacenza::btnChiudiClick()
{
    reject();
}
