#include "output/typed_sheet.h"

#include "archive/codec.h"
#include "common/formats.h"
#include "output/replacement_file.h"
#include "output/sheet_backend.h"

#include <QByteArrayView>

#include <cmath>

namespace {

// The largest whole number a double holds exactly, and so a quantity cell.
constexpr double kLargestWhole = 9007199254740992.0;

// plainCellText, also without the characters XML cannot carry (a lone surrogate, U+FFFE,
// U+FFFF), which only a text typed into the grid may hold.
QString sheetText(const QString& text)
{
    QString s = plainCellText(text);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate() || c.unicode() >= 0xFFFE)
            s[i] = u' ';
    }
    return s;
}

} // namespace

std::optional<SheetFormat> sheetFormatOfName(const QString& path)
{
    if (path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        return SheetFormat::Xlsx;
    if (path.endsWith(QLatin1String(".ods"), Qt::CaseInsensitive))
        return SheetFormat::Ods;
    return std::nullopt;
}

QString sheetSuffix(SheetFormat format)
{
    return format == SheetFormat::Xlsx ? QStringLiteral("xlsx") : QStringLiteral("ods");
}

QString withSheetSuffix(const QString& path, SheetFormat chosen)
{
    return sheetFormatOfName(path) ? path : path + u'.' + sheetSuffix(chosen);
}

TypedCell::Kind columnKind(Field field)
{
    switch (fieldKind(field)) {
    case FieldKind::Money:
        return TypedCell::Kind::Money;
    case FieldKind::Quantity:
        return TypedCell::Kind::Quantity;
    case FieldKind::Date:
        return TypedCell::Kind::Date;
    case FieldKind::Text:
    case FieldKind::PaidMark:
        break;
    }
    return TypedCell::Kind::Text;
}

TypedCell typedCellOf(Field field, const QString& text)
{
    TypedCell cell;
    cell.text = sheetText(text);
    if (cell.text.isEmpty())
        return cell;
    cell.kind = TypedCell::Kind::Text;
    switch (columnKind(field)) {
    case TypedCell::Kind::Money:
        if (const std::optional<double> value = readNumber(cell.text)) {
            cell.kind = TypedCell::Kind::Money;
            cell.number = *value + 0.0; // no negative zero
        }
        break;
    case TypedCell::Kind::Quantity:
        if (const std::optional<double> value = readNumber(cell.text);
            value && std::trunc(*value) == *value && std::fabs(*value) <= kLargestWhole) {
            cell.kind = TypedCell::Kind::Quantity;
            cell.number = *value + 0.0;
        }
        break;
    case TypedCell::Kind::Date:
        if (const std::optional<QDate> date = readDate(cell.text); date && date->year() >= 1900) {
            cell.kind = TypedCell::Kind::Date;
            cell.date = *date;
        }
        break;
    case TypedCell::Kind::Empty:
    case TypedCell::Kind::Text:
        break;
    }
    if (cell.kind != TypedCell::Kind::Text)
        cell.text.clear();
    return cell;
}

TypedRow typedRowOf(const SpreadsheetRow& texts)
{
    TypedRow row;
    for (std::size_t c = 0; c < row.size(); ++c)
        row[c] = typedCellOf(kExportFields[c], texts.value(qsizetype(c)));
    return row;
}

TypedRow typedRowOf(const char* record)
{
    TypedRow row;
    for (std::size_t c = 0; c < row.size(); ++c) {
        const std::string_view stored = rawTrimmed(record, kExportFields[c]);
        row[c] =
            typedCellOf(kExportFields[c],
                        fromWindows1252(QByteArrayView(stored.data(), qsizetype(stored.size()))));
    }
    return row;
}

TypedSheetWriter::TypedSheetWriter(const QString& target, SheetFormat format)
    : m_target(target), m_format(format)
{
}

TypedSheetWriter::~TypedSheetWriter() = default;

bool TypedSheetWriter::fail(FileProblem problem, const QString& detail)
{
    m_result.problem = problem;
    m_result.detail = detail;
    // The backend first: it may still hold the new file open.
    m_backend.reset();
    m_file.reset();
    m_failed = true;
    return false;
}

bool TypedSheetWriter::open()
{
    m_file = std::make_unique<ReplacementFile>(m_target);
    if (!m_file->create())
        return fail(m_file->problem(), m_file->detail());
    m_backend = m_format == SheetFormat::Xlsx ? makeXlsxBackend(m_file->path())
                                              : makeOdsBackend(m_file->path());
    if (!m_backend->start())
        return fail(m_backend->problem, m_backend->detail);
    return true;
}

bool TypedSheetWriter::addRow(const TypedRow& row)
{
    if (m_failed || !m_backend)
        return false;
    if (m_rows + 1 >= kSheetRows)
        return fail(FileProblem::TooLarge, QStringLiteral("more rows than a sheet holds"));
    if (!m_backend->addRow(row))
        return fail(m_backend->problem, m_backend->detail);
    ++m_rows;
    return true;
}

bool TypedSheetWriter::commit()
{
    if (m_failed || !m_backend)
        return false;
    if (!m_backend->finish(m_rows))
        return fail(m_backend->problem, m_backend->detail);
    m_backend.reset();
    if (!m_file->commit())
        return fail(m_file->problem(), m_file->detail());
    m_file.reset();
    m_result.ok = true;
    return true;
}

TypedSheetResult writeTypedSheet(const QString& target, SheetFormat format, int count,
                                 const std::function<TypedRow(int)>& rowAt,
                                 const SheetProgress& progress)
{
    TypedSheetWriter writer(target, format);
    if (!writer.open())
        return writer.result();
    for (int r = 0; r < count; ++r) {
        if (progress && !progress(r, count)) {
            TypedSheetResult stopped;
            stopped.cancelled = true;
            return stopped; // the writer, destroyed, removes the new file
        }
        if (!writer.addRow(rowAt(r)))
            return writer.result();
    }
    if (progress)
        progress(count, count);
    writer.commit();
    return writer.result();
}
