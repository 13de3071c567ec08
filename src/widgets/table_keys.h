#pragma once

class QAbstractItemView;

// Keys that let a table be left: Tab and Shift+Tab move the focus to the next or previous control
// of the window (also from a cell's editor or control, after committing it), Ctrl+Tab and
// Ctrl+Shift+Tab step to the next or previous cell, row after row, as the table's own Tab did.
// A control shown in a cell gets the focus when the step reaches its cell; keep such controls
// out of the window's Tab chain (Qt::ClickFocus). Call it before cells get their controls.
void setTableKeys(QAbstractItemView* view);
