#include "common/formats.h"
#include "import/sheet_builder.h"
#include "import/sheet_limits.h"
#include "import/workbook_readers.h"
#include "import/zip_member.h"

#include <QDate>
#include <QXmlStreamReader>

using namespace sheet_limits;

namespace {

// Appends the text of a <text:p> to `text`: its characters, <text:s> as blanks, tabs and line
// breaks. A text already longer than a cell may be only grows no further: <text:s> makes a
// thousand blanks of a few bytes, and the sheet refuses the cell anyway.
void appendParagraph(QXmlStreamReader& xml, QString& text)
{
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        const auto token = xml.readNext();
        const bool room = text.size() <= kCellCharacters;
        if (token == QXmlStreamReader::Characters) {
            if (room)
                text += xml.text();
        } else if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (!room) {
                continue;
            } else if (xml.name() == u"s") {
                bool ok = false;
                const int count = xml.attributes().value(QLatin1String("text:c")).toInt(&ok);
                text += QString(ok && count > 0 && count < 1000 ? count : 1, u' ');
            } else if (xml.name() == u"tab") {
                text += u'\t';
            } else if (xml.name() == u"line-break") {
                text += u'\n';
            } else if (xml.name() == u"annotation") {
                xml.skipCurrentElement();
                --depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
}

// A repeat count (table:number-rows-repeated, table:number-columns-repeated): 1 when absent.
qint64 repeatOf(const QXmlStreamAttributes& attributes, QLatin1String name)
{
    bool ok = false;
    const qint64 n = attributes.value(name).toLongLong(&ok);
    return ok && n > 1 ? n : 1;
}

// A cell's value by its office:value-type: a number in the program's form, or as the sheet shows
// it when that only adds leading zeros (shownNumberCell); a date as dd/mm/yyyy.
QString odsCell(QXmlStreamReader& xml)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    const QStringView type = attributes.value(QLatin1String("office:value-type"));
    QString text;
    bool first = true;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement)
            break;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"p") {
            if (!first)
                text += u'\n';
            first = false;
            appendParagraph(xml, text);
        } else {
            xml.skipCurrentElement();
        }
    }
    if (type == u"float" || type == u"percentage" || type == u"currency")
        return shownNumberCell(attributes.value(QLatin1String("office:value")).toString(), text);
    if (type == u"date") {
        const QDate date = QDate::fromString(
            attributes.value(QLatin1String("office:date-value")).left(10).toString(), Qt::ISODate);
        if (date.isValid())
            return dateText(date);
    }
    if (type == u"boolean")
        return attributes.value(QLatin1String("office:boolean-value")) == u"true"
                   ? QStringLiteral("1")
                   : QStringLiteral("0");
    return text;
}

// A <table:table-row> into `sheet`: its cells as runs, the row repeated as it says. A run of
// empty cells or of empty rows costs nothing, however long.
void readRow(QXmlStreamReader& xml, SheetBuilder& sheet)
{
    const qint64 rows = repeatOf(xml.attributes(), QLatin1String("table:number-rows-repeated"));
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == u"table-row")
            break;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"table-cell" || xml.name() == u"covered-table-cell") {
            const qint64 columns =
                repeatOf(xml.attributes(), QLatin1String("table:number-columns-repeated"));
            if (!sheet.addCells(odsCell(xml), columns))
                return;
        } else {
            xml.skipCurrentElement();
        }
    }
    sheet.endRow(rows);
}

} // namespace

SheetResult readOds(zip_t* zip)
{
    XmlBudget budget{kXmlBytes};
    ZipMember part(zip, QStringLiteral("content.xml"), budget, kXmlBytes,
                   sheet_refusals::xmlTooLarge());
    if (!part.found())
        return {{}, kUnreadableWorkbook};
    SheetBuilder sheet;
    QXmlStreamReader xml(&part);
    bool inTable = false;
    while (!xml.atEnd() && !sheet.refused()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == u"table" && inTable)
            break; // the first sheet only
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"table")
            inTable = true;
        else if (inTable && xml.name() == u"table-row")
            readRow(xml, sheet);
    }
    if (sheet.refused())
        return sheet.take();
    if (const QString refusal = part.finish(); !refusal.isEmpty())
        return {{}, refusal};
    if (xml.hasError())
        return {{}, kUnreadableWorkbook};
    if (!inTable)
        return {{}, kWorkbookWithoutSheet};
    return sheet.take();
}
