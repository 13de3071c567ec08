#include "lists/ExpiryListWindow.h"

#include "common/clock.h"
#include "lists/summary_counts.h"
#include "ui_ExpiryListWindow.h"
#include "widgets/palette.h"
#include "widgets/window_style.h"

#include <QPixmap>

namespace {

QString explanation(int days)
{
    if (days == 0)
        return QStringLiteral(
            "Il presente riepilogo visualizza i prodotti scaduti o in scadenza oggi");
    return QStringLiteral("Il presente riepilogo visualizza i prodotti scaduti o in scadenza nei "
                          "prossimi %1 giorni")
        .arg(days);
}

// Today has a picture of its own; other periods are padded to two digits, so 7 days gives
// "scad_07.svg".
QString headingPicture(int days)
{
    if (days == 0)
        return QStringLiteral(":/art/lists/scad_oggi.svg");
    return QStringLiteral(":/art/lists/scad_%1.svg").arg(days, 2, 10, QLatin1Char('0'));
}

} // namespace

ExpiryListWindow::ExpiryListWindow(int days, bool byCategory, QWidget* parent)
    : ListWindow(parent), m_ui(std::make_unique<Ui::ExpiryListWindow>()), m_days(days),
      m_byCategory(byCategory)
{
    m_ui->setupUi(this);
    setWindowTitle(QLatin1Char(' ') + expiryPeriodText(days));
    setVerticalGradient(this, kSteelBlue, Qt::white);
    m_ui->icoTipoScadenze->setPixmap(QPixmap(headingPicture(days)));
    m_ui->lblRigo03->setText(explanation(days));
    // Must follow setupUi, which creates these controls. The two find controls are left out and
    // stay null, so the base class connects no find.
    setupList({m_ui->lstRecords, m_ui->btnChiudi, m_ui->btnStampa}, LineLayout::Expiry,
              expiryPeriodText(days));
    makeFixedDialog(this);
}

ExpiryListWindow::~ExpiryListWindow() = default;

void ExpiryListWindow::FormShow()
{
    // The quick look settles most cards by the day the list starts; the cards it leaves to
    // the filter are judged by the day each one is looked at.
    const QString category = m_byCategory ? m_category : QString();
    showList(expiryFilter(m_days, category), expiryPrecheck(m_days, category, today()));
}
