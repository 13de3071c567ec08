#include "output/sheet_backend.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>

namespace {

// The number formats of the cells: text, money with two decimals and the euro sign (Italian),
// whole numbers, and the program's dates.
constexpr char kTextFormat[] = "@";
constexpr char kMoneyFormat[] = "#,##0.00 [$\xE2\x82\xAC-410]";
constexpr char kQuantityFormat[] = "0";
constexpr char kDateFormat[] = "dd/mm/yyyy";

// A text as an xlsx string holds it. Spreadsheet programs read "_xHHHH_" (four hex digits) in a
// string as the character of that code, so a text that has one keeps it by escaping its "_" as
// "_x005F_"; libxlsxwriter leaves such texts as they are.
QByteArray xlsxText(const QString& text)
{
    static const QRegularExpression escape(QStringLiteral("_(?=x[0-9A-Fa-f]{4}_)"));
    if (!text.contains(QLatin1String("_x")))
        return text.toUtf8();
    return QString(text).replace(escape, QStringLiteral("_x005F_")).toUtf8();
}

// Writes the workbook with libxlsxwriter in its constant-memory mode: each row goes to a
// temporary file as soon as the next one starts, and the file is put together at the end.
class XlsxBackend final : public SheetBackend
{
public:
    explicit XlsxBackend(const QString& path)
        : m_path(QFile::encodeName(path)), m_tmpdir(QFile::encodeName(QDir::tempPath()))
    {
    }
    ~XlsxBackend() override
    {
        if (m_book)
            lxw_workbook_free(m_book); // never finished: nothing is written
    }

    bool start() override;
    bool addRow(const TypedRow& row) override;
    bool finish(int rows) override;

private:
    lxw_format* format(const char* numberFormat, bool bold = false)
    {
        lxw_format* f = workbook_add_format(m_book);
        format_set_num_format(f, numberFormat);
        if (bold)
            format_set_bold(f);
        return f;
    }
    lxw_format* cellFormat(TypedCell::Kind kind) const
    {
        switch (kind) {
        case TypedCell::Kind::Money:
            return m_money;
        case TypedCell::Kind::Quantity:
            return m_quantity;
        case TypedCell::Kind::Date:
            return m_date;
        case TypedCell::Kind::Empty:
        case TypedCell::Kind::Text:
            break;
        }
        return m_text;
    }
    bool failed(lxw_error error, int systemError)
    {
        const FileProblem cause = error == LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE
                                      ? FileProblem::TooLarge
                                      : FileProblem::Other;
        return failedWith(cause, QString::fromUtf8(lxw_strerror(error)), systemError);
    }
    bool failedWith(FileProblem cause, const QString& what, int systemError)
    {
        if (systemError != 0 && cause == FileProblem::Other)
            cause = fileProblemOf(systemError);
        return fail(cause, QStringLiteral("xlsx: %1%2")
                               .arg(what, systemError != 0
                                              ? QStringLiteral(": ") + qt_error_string(systemError)
                                              : QString()));
    }
    bool rowsLostFailure(int systemError)
    {
        return failedWith(FileProblem::Other,
                          QStringLiteral("a write into the worksheet's temporary file failed"),
                          systemError);
    }
    lxw_error writeCell(lxw_col_t column, const TypedCell& cell);
    // Whether a write into the worksheet's temporary file has failed. libxlsxwriter does not
    // check those writes itself: a full temporary disk would leave rows out of the file it then
    // puts together without a word. Its worksheet keeps the file in a public field.
    bool rowsLost() const
    {
        return m_sheet->optimize_tmpfile && std::ferror(m_sheet->optimize_tmpfile) != 0;
    }

    QByteArray m_path;
    QByteArray m_tmpdir;
    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    lxw_format* m_text = nullptr;
    lxw_format* m_money = nullptr;
    lxw_format* m_quantity = nullptr;
    lxw_format* m_date = nullptr;
    lxw_row_t m_row = 0;
};

bool XlsxBackend::start()
{
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = m_tmpdir.data();
    errno = 0;
    m_book = workbook_new_opt(m_path.constData(), &options);
    if (!m_book)
        return failed(LXW_ERROR_MEMORY_MALLOC_FAILED, errno);
    m_sheet = workbook_add_worksheet(m_book, kSheetName.toUtf8().constData());
    if (!m_sheet)
        return failed(LXW_ERROR_MEMORY_MALLOC_FAILED, 0);
    lxw_format* header = format(kTextFormat, true);
    m_text = format(kTextFormat);
    m_money = format(kMoneyFormat);
    m_quantity = format(kQuantityFormat);
    m_date = format(kDateFormat);
    worksheet_freeze_panes(m_sheet, 1, 0);
    for (lxw_col_t c = 0; c < kExportColumns.size(); ++c) {
        // Each column formatted as its cells, so that what is typed into it later is too.
        const TypedCell::Kind kind = columnKind(kExportFields[c]);
        lxw_error error =
            worksheet_set_column(m_sheet, c, c, sheetColumnChars(c), cellFormat(kind));
        if (error == LXW_NO_ERROR) {
            error = worksheet_write_string(
                m_sheet, 0, c, fieldTitle(kExportFields[c]).toUtf8().constData(), header);
        }
        if (error != LXW_NO_ERROR)
            return failed(error, errno);
    }
    return true;
}

lxw_error XlsxBackend::writeCell(lxw_col_t column, const TypedCell& cell)
{
    switch (cell.kind) {
    case TypedCell::Kind::Empty:
        return LXW_NO_ERROR;
    case TypedCell::Kind::Text:
        return worksheet_write_string(m_sheet, m_row, column, xlsxText(cell.text).constData(),
                                      m_text);
    case TypedCell::Kind::Money:
    case TypedCell::Kind::Quantity:
        return worksheet_write_number(m_sheet, m_row, column, cell.number, cellFormat(cell.kind));
    case TypedCell::Kind::Date: {
        lxw_datetime date = {cell.date.year(), cell.date.month(), cell.date.day(), 0, 0, 0};
        return worksheet_write_datetime(m_sheet, m_row, column, &date, m_date);
    }
    }
    return LXW_NO_ERROR;
}

bool XlsxBackend::addRow(const TypedRow& row)
{
    ++m_row;
    errno = 0;
    for (lxw_col_t c = 0; c < row.size(); ++c) {
        if (const lxw_error error = writeCell(c, row[c]); error != LXW_NO_ERROR)
            return failed(error, errno);
    }
    // Starting this row wrote the one before into the temporary file.
    if (rowsLost())
        return rowsLostFailure(errno);
    return true;
}

bool XlsxBackend::finish(int rows)
{
    worksheet_autofilter(m_sheet, 0, 0, lxw_row_t(rows), lxw_col_t(kExportColumns.size() - 1));
    // The last row goes into the temporary file when another one starts: an empty row of the
    // default height, which changes nothing of the sheet, sends it there to be checked.
    // (A sheet full to its last row has no room for it: its last row goes unchecked.)
    errno = 0;
    if (m_row + 1 < LXW_ROW_MAX &&
        worksheet_set_row(m_sheet, m_row + 1, LXW_DEF_ROW_HEIGHT, nullptr) != LXW_NO_ERROR)
        return rowsLostFailure(errno);
    if ((m_sheet->optimize_tmpfile && std::fflush(m_sheet->optimize_tmpfile) != 0) || rowsLost())
        return rowsLostFailure(errno);
    errno = 0;
    const lxw_error error = workbook_close(m_book); // frees the workbook, whatever it returns
    const int systemError = errno;
    m_book = nullptr;
    if (error != LXW_NO_ERROR)
        return failed(error, systemError);
    return true;
}

} // namespace

std::unique_ptr<SheetBackend> makeXlsxBackend(const QString& path)
{
    return std::make_unique<XlsxBackend>(path);
}
