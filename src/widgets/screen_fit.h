#pragma once

class QScrollArea;
class QWidget;

// Keeps every control of a maximised window's fixed-size, centred panel within reach when the
// screen is smaller than the panel (a small or scaled desktop): the panel goes into a frameless,
// transparent scroll area that fills the window. A window larger than the panel shows it centred
// on its own background, with no scroll bars; a smaller one scrolls, and the view follows the
// keyboard focus. The panel must be the window's only content, either laid out by the window's
// layout or standing alone.
QScrollArea* fitPanelToWindow(QWidget* window, QWidget* panel);
