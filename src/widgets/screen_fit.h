#pragma once

#include <QSize>

class QScrollArea;
class QWidget;

// Keeps every control of a maximised window's fixed-size, centred panel within reach when the
// screen is smaller than the panel (a small or scaled desktop): the panel goes into a frameless,
// transparent scroll area that fills the window. A window larger than the panel shows it centred
// on its own background, with no scroll bars; a smaller one scrolls, and the view follows the
// keyboard focus. The panel must be the window's only content, either laid out by the window's
// layout or standing alone.
QScrollArea* fitPanelToWindow(QWidget* window, QWidget* panel);

// Keeps a fixed-size dialog within `room` (the screen's free area less the window frame): where
// the dialog's form is larger, the dialog shrinks to fit and its controls scroll inside it, the
// view following the keyboard focus; where the form fits (again), the dialog has its form's
// size. Returns the scroll area, or nullptr while the form fits. The dialog's form size is the
// size it had when this was first called; its controls must stand without a layout.
QScrollArea* fitDialogToScreen(QWidget* dialog, QSize room);
