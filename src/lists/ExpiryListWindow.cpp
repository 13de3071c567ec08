#include "lists/ExpiryListWindow.h"

#include "ui_ExpiryListWindow.h"
#include "widgets/window_style.h"

namespace {
QString captionFor(int days)
{
    if (days == 0)
        return QStringLiteral(" Prodotti scaduti o in scadenza oggi");
    return QStringLiteral(" Prodotti scaduti o in scadenza nei prossimi %1 giorni").arg(days);
}
} // namespace

ExpiryListWindow::ExpiryListWindow(int days, bool byCategory, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::ExpiryListWindow>()), m_days(days),
      m_byCategory(byCategory)
{
    m_ui->setupUi(this);
    setWindowTitle(captionFor(days));
    makeFixedDialog(this);
}

ExpiryListWindow::~ExpiryListWindow() = default;
