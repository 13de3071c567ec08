#pragma once

#include "archive/record.h"
#include "common/file_problem.h"
#include "output/spreadsheet.h"

#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

// The typed spreadsheet export: the columns of Magazzino.xls (kExportFields, kExportColumns) in a
// real workbook, .xlsx or .ods, whose cells have types: texts stay texts (a code "00101" keeps its
// zeros, a text "=1+1" is never run), money and quantities are numbers, an expiry is a date. The
// header row is bold and frozen, with an autofilter over the data. Rows are written as they come,
// so an archive of a million cards never sits whole in memory.

enum class SheetFormat { Xlsx, Ods };

// The format a file name asks for by its suffix (".xlsx", ".ods", in any case); nothing for any
// other name.
std::optional<SheetFormat> sheetFormatOfName(const QString& path);
// The suffix of the format's files, without the point.
QString sheetSuffix(SheetFormat format);
// The file a save dialog's answer names: `path` as it is when its suffix is a format's, else
// `path` with the suffix of `chosen` (the format of the filter the dialog showed) added.
QString withSheetSuffix(const QString& path, SheetFormat chosen);

// A cell of the typed export.
struct TypedCell
{
    enum class Kind {
        Empty,
        Text,     // `text`
        Money,    // `number`, shown with two decimals and the euro sign
        Quantity, // `number`, a whole number
        Date,     // `date`, shown dd/mm/yyyy
    };
    Kind kind = Kind::Empty;
    QString text;
    double number = 0;
    QDate date;
};

// The kind of the cells of a field's column, by the field's kind: Money, Quantity or Date for the
// fields that hold them, Text for the others (the paid mark included).
TypedCell::Kind columnKind(Field field);

// The cell of a field's text (as plainCellText shows it): cost and price are money when they read
// as a number (readNumber); stock and the warning threshold are quantities when they read as a
// whole number; the expiry is a date when it reads as one (readDate) from 1900 on, the first year
// spreadsheets count. A text that does not read so stays the text as stored, and an empty one an
// empty cell. Every other field is a text.
TypedCell typedCellOf(Field field, const QString& text);

// The cells of one exported row, in the order of kExportFields.
using TypedRow = std::array<TypedCell, kExportFields.size()>;
TypedRow typedRowOf(const SpreadsheetRow& texts);
// The row of a raw record's exported fields.
TypedRow typedRowOf(const char* record);

// How a typed export ended.
struct TypedSheetResult
{
    bool ok = false;
    bool cancelled = false;                   // stopped when asked, the file untouched
    FileProblem problem = FileProblem::Other; // when it failed
    QString detail;                           // the system's words, for the log
};

class SheetBackend;
class ReplacementFile;

// Writes a typed export to `target`: into a new file beside it, which replaces the target only
// once whole and synced, as the export file is written; any failure (or the writer destroyed
// before commit) removes the new file and leaves the target as it was.
class TypedSheetWriter
{
public:
    TypedSheetWriter(const QString& target, SheetFormat format);
    ~TypedSheetWriter();
    TypedSheetWriter(const TypedSheetWriter&) = delete;
    TypedSheetWriter& operator=(const TypedSheetWriter&) = delete;

    // Makes the new file and writes the header row; false when it cannot (see result()).
    bool open();
    // One data row below the ones before; false once the writing has failed.
    bool addRow(const TypedRow& row);
    // Completes the file and puts it in the target's place; false when that fails.
    bool commit();

    // The outcome so far: ok after a successful commit.
    const TypedSheetResult& result() const { return m_result; }

private:
    bool fail(FileProblem problem, const QString& detail);

    QString m_target;
    SheetFormat m_format;
    std::unique_ptr<ReplacementFile> m_file;
    std::unique_ptr<SheetBackend> m_backend;
    int m_rows = 0;
    bool m_failed = false;
    TypedSheetResult m_result;
};

// Called with the rows written and the rows in all, now and then; false stops the export.
using SheetProgress = std::function<bool(int done, int total)>;

// The whole export of `count` rows, row `r` given by `rowAt(r)`, with `progress` (when given)
// told as it goes: a stop asked there leaves the target as it was and says `cancelled`.
TypedSheetResult writeTypedSheet(const QString& target, SheetFormat format, int count,
                                 const std::function<TypedRow(int)>& rowAt,
                                 const SheetProgress& progress = {});
