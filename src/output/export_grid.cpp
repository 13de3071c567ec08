#include "output/export_grid.h"

#include "archive/archive.h"
#include "archive/archive_reader.h"
#include "archive/codec.h"
#include "common/large_memory.h"
#include "output/spreadsheet.h"

#include <QByteArrayView>

#include <array>
#include <cstring>
#include <vector>

namespace {

// The record-number column, column 0.
constexpr char16_t kNumberHeader[] = u"N.";
constexpr int kNumberWidth = 60;

// Columns 1 to 17: the exported fields, headed by their grid titles.
struct GridColumn
{
    Field field;
    int width;
    bool editable;
};
constexpr GridColumn kGridColumns[] = {
    {Field::Codice, 160, false},
    {Field::Costo, 150, false},
    {Field::Nome, 250, true},
    {Field::Giacenza, 100, false},
    {Field::UM, 250, true},
    {Field::Tipologia, 250, true},
    {Field::Caratteristiche, 300, false},
    {Field::Collocazione, 250, false},
    {Field::Ditta, 250, false},
    {Field::Agente, 250, false},
    {Field::Recapito, 200, true},
    {Field::Documento, 250, false},
    {Field::Pagamento, 250, false},
    {Field::DataSca, 150, false},
    {Field::Note, 300, true},
    {Field::Prezzo, 150, true},
    {Field::Pagato, 120, true},
};
static_assert(std::size(kGridColumns) + 1 == ExportGrid::kColumns);
static_assert([] {
    for (std::size_t c = 0; c < kExportFields.size(); ++c) {
        if (kGridColumns[c].field != kExportFields[c])
            return false;
    }
    return true;
}());

// Whether the user may edit a cell of the column.
bool editable(int column)
{
    return column > 0 && kGridColumns[column - 1].editable;
}

std::function<void()>& allocationHook()
{
    static std::function<void()> hook;
    return hook;
}

// 4 x 1,048,576 = 4,194,304 bytes.
constexpr std::size_t kChunkBytes = std::size_t(4) << 20;

} // namespace

void setExportGridAllocationForTesting(std::function<void()> hook)
{
    allocationHook() = std::move(hook);
}

// The cards' texts, row after row, in chunks of large memory; a row never spans two chunks.
// Every exported field is at most 250 bytes wide, so one byte holds a text's length.
class ExportGrid::Cells
{
public:
    void reserveRows(int count)
    {
        if (allocationHook())
            allocationHook()();
        // Reserving all rows at once avoids growing the vector during the read, when the old and
        // new blocks would both be in memory.
        m_rows.reserve(std::size_t(count));
    }

    void add(const char* record)
    {
        Row row;
        std::array<std::string_view, kExportFields.size()> texts;
        std::size_t total = 0;
        for (std::size_t i = 0; i < kExportFields.size(); ++i) {
            // The views are measured first and copied afterwards, because the row's total size has
            // to be known before a chunk is chosen.
            texts[i] = rawTrimmed(record, kExportFields[i]);
            row.lengths[i] = std::uint8_t(texts[i].size());
            total += texts[i].size();
        }
        // With 4,194,000 bytes used, a row of 500 does not fit: a new chunk is started and the
        // last 304 bytes of the old one stay unused. A full row is at most 17 x 250 = 4,250 bytes,
        // so it fits in a fresh chunk.
        if (m_chunks.empty() || m_used + total > kChunkBytes) {
            if (allocationHook())
                allocationHook()();
            m_chunks.push_back(std::make_unique<LargeBuffer>(kChunkBytes));
            m_used = 0;
        }
        row.chunk = std::uint32_t(m_chunks.size() - 1);
        row.offset = std::uint32_t(m_used);
        char* out = m_chunks.back()->data() + m_used;
        for (const std::string_view& text : texts) {
            std::memcpy(out, text.data(), text.size());
            out += text.size();
        }
        m_used += total;
        m_rows.push_back(row);
    }

    int size() const { return int(m_rows.size()); }

    // Field is zero-based and neither index is checked. The start is found by adding the lengths
    // before it: with lengths 5, 4 and 10, field 2 begins 9 bytes after the row's offset. The view
    // stays valid only as long as these Cells exist.
    std::string_view text(int row, int field) const
    {
        const Row& r = m_rows[std::size_t(row)];
        std::size_t offset = r.offset;
        for (int i = 0; i < field; ++i)
            offset += r.lengths[std::size_t(i)];
        return {m_chunks[r.chunk]->data() + offset, r.lengths[std::size_t(field)]};
    }

private:
    struct Row
    {
        std::uint32_t chunk;
        std::uint32_t offset;
        std::array<std::uint8_t, kExportFields.size()> lengths;
    };
    std::vector<std::unique_ptr<LargeBuffer>> m_chunks;
    // Bytes taken in the last chunk only; earlier chunks are never written again.
    std::size_t m_used = 0;
    std::vector<Row, LargeAllocator<Row>> m_rows;
};

ExportGrid::ExportGrid(QObject* parent)
    : QAbstractTableModel(parent), m_cells(std::make_unique<Cells>())
{
}

ExportGrid::~ExportGrid() = default;

int ExportGrid::columnWidth(int column)
{
    return column == 0 ? kNumberWidth : kGridColumns[column - 1].width;
}

ScanEnd ExportGrid::fill(ArchiveReader& reader, int count)
{
    // The reset encloses every change to rows, texts and edits, so views do not read a half-filled
    // grid.
    beginResetModel();
    m_edits.clear();
    m_cells = std::make_unique<Cells>();
    m_rows = count > 0 ? count : kEmptyRows;
    ScanEnd end;
    try {
        m_cells->reserveRows(count);
        end = forEachRecordBlock(reader, 0, count, [this](const char* record, int) {
            m_cells->add(record);
            return true;
        });
    } catch (const std::bad_alloc&) {
        // The partial texts are released and the reset is closed before rethrowing; otherwise
        // attached views would be left waiting for its end.
        m_cells = std::make_unique<Cells>();
        m_rows = kEmptyRows;
        endResetModel();
        throw;
    }
    endResetModel();
    return end;
}

std::string_view ExportGrid::stored(int row, int column) const
{
    // Covers the empty rows of a grid without cards and the rows after a read that stopped early.
    if (row >= m_cells->size())
        return {};
    return m_cells->text(row, column - 1);
}

bool ExportGrid::write(QIODevice& out) const
{
    SpreadsheetWriter writer(out);
    // Column 0 is left out of the file. Rows without a card are written too, with any edits made
    // in them.
    for (int r = 0; r < m_rows && !writer.failed(); ++r) {
        writer.beginRow();
        for (int c = 1; c < kColumns; ++c) {
            // The key is unique because c stays below 18: row 2, column 3 gives 2 x 18 + 3 = 39.
            // The 64-bit product cannot overflow for an int row.
            const auto edit = m_edits.constFind(qint64(r) * kColumns + c);
            if (edit != m_edits.cend())
                writer.addCell(*edit);
            else
                writer.addStoredCell(stored(r, c));
        }
        writer.endRow();
    }
    return writer.finish();
}

int ExportGrid::cardRows() const
{
    return m_cells->size();
}

TypedRow ExportGrid::typedRow(int row) const
{
    SpreadsheetRow texts;
    texts.reserve(kColumns - 1);
    for (int c = 1; c < kColumns; ++c)
        texts.append(data(index(row, c)).toString());
    return typedRowOf(texts);
}

int ExportGrid::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int ExportGrid::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant ExportGrid::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const int r = index.row();
    const int c = index.column();
    if (c == 0)
        return r < m_cells->size() ? QString::number(r + 1) : QString();
    // An edit to an empty text still counts as an edit and hides the stored one.
    const auto edit = m_edits.constFind(qint64(r) * kColumns + c);
    if (edit != m_edits.cend())
        return *edit;
    const std::string_view bytes = stored(r, c);
    return fromWindows1252(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

bool ExportGrid::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !editable(index.column()))
        return false;
    m_edits.insert(qint64(index.row()) * kColumns + index.column(), value.toString());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags ExportGrid::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (editable(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ExportGrid::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < kColumns)
        return section == 0 ? QString::fromUtf16(kNumberHeader)
                            : gridTitle(kGridColumns[section - 1].field);
    return QAbstractTableModel::headerData(section, orientation, role);
}
