#pragma once

#include "import/sheet.h"

// Gathers a sheet row by row within the limits of sheet_limits.h, for every reader. A row is as
// long as its last non-empty cell: empty cells after it, and runs of empty cells however long,
// cost nothing. An empty row keeps its place as an empty list once a row with text follows it;
// until then empty rows cost nothing, and those after the last row with text are no rows. Once
// a limit is passed the building stops and the sheet is refused with the limit's message.
class SheetBuilder final
{
public:
    // The next cell of the current row; `count` equal cells (an .ods run); or the cell of a
    // 0-based column, at or after the current row's next one, or before it to replace a cell.
    // False once the sheet is refused.
    bool addCell(QString text) { return addCells(std::move(text), 1); }
    bool addCells(QString text, qint64 count);
    bool setCell(qint64 column, QString text);
    // Ends the current row as the next `repeat` rows of the sheet; endRowAt ends it as the
    // 0-based row `index` instead, or as the next row when `index` is not after the last one.
    bool endRow(qint64 repeat = 1);
    bool endRowAt(qint64 index);

    bool refused() const { return !m_error.isEmpty(); }
    // The rows, or the refusal; the builder is left empty.
    SheetResult take();

private:
    bool refuse(const QString& message);

    Sheet m_rows;
    QStringList m_row;    // the current row, up to its last non-empty cell
    qint64 m_next = 0;    // the current row's next column
    qint64 m_nextRow = 0; // the sheet's next row (the rows before it may be pending, empty)
    qint64 m_cells = 0;   // held in m_rows
    QString m_error;
};
