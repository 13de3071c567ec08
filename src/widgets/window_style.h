#pragma once

#include <QColor>
#include <QSize>

class QWidget;

// Paints a window's (or panel's) background as a vertical gradient from top to bottom.
// The rule is tied to the widget's objectName, so its children keep their own look.
void setVerticalGradient(QWidget* widget, const QColor& top, const QColor& bottom);

// Moves a window so that it stands in the middle of the screen it is on.
void centerOnScreen(QWidget* window);

// Makes a window a fixed-size dialog with a caption and no title-bar buttons.
void makeFixedDialog(QWidget* window, QSize clientSize);
