#include "import/sheet_builder.h"

#include "import/sheet_limits.h"

#include <algorithm>

using namespace sheet_limits;

bool SheetBuilder::refuse(const QString& message)
{
    m_error = message;
    m_rows = Sheet();
    m_row = QStringList();
    return false;
}

bool SheetBuilder::addCells(QString text, qint64 count)
{
    if (refused())
        return false;
    count = std::max<qint64>(count, 1);
    if (text.isEmpty()) {
        // Past the last column an empty run only needs to say so.
        m_next = std::min(m_next + std::min(count, kColumns), kColumns);
        return true;
    }
    if (text.size() > kCellCharacters)
        return refuse(sheet_refusals::cellTooLong());
    if (count > kColumns - m_next)
        return refuse(sheet_refusals::columnBeyondLimit());
    m_row.resize(m_next); // the empty cells before it
    for (qint64 i = 1; i < count; ++i)
        m_row.append(text);
    m_row.append(std::move(text));
    m_next += count;
    return true;
}

bool SheetBuilder::setCell(qint64 column, QString text)
{
    if (refused())
        return false;
    if (text.isEmpty() || column < 0)
        return true;
    if (column >= kColumns)
        return refuse(sheet_refusals::columnBeyondLimit());
    if (text.size() > kCellCharacters)
        return refuse(sheet_refusals::cellTooLong());
    if (column >= m_row.size())
        m_row.resize(column + 1);
    m_row[column] = std::move(text);
    m_next = std::max(m_next, column + 1);
    return true;
}

bool SheetBuilder::endRow(qint64 repeat)
{
    if (refused())
        return false;
    repeat = std::max<qint64>(repeat, 1);
    m_next = 0;
    if (m_row.isEmpty()) {
        m_nextRow = std::min(m_nextRow + std::min(repeat, kRows), kRows);
        return true;
    }
    if (repeat > kRows - m_nextRow)
        return refuse(sheet_refusals::rowBeyondLimit());
    const qint64 cells = qint64(m_row.size()) * repeat;
    if (cells > kCells - m_cells)
        return refuse(sheet_refusals::tooManyCells());
    m_rows.resize(m_nextRow); // the empty rows before it
    for (qint64 i = 1; i < repeat; ++i)
        m_rows.append(m_row); // shares the texts
    m_rows.append(std::move(m_row));
    m_row = QStringList();
    m_cells += cells;
    m_nextRow += repeat;
    return true;
}

bool SheetBuilder::endRowAt(qint64 index)
{
    if (index > m_nextRow)
        m_nextRow = std::min(index, kRows);
    return endRow(1);
}

SheetResult SheetBuilder::take()
{
    SheetResult result{std::move(m_rows), std::move(m_error)};
    *this = SheetBuilder();
    return result;
}
