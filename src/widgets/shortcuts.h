#pragma once

#include <QKeySequence>

class QAbstractButton;

// A key of the window that presses one of its buttons, as a click would (the focus stays where
// it is); nothing happens while the button is disabled or hidden. The window's line edits,
// made before the first key is added, leave the key to it.
void pressOnKeys(QAbstractButton* button, const QKeySequence& keys);
