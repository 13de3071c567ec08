#pragma once

#include <QKeySequence>

#include <functional>

class QAbstractButton;
class QWidget;

// A key of the window that presses one of its buttons, as a click would (the focus stays where
// it is); nothing happens while the button is disabled or hidden. The window's line edits,
// made before the first key is added, leave the key to it.
void pressOnKeys(QAbstractButton* button, const QKeySequence& keys);

// A key of the window that runs `action`, for an action the window has no button for. The
// window's line edits leave the key to it, as with pressOnKeys.
void runOnKeys(QWidget* window, const QKeySequence& keys, std::function<void()> action);
