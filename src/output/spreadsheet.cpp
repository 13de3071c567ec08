#include "output/spreadsheet.h"

#include "archive/codec.h"
#include "common/text.h"

#include <QIODevice>

#include <cerrno>

namespace {

// Everything before the data rows: the document head with the worksheet options, the start of
// the table and the header row.
QString documentStart()
{
    QString s = QStringLiteral(
        "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
        "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
        "xmlns=\"http://www.w3.org/TR/REC-html40\">"
        "<head>"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
        "<!--[if gte mso 9]><xml>"
        "<x:ExcelWorkbook>"
        "<x:ExcelWorksheets>"
        "<x:ExcelWorksheet>"
        "<x:Name>Magazzino Prodotti</x:Name>"
        "<x:WorksheetOptions>"
        "<x:Selected/>"
        "<x:Panes>"
        "<x:Pane>"
        "<x:Number>1</x:Number>"
        "<x:ActiveRow>3</x:ActiveRow>"
        "</x:Pane>"
        "</x:Panes>"
        "<x:ProtectContents>False</x:ProtectContents>"
        "<x:ProtectObjects>False</x:ProtectObjects>"
        "<x:ProtectScenarios>False</x:ProtectScenarios>"
        "</x:WorksheetOptions>"
        "</x:ExcelWorksheet>"
        "</x:ExcelWorksheets>"
        "</x:ExcelWorkbook>"
        "</xml><![endif]-->"
        "</head>"
        "<body>"
        "<table x:str>"
        "<tr>");
    for (const ExportColumn& column : kExportColumns) {
        s += QStringLiteral("<td style=\"text-align: left; font-weight: bold;\" width=") +
             QString::number(column.width) + QLatin1Char('>') + fieldTitle(column.field) +
             QStringLiteral("</td>");
    }
    s += QStringLiteral("</tr>");
    return s;
}

constexpr char kCellStart[] = "<td style=\"text-align: left;\">";
// A cell whose text a spreadsheet program would run as a formula (mayRunAsFormula): marked as
// text for Excel (mso-number-format "@") and for LibreOffice (sdnum, text format "@").
constexpr char kTextCellStart[] =
    "<td style=\"text-align: left; mso-number-format:'\\@';\" sdnum=\"1040;0;@\">";

// The characters a spreadsheet program skips before it looks for a formula: blanks, the
// no-break space, and what the cell writes as a blank (a control character, DEL, a C1 control
// or, stored, a byte Windows-1252 leaves undefined).
bool skippedBeforeFormula(QChar c)
{
    const char16_t u = c.unicode();
    return u <= 0x20 || (u >= 0x7F && u <= 0xA0);
}
bool skippedBeforeFormula(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b <= 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 ||
           b == 0x9D || b == 0xA0;
}
char16_t unitOf(QChar c)
{
    return c.unicode();
}
char16_t unitOf(char c)
{
    return static_cast<unsigned char>(c);
}

// mayRunAsFormula over the characters (or stored Windows-1252 bytes) of a text.
template <typename Char> bool startsAsFormula(const Char* begin, const Char* end)
{
    if (begin != end && (unitOf(*begin) == u'\t' || unitOf(*begin) == u'\r'))
        return true;
    while (begin != end && skippedBeforeFormula(*begin))
        ++begin;
    if (begin == end)
        return false;
    const char16_t first = unitOf(*begin);
    if (first == u'\t' || first == u'\r' || first == u'=' || first == u'@')
        return true;
    if (first != u'+' && first != u'-')
        return false;
    // After a sign, nothing but digits, separators and blanks is a number (or a plain text):
    // no operator, name or bracket there can run.
    for (const Char* p = begin + 1; p != end; ++p) {
        const char16_t c = unitOf(*p);
        if (!((c >= u'0' && c <= u'9') || c == u',' || c == u'.' || skippedBeforeFormula(*p)))
            return true;
    }
    return false;
}
constexpr char kCellEnd[] = "</td>";
constexpr std::size_t kBufferBytes = 1 << 20;
constexpr std::size_t kSmallBufferBytes = 64 << 10;

// What each stored byte becomes in a cell, as spreadsheetCellText treats the character it
// decodes to: control characters other than tab, DEL and the five bytes Windows-1252 leaves
// undefined (they decode to C1 controls) become blanks; "&", "<" and ">" are escaped; every
// other byte stands for itself (an empty entry).
constexpr std::array<std::string_view, 256> kStoredBytes = [] {
    std::array<std::string_view, 256> out{};
    for (int b = 0; b < 0x20; ++b) {
        if (b != '\t')
            out[std::size_t(b)] = " ";
    }
    for (int b : {0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D})
        out[std::size_t(b)] = " ";
    out['&'] = "&amp;";
    out['<'] = "&lt;";
    out['>'] = "&gt;";
    return out;
}();

} // namespace

bool mayRunAsFormula(QStringView text)
{
    return startsAsFormula(text.data(), text.data() + text.size());
}

QString plainCellText(const QString& text)
{
    QString s = trimText(text);
    // A damaged card may hold control characters (a NUL, a BEL), which HTML and XML do not
    // allow, or a line break, which the file never has: each becomes a blank here; the archive
    // keeps them.
    for (QChar& c : s) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t') || (u >= 0x7F && u <= 0x9F))
            c = u' ';
    }
    return s;
}

QString spreadsheetCellText(const QString& text)
{
    QString s = plainCellText(text);
    s.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    s.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    s.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return s;
}

SpreadsheetWriter::SpreadsheetWriter(QIODevice& out) : m_out(out)
{
    // The buffer grows to its flushing size only for an export that large.
    m_buffer.reserve(kSmallBufferBytes);
    const QByteArray start = toWindows1252(documentStart());
    m_buffer.append(start.constData(), std::size_t(start.size()));
}

void SpreadsheetWriter::addRecord(const char* record)
{
    beginRow();
    for (Field f : kExportFields)
        addStoredCell(rawTrimmed(record, f));
    endRow();
}

void SpreadsheetWriter::beginRow()
{
    m_buffer.append("<tr>");
    m_cells = 0;
}

void SpreadsheetWriter::startCell(bool formulaLike)
{
    if (formulaLike)
        m_buffer.append(kTextCellStart, sizeof kTextCellStart - 1);
    else
        m_buffer.append(kCellStart, sizeof kCellStart - 1);
    ++m_cells;
}

void SpreadsheetWriter::addCell(const QString& text)
{
    if (m_cells >= qsizetype(kExportFields.size()))
        return;
    const QString cell = spreadsheetCellText(text);
    startCell(mayRunAsFormula(cell));
    const QByteArray bytes = toWindows1252(cell);
    m_buffer.append(bytes.constData(), std::size_t(bytes.size()));
    m_buffer.append(kCellEnd, sizeof kCellEnd - 1);
}

void SpreadsheetWriter::addStoredCell(std::string_view stored)
{
    if (m_cells >= qsizetype(kExportFields.size()))
        return;
    // The stored bytes, trimmed like the text they decode to; runs of bytes that stand for
    // themselves are copied at once.
    std::size_t begin = 0;
    std::size_t end = stored.size();
    while (begin < end && static_cast<unsigned char>(stored[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(stored[end - 1]) <= 32)
        --end;
    startCell(startsAsFormula(stored.data() + begin, stored.data() + end));
    std::size_t run = begin;
    for (std::size_t i = begin; i < end; ++i) {
        const auto b = static_cast<unsigned char>(stored[i]);
        if (kStoredBytes[b].empty())
            continue;
        m_buffer.append(stored.data() + run, i - run);
        m_buffer.append(kStoredBytes[b]);
        run = i + 1;
    }
    m_buffer.append(stored.data() + run, end - run);
    m_buffer.append(kCellEnd, sizeof kCellEnd - 1);
}

void SpreadsheetWriter::endRow()
{
    while (m_cells < qsizetype(kExportFields.size())) {
        startCell();
        m_buffer.append(kCellEnd, sizeof kCellEnd - 1);
    }
    m_buffer.append("</tr>");
    flushIfFull();
}

void SpreadsheetWriter::flushIfFull()
{
    if (m_buffer.size() >= kBufferBytes)
        flush();
}

void SpreadsheetWriter::flush()
{
    if (!m_failed && !m_buffer.empty()) {
        qint64 done = 0;
        while (done < qint64(m_buffer.size())) {
            errno = 0;
            const qint64 n = m_out.write(m_buffer.data() + done, qint64(m_buffer.size()) - done);
            if (n <= 0) {
                m_failed = true;
                m_writeError = errno;
                break;
            }
            done += n;
        }
    }
    m_buffer.clear();
}

bool SpreadsheetWriter::finish()
{
    m_buffer.append("</table></body></html>");
    flush();
    return !m_failed;
}
