#include "output/ods_parts.h"
#include "output/sheet_backend.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryFile>
#include <QXmlStreamWriter>

#include <zip.h>

#include <cerrno>
#include <cmath>

namespace {

using namespace ods;

// The letters of a column ("A", ..., "Q"), for the autofilter's range.
QString columnLetters(int column)
{
    QString letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters;
}

// A number as a shown text with a comma, two decimals and dots between the thousands.
QString moneyShown(double value)
{
    QString digits = QString::number(std::fabs(value), 'f', 2);
    digits[digits.size() - 3] = u',';
    for (qsizetype at = digits.size() - 6; at > 0; at -= 3)
        digits.insert(at, u'.');
    return (value < 0 ? QStringLiteral("-") : QString()) + digits + QStringLiteral(" \u20AC");
}

// A text as the paragraph of a cell: a run of blanks after the first as <text:s>, a tab as
// <text:tab>, since XML readers of the format fold white space.
void writeParagraph(QXmlStreamWriter& xml, const QString& text)
{
    xml.writeStartElement(kText, QStringLiteral("p"));
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\t' && !(c == u' ' && i + 1 < text.size() && text.at(i + 1) == u' '))
            continue;
        if (c == u'\t') {
            xml.writeCharacters(text.mid(from, i - from));
            xml.writeEmptyElement(kText, QStringLiteral("tab"));
            from = i + 1;
            continue;
        }
        qsizetype end = i + 1;
        while (end < text.size() && text.at(end) == u' ')
            ++end;
        xml.writeCharacters(text.mid(from, i + 1 - from));
        xml.writeEmptyElement(kText, QStringLiteral("s"));
        xml.writeAttribute(kText, QStringLiteral("c"), QString::number(end - i - 1));
        from = end;
        i = end - 1;
    }
    xml.writeCharacters(text.mid(from));
    xml.writeEndElement();
}

void writeCell(QXmlStreamWriter& xml, const TypedCell& cell, const QString& style = {})
{
    xml.writeStartElement(kTable, QStringLiteral("table-cell"));
    if (!style.isEmpty())
        xml.writeAttribute(kTable, QStringLiteral("style-name"), style);
    switch (cell.kind) {
    case TypedCell::Kind::Empty:
        break;
    case TypedCell::Kind::Text:
        xml.writeAttribute(kOffice, QStringLiteral("value-type"), QStringLiteral("string"));
        writeParagraph(xml, cell.text);
        break;
    case TypedCell::Kind::Money:
        xml.writeAttribute(kOffice, QStringLiteral("value-type"), QStringLiteral("currency"));
        xml.writeAttribute(kOffice, QStringLiteral("currency"), QStringLiteral("EUR"));
        xml.writeAttribute(kOffice, QStringLiteral("value"),
                           QString::number(cell.number, 'g', QLocale::FloatingPointShortest));
        writeParagraph(xml, moneyShown(cell.number));
        break;
    case TypedCell::Kind::Quantity:
        xml.writeAttribute(kOffice, QStringLiteral("value-type"), QStringLiteral("float"));
        xml.writeAttribute(kOffice, QStringLiteral("value"), QString::number(cell.number, 'f', 0));
        writeParagraph(xml, QString::number(cell.number, 'f', 0));
        break;
    case TypedCell::Kind::Date:
        xml.writeAttribute(kOffice, QStringLiteral("value-type"), QStringLiteral("date"));
        xml.writeAttribute(kOffice, QStringLiteral("date-value"), cell.date.toString(Qt::ISODate));
        writeParagraph(xml, cell.date.toString(QStringLiteral("dd/MM/yyyy")));
        break;
    }
    xml.writeEndElement();
}

// Writes the sheet's content.xml into a temporary file as the rows come, and at the end the
// package: the mimetype first and stored, as the format wants it, then the parts, compressed.
class OdsBackend final : public SheetBackend
{
public:
    explicit OdsBackend(const QString& path)
        : m_path(path), m_content(QDir::tempPath() + QStringLiteral("/ostrivel-ods-XXXXXX"))
    {
    }

    bool start() override;
    bool addRow(const TypedRow& row) override;
    bool finish(int rows) override;

private:
    // The content could not be written; `error` is the errno the failing write left, if any
    // (Qt reports a full disk as a resource error and keeps the errno to itself).
    bool contentFailed(int error)
    {
        FileProblem cause = error != 0 ? fileProblemOf(error) : FileProblem::Other;
        if (cause == FileProblem::Other && m_content.error() == QFileDevice::ResourceError)
            cause = FileProblem::DiskFull;
        return fail(cause, QStringLiteral("ods content: %1").arg(m_content.errorString()));
    }
    bool zipFailed(zip_t* zip, zip_error_t* error);
    bool writePackage();

    QString m_path;
    QTemporaryFile m_content;
    QXmlStreamWriter m_xml;
};

bool OdsBackend::start()
{
    errno = 0;
    if (!m_content.open())
        return contentFailed(errno);
    m_xml.setDevice(&m_content);
    m_xml.writeStartDocument();
    m_xml.writeNamespace(kOffice, QStringLiteral("office"));
    m_xml.writeNamespace(kStyle, QStringLiteral("style"));
    m_xml.writeNamespace(kText, QStringLiteral("text"));
    m_xml.writeNamespace(kTable, QStringLiteral("table"));
    m_xml.writeNamespace(kNumber, QStringLiteral("number"));
    m_xml.writeNamespace(kFo, QStringLiteral("fo"));
    m_xml.writeStartElement(kOffice, QStringLiteral("document-content"));
    m_xml.writeAttribute(kOffice, QStringLiteral("version"), QStringLiteral("1.2"));
    writeStyles(m_xml);
    m_xml.writeStartElement(kOffice, QStringLiteral("body"));
    m_xml.writeStartElement(kOffice, QStringLiteral("spreadsheet"));
    m_xml.writeStartElement(kTable, QStringLiteral("table"));
    m_xml.writeAttribute(kTable, QStringLiteral("name"), kSheetName);
    for (std::size_t c = 0; c < kExportColumns.size(); ++c) {
        // Each column formatted as its cells, so that what is typed into it later is too.
        m_xml.writeEmptyElement(kTable, QStringLiteral("table-column"));
        m_xml.writeAttribute(kTable, QStringLiteral("style-name"), QStringLiteral("co%1").arg(c));
        m_xml.writeAttribute(kTable, QStringLiteral("default-cell-style-name"),
                             cellStyle(columnKind(kExportFields[c])));
    }
    m_xml.writeStartElement(kTable, QStringLiteral("table-header-rows"));
    m_xml.writeStartElement(kTable, QStringLiteral("table-row"));
    for (const ExportColumn& column : kExportColumns) {
        TypedCell title;
        title.kind = TypedCell::Kind::Text;
        title.text = fieldTitle(column.field);
        writeCell(m_xml, title, QStringLiteral("ceHeader"));
    }
    m_xml.writeEndElement();
    m_xml.writeEndElement();
    return !m_xml.hasError() || contentFailed(errno);
}

bool OdsBackend::addRow(const TypedRow& row)
{
    errno = 0;
    m_xml.writeStartElement(kTable, QStringLiteral("table-row"));
    for (std::size_t c = 0; c < row.size(); ++c) {
        // A number or a date names its style; a text in a text column takes the column's, as
        // an empty cell does.
        const TypedCell::Kind kind = row[c].kind;
        const bool ownStyle =
            kind != TypedCell::Kind::Empty &&
            (kind != TypedCell::Kind::Text || columnKind(kExportFields[c]) != kind);
        writeCell(m_xml, row[c], ownStyle ? cellStyle(kind) : QString());
    }
    m_xml.writeEndElement();
    return !m_xml.hasError() || contentFailed(errno);
}

bool OdsBackend::finish(int rows)
{
    m_xml.writeEndElement(); // table
    // The autofilter: the header and the data rows.
    const QString sheet = QLatin1Char('\'') + kSheetName + QLatin1Char('\'');
    m_xml.writeStartElement(kTable, QStringLiteral("database-ranges"));
    m_xml.writeEmptyElement(kTable, QStringLiteral("database-range"));
    m_xml.writeAttribute(kTable, QStringLiteral("name"), QStringLiteral("__Anonymous_Sheet_DB__0"));
    m_xml.writeAttribute(kTable, QStringLiteral("target-range-address"),
                         QStringLiteral("%1.A1:%1.%2%3")
                             .arg(sheet, columnLetters(int(kExportColumns.size()) - 1))
                             .arg(rows + 1));
    m_xml.writeAttribute(kTable, QStringLiteral("display-filter-buttons"), QStringLiteral("true"));
    m_xml.writeEndElement();
    errno = 0;
    m_xml.writeEndDocument();
    if (m_xml.hasError() || !m_content.flush())
        return contentFailed(errno);
    return writePackage();
}

bool OdsBackend::zipFailed(zip_t* zip, zip_error_t* error)
{
    const int system =
        zip_error_system_type(error) == ZIP_ET_SYS ? zip_error_code_system(error) : 0;
    const bool ok =
        fail(system != 0 ? fileProblemOf(system) : FileProblem::Other,
             QStringLiteral("ods: %1").arg(QString::fromUtf8(zip_error_strerror(error))));
    if (zip)
        zip_discard(zip);
    return ok;
}

bool OdsBackend::writePackage()
{
    int code = 0;
    zip_t* zip = zip_open(QFile::encodeName(m_path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const bool ok = zipFailed(nullptr, &error);
        zip_error_fini(&error);
        return ok;
    }
    const QByteArray settings = settingsXml();
    const QByteArray manifest = manifestXml();
    const auto addBuffer = [zip](const char* name, const char* bytes, qsizetype size) {
        zip_source_t* source = zip_source_buffer(zip, bytes, zip_uint64_t(size), 0);
        const zip_int64_t index = source ? zip_file_add(zip, name, source, ZIP_FL_ENC_UTF_8) : -1;
        if (source && index < 0)
            zip_source_free(source);
        return index;
    };
    const zip_int64_t mimetype = addBuffer("mimetype", kMimeType, qsizetype(sizeof kMimeType - 1));
    if (mimetype < 0 || zip_set_file_compression(zip, zip_uint64_t(mimetype), ZIP_CM_STORE, 0) != 0)
        return zipFailed(zip, zip_get_error(zip));
    zip_source_t* content = zip_source_file(zip, QFile::encodeName(m_content.fileName()), 0, 0);
    const zip_int64_t index =
        content ? zip_file_add(zip, "content.xml", content, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0)
        zip_source_free(content);
    // The content is nearly all of the file: the fastest compression halves the time of a large
    // export, for a file about half as large again (as large as the same .xlsx).
    if (index < 0 || zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 1) != 0)
        return zipFailed(zip, zip_get_error(zip));
    if (addBuffer("settings.xml", settings.constData(), settings.size()) < 0 ||
        addBuffer("META-INF/manifest.xml", manifest.constData(), manifest.size()) < 0)
        return zipFailed(zip, zip_get_error(zip));
    if (zip_close(zip) != 0)
        return zipFailed(zip, zip_get_error(zip));
    return true;
}

} // namespace

std::unique_ptr<SheetBackend> makeOdsBackend(const QString& path)
{
    return std::make_unique<OdsBackend>(path);
}
