#include "output/ods_parts.h"

#include "output/sheet_backend.h"

#include <QXmlStreamWriter>

namespace ods {

const QString kOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kStyle = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString kText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kTable = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString kNumber = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0");
const QString kFo = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");

namespace {

const QString kConfig = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:config:1.0");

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

} // namespace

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

} // namespace ods
