#include "widgets/window_style.h"

#include "widgets/screen_fit.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace {

// The behaviour every fixed dialog shares, for keys that a control inside has let through to
// the dialog:
// - Escape, which would close a QDialog, does nothing;
// - Enter presses no default button: a dialog's push buttons are auto-default in Qt, so Enter
//   in any field would click one. Enter on a focused push button clicks that button, as Space
//   does; the Enter rules of the fields are their own filters and have taken the key before.
// On every showing the dialog is kept within the free area of its screen.
class FixedDialogFilter final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape)
                return true;
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (auto* button = qobject_cast<QPushButton*>(dialog->focusWidget());
                    button && button->isEnabled())
                    button->click();
                return true;
            }
        }
        if (event->type() == QEvent::Show) {
            // Before QDialog picks its first auto-default button as the default one.
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                button->setAutoDefault(false);
                button->setDefault(false);
            }
            keepOnScreen(dialog);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void keepOnScreen(QWidget* dialog)
    {
        const QScreen* screen = dialog->screen();
        if (!screen)
            return;
        // The frame is known once the dialog has been on screen; until then allow for a
        // title bar and a thin border.
        QSize frame = dialog->frameGeometry().size() - dialog->geometry().size();
        if (frame.isEmpty()) {
            const int border = 4;
            frame = QSize(2 * border,
                          dialog->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * border);
        }
        fitDialogToScreen(dialog, screen->availableGeometry().size() - frame);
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
    window->installEventFilter(new FixedDialogFilter(window));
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
