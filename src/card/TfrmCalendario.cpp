#include "card/TfrmCalendario.h"

#include "common/clock.h"
#include "ui_TfrmCalendario.h"
#include "widgets/palette.h"
#include "widgets/window_style.h"

#include <QLocale>

TfrmCalendario::TfrmCalendario(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfrmCalendario>())
{
    m_ui->setupUi(this);
    makeFixedDialog(this);
    setVerticalGradient(this, Qt::white, kSteelBlue);
    m_ui->lblCampo001->adjustSize();

    // Day and month names in Italian whichever window set the default locale first. The date
    // text written into the card never comes from this locale (dateText).
    m_ui->calAppuntamenti->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    m_ui->calAppuntamenti->setFirstDayOfWeek(Qt::Monday);
    // Only the years the date text can hold (four digits): a calendar stepped past them would
    // write an empty date.
    m_ui->calAppuntamenti->setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));
    m_ui->calAppuntamenti->setSelectedDate(today());

    connect(m_ui->btnImportaData, &QPushButton::clicked, this,
            &TfrmCalendario::btnImportaDataClick);
    connect(m_ui->btnAnnulla, &QPushButton::clicked, this, &TfrmCalendario::btnAnnullaClick);
}

TfrmCalendario::~TfrmCalendario() = default;

std::optional<QDate> TfrmCalendario::pick(QWidget* parent)
{
    TfrmCalendario picker(parent);
    picker.setDestination(kDestinationDataSca);
    picker.exec();
    return picker.chosenDate();
}

void TfrmCalendario::setDestination(const QString& tag)
{
    m_ui->lblMemory->setText(tag);
}

void TfrmCalendario::btnImportaDataClick()
{
    // An unknown destination takes no day and keeps the dialog open.
    if (m_ui->lblMemory->text() != kDestinationDataSca)
        return;
    m_chosen = m_ui->calAppuntamenti->selectedDate();
    accept();
}

void TfrmCalendario::btnAnnullaClick()
{
    reject();
}
