#pragma once

#include "archive/record_blocks.h"
#include "output/typed_sheet.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <string_view>

class ArchiveReader;
class QIODevice;

// The grid of the export window: a record-number column and the 17 exported fields, one row per
// card in file order, or 10 empty rows while there is no card. The cards' texts are kept as
// their stored bytes (trimmed, still in Windows-1252, about the size of the texts themselves)
// and decoded only for the rows on screen; the user's edits are kept beside them and reach the
// file only, never the archive.
class ExportGrid final : public QAbstractTableModel
{
public:
    static constexpr int kColumns = 18;
    static constexpr int kEmptyRows = 10;

    explicit ExportGrid(QObject* parent = nullptr);
    ~ExportGrid() override;

    // The width of a column as the window shows it.
    static int columnWidth(int column);

    // Fills the grid with the `count` records of the archive `reader` reads, dropping the edits:
    // `count` rows, those after a record that cannot be read left empty. Throws std::bad_alloc
    // when the texts do not fit in memory, leaving the 10 empty rows.
    ScanEnd fill(ArchiveReader& reader, int count);

    // Writes the export file of the grid: each cell as edited, else as the card holds it.
    // False when the device does not take every byte.
    bool write(QIODevice& out) const;

    // The rows that show a card (none while the grid shows its empty rows), and the typed
    // export's cells of one of them, each cell as edited, else as the card holds it.
    int cardRows() const;
    TypedRow typedRow(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    class Cells;
    // The stored bytes of a card's cell (column 1 to 17); empty for a row not read.
    std::string_view stored(int row, int column) const;

    std::unique_ptr<Cells> m_cells;
    int m_rows = kEmptyRows;
    QHash<qint64, QString> m_edits;
};

// Called before the grid asks for each new piece of memory for its texts; a test makes it
// throw std::bad_alloc to stand for a machine out of memory. Empty: nothing is called.
void setExportGridAllocationForTesting(std::function<void()> hook);
