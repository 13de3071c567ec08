#pragma once

// Internal to the typed export (output/typed_sheet.h): the writer of one workbook format, and the
// layout both formats share.

#include "common/file_problem.h"
#include "output/typed_sheet.h"

#include <QString>

#include <memory>

// Writes one workbook into the file at `path` (made empty beside the target; the writer may
// replace it). start, then addRow for each data row, then finish; each is false once the
// writing has failed, with problem and detail set.
class SheetBackend
{
public:
    virtual ~SheetBackend() = default;

    // The sheet with its columns and the header row.
    virtual bool start() = 0;
    // One data row below the ones before.
    virtual bool addRow(const TypedRow& row) = 0;
    // The autofilter over the header and the `rows` data rows, and the file completed.
    virtual bool finish(int rows) = 0;

    FileProblem problem = FileProblem::Other;
    QString detail;

protected:
    bool fail(FileProblem cause, const QString& what)
    {
        problem = cause;
        detail = what;
        return false;
    }
};

std::unique_ptr<SheetBackend> makeXlsxBackend(const QString& path);
std::unique_ptr<SheetBackend> makeOdsBackend(const QString& path);

// The name of the one sheet, as the export file names its worksheet.
inline const QString kSheetName = QStringLiteral("Magazzino Prodotti");

// The width of an exported column in characters of the sheet's font, from the export file's
// widths in pixels.
inline double sheetColumnChars(std::size_t column)
{
    return kExportColumns[column].width / 8.0;
}

// The rows a sheet may hold in the spreadsheet programs (Excel, LibreOffice), the header with them.
inline constexpr int kSheetRows = 1'048'576;
