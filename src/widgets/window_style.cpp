#include "widgets/window_style.h"

#include <QEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>

namespace {

// Swallows Escape before the dialog's own handler sees it (it arrives here after any control
// inside has let it through).
class EscapeBlocker final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void setVerticalGradient(QWidget* widget, const QColor& top, const QColor& bottom)
{
    Q_ASSERT(!widget->objectName().isEmpty());
    widget->setAttribute(Qt::WA_StyledBackground, true);
    widget->setStyleSheet(widget->styleSheet() +
                          QStringLiteral("#%1 { background: qlineargradient(x1:0, y1:0, x2:0, "
                                         "y2:1, stop:0 %2, stop:1 %3); }")
                              .arg(widget->objectName(), top.name(), bottom.name()));
}

void makeFixedDialog(QWidget* window)
{
    const QSize size = window->size();
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->setFixedSize(size);
    window->installEventFilter(new EscapeBlocker(window));
}

void centerOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    QRect frame(QPoint(), window->frameGeometry().size());
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}
