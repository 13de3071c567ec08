#pragma once

#include "archive/field_table.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

class QIODevice;

// The spreadsheet export: an HTML table with the office spreadsheet markup, in Windows-1252,
// that spreadsheet programs open as the worksheet "Magazzino Prodotti". The file has no line
// breaks; a character Windows-1252 cannot carry is written as '?'.

// The file name of the export in the program folder.
inline const QString kSpreadsheetFileName = QStringLiteral("Magazzino.xls");

// The exported columns, in their order: the card field of each (the warning threshold and the
// attachments are not exported; the header row holds the field's title) and its width in the
// file's header row, in pixels.
struct ExportColumn
{
    Field field;
    int width;
};
inline constexpr std::array<ExportColumn, 17> kExportColumns = {{
    {Field::Codice, 250},
    {Field::Costo, 200},
    {Field::Nome, 250},
    {Field::Giacenza, 180},
    {Field::UM, 250},
    {Field::Tipologia, 250},
    {Field::Caratteristiche, 350},
    {Field::Collocazione, 250},
    {Field::Ditta, 250},
    {Field::Agente, 250},
    {Field::Recapito, 200},
    {Field::Documento, 250},
    {Field::Pagamento, 250},
    {Field::DataSca, 200},
    {Field::Note, 350},
    {Field::Prezzo, 200},
    {Field::Pagato, 150},
}};

// The card fields of the exported columns, in their order.
inline constexpr std::array<Field, kExportColumns.size()> kExportFields = [] {
    std::array<Field, kExportColumns.size()> fields{};
    for (std::size_t c = 0; c < fields.size(); ++c)
        fields[c] = kExportColumns[c].field;
    return fields;
}();

// The columns keep the record's order, and every one has a title.
static_assert([] {
    for (std::size_t c = 0; c < kExportColumns.size(); ++c) {
        if ((c > 0 && kExportColumns[c - 1].field >= kExportColumns[c].field) ||
            !fieldInfo(kExportColumns[c].field).title)
            return false;
    }
    return true;
}());

// One data row: the texts of the 17 exported columns. A row with fewer texts is completed with
// empty cells; texts beyond the 17th are ignored.
using SpreadsheetRow = QStringList;

// A cell text as every spreadsheet of the export shows it: trimmed, and each control character
// other than tab written as a blank (a damaged card may hold a NUL or a line break).
QString plainCellText(const QString& text);

// A cell text as the file holds it: plainCellText, with "&", "<" and ">" escaped so that the text
// cannot break the table or add markup (the spreadsheet shows the characters as typed).
QString spreadsheetCellText(const QString& text);

// Whether a spreadsheet program would take a cell of this text for a formula and run it: a text
// starting with a tab or a carriage return, or with "=", "+", "-" or "@" after any blanks,
// no-break spaces and control characters, other than a sign followed only by digits, commas,
// points and blanks (a number such as "-5" or "+1,50"). Such a
// cell is written so that it stays text: in the spreadsheet, a text cell by the markup Excel reads
// (mso-number-format) and the one LibreOffice reads (sdnum), so the user reads the text as typed;
// in a csv file, after an apostrophe, the usual mark of a text that must not be run.
bool mayRunAsFormula(QStringView text);

// Writes the file row by row through one buffer, so that no more than the buffer is ever held:
// the start when made, each row as it is added, the end at finish().
class SpreadsheetWriter
{
public:
    explicit SpreadsheetWriter(QIODevice& out);
    SpreadsheetWriter(const SpreadsheetWriter&) = delete;
    SpreadsheetWriter& operator=(const SpreadsheetWriter&) = delete;

    // A row of the exported fields of a raw record: their trimmed texts.
    void addRecord(const char* record);
    // A row cell by cell: a text as typed, or a field's stored Windows-1252 bytes (as
    // rawTrimmed gives them); endRow completes the row with empty cells.
    void beginRow();
    void addCell(const QString& text);
    void addStoredCell(std::string_view stored);
    void endRow();
    // Writes the end of the file and what is left in the buffer; false when the device has not
    // taken every byte written so far.
    bool finish();
    // Whether a write has failed so far, and the errno of that write (0 when it left none).
    bool failed() const { return m_failed; }
    int writeError() const { return m_writeError; }

private:
    // A cell of a text that mayRunAsFormula is marked as text.
    void startCell(bool formulaLike = false);
    void flushIfFull();
    void flush();

    QIODevice& m_out;
    std::string m_buffer; // keeps its room between flushes
    int m_cells = 0;
    bool m_failed = false;
    int m_writeError = 0;
};
