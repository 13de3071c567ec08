#pragma once

#include <QColor>

class QWidget;

// Paints a window's (or panel's) background as a vertical gradient from top to bottom.
// The rule is tied to the widget's objectName, so its children keep their own look.
void setVerticalGradient(QWidget* widget, const QColor& top, const QColor& bottom);

// Moves a window so that it stands in the middle of the screen it is on.
void centerOnScreen(QWidget* window);

// Makes a window a fixed-size dialog with a caption and no title-bar buttons, at the size its
// form gave it. Such a window is left only through its own buttons: Escape, which would close
// a QDialog, does nothing. Enter clicks no default button (only a focused push button). On a screen
// too small for the form, the dialog shrinks to the screen and its controls scroll.
void makeFixedDialog(QWidget* window);
