#include "output/TfrmStampaMag.h"

#include "common/clock.h"
#include "output/report_painter.h"
#include "ui_TfrmStampaMag.h"
#include "widgets/messages.h"
#include "widgets/palette.h"
#include "widgets/photo_view.h"
#include "widgets/window_style.h"

#include <QBuffer>
#include <QLocale>
#include <QShowEvent>

namespace {

// A null image gives an empty array, so the report's photo box gets no picture data. Otherwise the
// image is written losslessly in memory, without a temporary file.
QByteArray encodedPicture(const QImage& image)
{
    QByteArray bytes;
    if (image.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

CardPrintDialog::CardPrintDialog(QWidget* parent) : QDialog(parent) {}

void CardPrintDialog::setControls(const Controls& controls)
{
    m_controls = controls;
    makeFixedDialog(this);
    setVerticalGradient(this, kSteelBlue, Qt::white);
    connect(controls.optUno, &QRadioButton::clicked, this, &CardPrintDialog::optUnoClick);
    connect(controls.optDue, &QRadioButton::clicked, this, &CardPrintDialog::optDueClick);
    connect(controls.btnStampa, &QPushButton::clicked, this, &CardPrintDialog::btnStampaClick);
    connect(controls.btnAnnulla, &QPushButton::clicked, this, &CardPrintDialog::btnAnnullaClick);
}

void CardPrintDialog::setCard(const CardSource& source)
{
    m_card = source;
    copyPhoto();
}

void CardPrintDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; only a show made by the program copies the photo again.
    if (!event->spontaneous())
        FormShow();
}

void CardPrintDialog::FormShow()
{
    copyPhoto();
}

// The card window's picture, or the plain white one when there is none to copy.
void CardPrintDialog::copyPhoto()
{
    m_controls.imgLogo->setImage(m_card.photo.isNull() ? m_controls.imgBianco->image()
                                                       : m_card.photo);
}

void CardPrintDialog::optUnoClick()
{
    m_controls.lblMemory->setText(QStringLiteral("con"));
}

void CardPrintDialog::optDueClick()
{
    m_controls.lblMemory->setText(QStringLiteral("senza"));
}

void CardPrintDialog::btnStampaClick()
{
    // Empty stock and cost are filled in the card window too, where they stay.
    report::CardValues& values = m_card.values;
    report::applyNumberDefaults(values);
    emit numbersFilled(values.cost(), values.stock());

    // Date and time of the footer come from one reading of the clock.
    const QDateTime printedAt = now();
    const QString time = report::regionalLongTime(printedAt.time(), QLocale::system());
    const report::CardReport card = report::buildCardReport(
        report::cardLayoutOf(m_controls.lblMemory->text()), values,
        encodedPicture(m_controls.imgLogo->image()), report::cardFooter(printedAt.date(), time));
    if (!card.report) {
        // Nothing is produced and the dialog stays open.
        messages::show(this, messages::Kind::Plain,
                       report::unreadableNumberMessage(card.unreadable));
        return;
    }
    produce(*card.report);
    accept();
}

void CardPrintDialog::btnAnnullaClick()
{
    reject();
}

TfrmStampaMag::TfrmStampaMag(QWidget* parent)
    : CardPrintDialog(parent), m_ui(std::make_unique<Ui::TfrmStampaMag>())
{
    m_ui->setupUi(this);
    // The order follows the members of Controls. The two push buttons share a type, so swapping
    // them would still compile but exchange confirm and cancel.
    setControls({m_ui->optUno, m_ui->optDue, m_ui->lblMemory, m_ui->imgLogo, m_ui->imgBianco,
                 m_ui->btnAnnulla, m_ui->btnStampa});
}

TfrmStampaMag::~TfrmStampaMag() = default;

void TfrmStampaMag::produce(const report::Report& report)
{
    // Closed afterwards whether the print dialog was confirmed or cancelled.
    report::printWithDialog(report, this);
}
