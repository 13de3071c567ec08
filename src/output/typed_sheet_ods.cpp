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

const QString kOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kStyle = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString kText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kTable = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString kNumber = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0");
const QString kFo = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
const QString kConfig = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:config:1.0");

constexpr char kMimeType[] = "application/vnd.oasis.opendocument.spreadsheet";

// The cell style of each kind of cell (the data style it shows its value with is named after
// it: "N" + the style).
QString cellStyle(TypedCell::Kind kind)
{
    switch (kind) {
    case TypedCell::Kind::Money:
        return QStringLiteral("ceMoney");
    case TypedCell::Kind::Quantity:
        return QStringLiteral("ceQuantity");
    case TypedCell::Kind::Date:
        return QStringLiteral("ceDate");
    case TypedCell::Kind::Empty:
    case TypedCell::Kind::Text:
        break;
    }
    return QStringLiteral("ceText");
}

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

void writeDataStyles(QXmlStreamWriter& xml)
{
    // Money: two decimals, grouped thousands, the euro sign after a blank.
    xml.writeStartElement(kNumber, QStringLiteral("currency-style"));
    xml.writeAttribute(kStyle, QStringLiteral("name"), QStringLiteral("NceMoney"));
    xml.writeEmptyElement(kNumber, QStringLiteral("number"));
    xml.writeAttribute(kNumber, QStringLiteral("decimal-places"), QStringLiteral("2"));
    xml.writeAttribute(kNumber, QStringLiteral("min-integer-digits"), QStringLiteral("1"));
    xml.writeAttribute(kNumber, QStringLiteral("grouping"), QStringLiteral("true"));
    xml.writeTextElement(kNumber, QStringLiteral("text"), QStringLiteral(" "));
    xml.writeStartElement(kNumber, QStringLiteral("currency-symbol"));
    xml.writeAttribute(kNumber, QStringLiteral("language"), QStringLiteral("it"));
    xml.writeAttribute(kNumber, QStringLiteral("country"), QStringLiteral("IT"));
    xml.writeCharacters(QStringLiteral("\u20AC"));
    xml.writeEndElement();
    xml.writeEndElement();
    // Quantities: whole numbers.
    xml.writeStartElement(kNumber, QStringLiteral("number-style"));
    xml.writeAttribute(kStyle, QStringLiteral("name"), QStringLiteral("NceQuantity"));
    xml.writeEmptyElement(kNumber, QStringLiteral("number"));
    xml.writeAttribute(kNumber, QStringLiteral("decimal-places"), QStringLiteral("0"));
    xml.writeAttribute(kNumber, QStringLiteral("min-integer-digits"), QStringLiteral("1"));
    xml.writeEndElement();
    // Dates: dd/mm/yyyy.
    xml.writeStartElement(kNumber, QStringLiteral("date-style"));
    xml.writeAttribute(kStyle, QStringLiteral("name"), QStringLiteral("NceDate"));
    const QString parts[] = {QStringLiteral("day"), QStringLiteral("month"),
                             QStringLiteral("year")};
    for (const QString& part : parts) {
        if (part != parts[0])
            xml.writeTextElement(kNumber, QStringLiteral("text"), QStringLiteral("/"));
        xml.writeEmptyElement(kNumber, part);
        xml.writeAttribute(kNumber, QStringLiteral("style"), QStringLiteral("long"));
    }
    xml.writeEndElement();
    // Texts: shown as they are, also what is typed in later.
    xml.writeStartElement(kNumber, QStringLiteral("text-style"));
    xml.writeAttribute(kStyle, QStringLiteral("name"), QStringLiteral("NceText"));
    xml.writeEmptyElement(kNumber, QStringLiteral("text-content"));
    xml.writeEndElement();
}

void writeCellStyle(QXmlStreamWriter& xml, const QString& name, const QString& dataStyle,
                    bool bold = false)
{
    xml.writeStartElement(kStyle, QStringLiteral("style"));
    xml.writeAttribute(kStyle, QStringLiteral("name"), name);
    xml.writeAttribute(kStyle, QStringLiteral("family"), QStringLiteral("table-cell"));
    xml.writeAttribute(kStyle, QStringLiteral("data-style-name"), dataStyle);
    if (bold) {
        xml.writeEmptyElement(kStyle, QStringLiteral("text-properties"));
        xml.writeAttribute(kFo, QStringLiteral("font-weight"), QStringLiteral("bold"));
        xml.writeAttribute(kStyle, QStringLiteral("font-weight-asian"), QStringLiteral("bold"));
        xml.writeAttribute(kStyle, QStringLiteral("font-weight-complex"), QStringLiteral("bold"));
    }
    xml.writeEndElement();
}

void writeStyles(QXmlStreamWriter& xml)
{
    xml.writeStartElement(kOffice, QStringLiteral("automatic-styles"));
    writeDataStyles(xml);
    for (std::size_t c = 0; c < kExportColumns.size(); ++c) {
        xml.writeStartElement(kStyle, QStringLiteral("style"));
        xml.writeAttribute(kStyle, QStringLiteral("name"), QStringLiteral("co%1").arg(c));
        xml.writeAttribute(kStyle, QStringLiteral("family"), QStringLiteral("table-column"));
        xml.writeEmptyElement(kStyle, QStringLiteral("table-column-properties"));
        // A character of the default font is about 0.19 cm wide.
        xml.writeAttribute(kStyle, QStringLiteral("column-width"),
                           QStringLiteral("%1cm").arg(sheetColumnChars(c) * 0.19, 0, 'f', 3));
        xml.writeEndElement();
    }
    writeCellStyle(xml, QStringLiteral("ceHeader"), QStringLiteral("NceText"), true);
    for (const TypedCell::Kind kind : {TypedCell::Kind::Text, TypedCell::Kind::Money,
                                       TypedCell::Kind::Quantity, TypedCell::Kind::Date})
        writeCellStyle(xml, cellStyle(kind), QStringLiteral("N") + cellStyle(kind));
    xml.writeEndElement();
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

// The view settings: the header row frozen (split below its first row, the lower pane active).
QByteArray settingsXml()
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument();
    xml.writeNamespace(kOffice, QStringLiteral("office"));
    xml.writeNamespace(kConfig, QStringLiteral("config"));
    xml.writeStartElement(kOffice, QStringLiteral("document-settings"));
    xml.writeAttribute(kOffice, QStringLiteral("version"), QStringLiteral("1.2"));
    xml.writeStartElement(kOffice, QStringLiteral("settings"));
    xml.writeStartElement(kConfig, QStringLiteral("config-item-set"));
    xml.writeAttribute(kConfig, QStringLiteral("name"), QStringLiteral("ooo:view-settings"));
    xml.writeStartElement(kConfig, QStringLiteral("config-item-map-indexed"));
    xml.writeAttribute(kConfig, QStringLiteral("name"), QStringLiteral("Views"));
    xml.writeStartElement(kConfig, QStringLiteral("config-item-map-entry"));
    const auto item = [&xml](const QString& name, const QString& type, const QString& value) {
        xml.writeStartElement(kConfig, QStringLiteral("config-item"));
        xml.writeAttribute(kConfig, QStringLiteral("name"), name);
        xml.writeAttribute(kConfig, QStringLiteral("type"), type);
        xml.writeCharacters(value);
        xml.writeEndElement();
    };
    item(QStringLiteral("ViewId"), QStringLiteral("string"), QStringLiteral("view1"));
    xml.writeStartElement(kConfig, QStringLiteral("config-item-map-named"));
    xml.writeAttribute(kConfig, QStringLiteral("name"), QStringLiteral("Tables"));
    xml.writeStartElement(kConfig, QStringLiteral("config-item-map-entry"));
    xml.writeAttribute(kConfig, QStringLiteral("name"), kSheetName);
    item(QStringLiteral("HorizontalSplitMode"), QStringLiteral("short"), QStringLiteral("0"));
    item(QStringLiteral("VerticalSplitMode"), QStringLiteral("short"), QStringLiteral("2"));
    item(QStringLiteral("HorizontalSplitPosition"), QStringLiteral("int"), QStringLiteral("0"));
    item(QStringLiteral("VerticalSplitPosition"), QStringLiteral("int"), QStringLiteral("1"));
    item(QStringLiteral("ActiveSplitRange"), QStringLiteral("short"), QStringLiteral("2"));
    item(QStringLiteral("PositionTop"), QStringLiteral("int"), QStringLiteral("0"));
    item(QStringLiteral("PositionBottom"), QStringLiteral("int"), QStringLiteral("1"));
    xml.writeEndDocument();
    return bytes;
}

QByteArray manifestXml()
{
    const QString manifest = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0");
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument();
    xml.writeNamespace(manifest, QStringLiteral("manifest"));
    xml.writeStartElement(manifest, QStringLiteral("manifest"));
    xml.writeAttribute(manifest, QStringLiteral("version"), QStringLiteral("1.2"));
    const auto entry = [&](const QString& path, const QString& type) {
        xml.writeEmptyElement(manifest, QStringLiteral("file-entry"));
        xml.writeAttribute(manifest, QStringLiteral("full-path"), path);
        if (path == u"/")
            xml.writeAttribute(manifest, QStringLiteral("version"), QStringLiteral("1.2"));
        xml.writeAttribute(manifest, QStringLiteral("media-type"), type);
    };
    entry(QStringLiteral("/"), QString::fromLatin1(kMimeType));
    entry(QStringLiteral("content.xml"), QStringLiteral("text/xml"));
    entry(QStringLiteral("settings.xml"), QStringLiteral("text/xml"));
    xml.writeEndDocument();
    return bytes;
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
        title.text = QString::fromUtf16(column.title);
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
    if (!content || zip_file_add(zip, "content.xml", content, ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(content);
        return zipFailed(zip, zip_get_error(zip));
    }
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
