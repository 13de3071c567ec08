#include "widgets/progress_window.h"

#include <algorithm>

namespace {

// The bar counts in thousandths, whatever the step counts in (bytes may pass an int).
constexpr int kSteps = 1000;

} // namespace

ProgressWindow::ProgressWindow(QWidget* owner, const QString& title, const QString& text)
    : m_dialog(text, QStringLiteral("Annulla"), 0, kSteps, owner)
{
    m_dialog.setWindowTitle(title);
    m_dialog.setWindowModality(Qt::WindowModal);
    m_dialog.setMinimumDuration(1000);
    m_dialog.setAutoReset(false);
    m_dialog.setAutoClose(false);
    m_dialog.setValue(0);
    m_since.start();
}

bool ProgressWindow::step(qint64 done, qint64 total, const QString& text)
{
    if (m_since.elapsed() >= 100 || done >= total) {
        if (!text.isEmpty())
            m_dialog.setLabelText(text);
        const qint64 part = total > 0 ? std::clamp<qint64>(done * kSteps / total, 0, kSteps) : 0;
        m_dialog.setValue(int(part));
        m_since.restart();
    }
    return !m_dialog.wasCanceled();
}
