#pragma once

#include <QStringList>

#include <span>

class QAbstractItemView;
class QTableWidget;

// Keys that let a table be left: Tab and Shift+Tab move the focus to the next or previous control
// of the window (also from a cell's editor or control, after committing it), Ctrl+Tab and
// Ctrl+Shift+Tab step to the next or previous cell, row after row, as the table's own Tab did.
// A control shown in a cell gets the focus when the step reaches its cell; keep such controls
// out of the window's Tab chain (Qt::ClickFocus). Call it before cells get their controls.
void setTableKeys(QAbstractItemView* view);

// A table of lines to read, as the goods windows show them: the column titles and widths, rows of
// the same height, no row numbers, nothing editable, one whole row selected, the name assistive
// technology says, and the keys above.
void setUpLineTable(QTableWidget* grid, const QStringList& titles, std::span<const int> widths,
                    const QString& accessibleName);
