#include "widgets/window_style.h"

#include <QScreen>
#include <QWidget>

void setVerticalGradient(QWidget* widget, const QColor& top, const QColor& bottom)
{
    Q_ASSERT(!widget->objectName().isEmpty());
    widget->setAttribute(Qt::WA_StyledBackground, true);
    widget->setStyleSheet(widget->styleSheet() +
                          QStringLiteral("#%1 { background: qlineargradient(x1:0, y1:0, x2:0, "
                                         "y2:1, stop:0 %2, stop:1 %3); }")
                              .arg(widget->objectName(), top.name(), bottom.name()));
}

void makeFixedDialog(QWidget* window, QSize clientSize)
{
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->setFixedSize(clientSize);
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
