#pragma once

namespace Ui {
class TfrmMagazzino;
}
class QWidget;

// The card window's status-bar hints: the text each control shows while the pointer is on it,
// and the background areas that empty it.
void addCardHints(const Ui::TfrmMagazzino& ui, QWidget* window);
