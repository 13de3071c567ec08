/*
 * Turns the bytes of a zipped workbook into a Sheet of cell texts, or into an error message for
 * the user. readZipSheet opens the archive in memory, tells the two formats apart by the entry
 * that holds their content and hands over to readXlsx or readOds. Both load XML entries whole
 * through entry, walk them with a forward-only reader and place texts by row and column through
 * setCell. The helpers that take the reader share its position: each must leave it on the end tag
 * of the element it was called on, or the caller's loop loses its place.
 */
#include "import/zip_sheet.h"

#include "common/formats.h"

#include <QDate>
#include <QXmlStreamReader>

#include <zip.h>

#include <memory>
#include <optional>

namespace {

const QString kUnreadable = QStringLiteral("Il file non \u00E8 un foglio di calcolo leggibile.");
const QString kNoSheet = QStringLiteral("Il foglio di calcolo non contiene nessun foglio.");

// Entries larger than this are refused: no sheet of a shop needs them, and a zip bomb stops.
constexpr zip_uint64_t kMaxEntry = 1024ull * 1024 * 1024;
// Repeated rows and columns (.ods) beyond these are empty padding and never materialised.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

// zip_discard drops the handle without writing anything back; the archive is opened read-only, so
// there is nothing to save.
struct ZipCloser
{
    void operator()(zip_t* zip) const { zip_discard(zip); }
};
using Zip = std::unique_ptr<zip_t, ZipCloser>;

// The zip source reads straight from the caller's buffer without copying it, so the bytes must
// outlive the returned handle. Null when the source cannot be made or the archive does not open.
Zip openZip(const QByteArray& bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source =
        zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return nullptr;
    }
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    // An opened archive owns its source; after a failure the source still belongs to this function
    // and would leak without the free.
    if (!zip)
        zip_source_free(source);
    zip_error_fini(&error);
    return Zip(zip);
}

// The entry's bytes; nothing when it is missing or cannot be read whole.
std::optional<QByteArray> entry(zip_t* zip, const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    const zip_int64_t index = zip_name_locate(zip, utf8.constData(), 0);
    if (index < 0)
        return std::nullopt;
    zip_stat_t stat;
    // The size counts only if libzip marks it as known, and the limit is tested before the buffer
    // is allocated, so a huge declared size never reaches the allocation.
    if (zip_stat_index(zip, zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
        stat.size > kMaxEntry)
        return std::nullopt;
    zip_file_t* file = zip_fopen_index(zip, zip_uint64_t(index), 0);
    if (!file)
        return std::nullopt;
    // Left uninitialised because the read fills it; a short read is refused below, so unfilled
    // bytes are never returned.
    QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_fread(file, data.data(), stat.size);
    // Closing reports a CRC that does not match.
    const bool closed = zip_fclose(file) == 0;
    if (read != zip_int64_t(stat.size) || !closed)
        return std::nullopt;
    return data;
}

// A number as the file writes it ("12.5", "1E-3") in the program's form ("12,5", "0,001").
QString numberCell(const QString& value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? numberText(number) : value;
}

// Sets a cell of the sheet, growing rows and columns as needed.
void setCell(Sheet& sheet, int row, int column, const QString& text)
{
    // Empty texts are not stored, so the sheet ends at its last filled row and rows may differ in
    // length. Writing row 2, column 3 (0-based) into an empty sheet gives two rows without cells,
    // then one with three empty cells before the text.
    if (text.isEmpty())
        return;
    while (sheet.size() <= row)
        sheet.append(QStringList());
    QStringList& cells = sheet[row];
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
}

// ---- .xlsx -------------------------------------------------------------------------------------

// The text of the current <si> or <is> element: its <t> elements, phonetic runs skipped.
QString xlsxText(QXmlStreamReader& xml)
{
    // A copy, as the view from name() does not survive the next readNext. Remembering the name
    // lets one function serve both elements.
    const QString end = xml.name().toString();
    QString text;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // A phonetic run has <t> elements of its own, which would end up in the text if the
            // run were not skipped whole.
            if (xml.name() == u"rPh")
                xml.skipCurrentElement();
            else if (xml.name() == u"t")
                text += xml.readElementText();
        } else if (token == QXmlStreamReader::EndElement && xml.name() == end) {
            break;
        }
    }
    return text;
}

// Keeps one string for each <si>, empty ones too, because cells refer to them by position.
QStringList sharedStrings(const QByteArray& data)
{
    QStringList strings;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
            strings.append(xlsxText(xml));
    }
    return strings;
}

// The worksheet path of the workbook's first sheet ("xl/worksheets/sheet1.xml").
QString firstWorksheet(zip_t* zip)
{
    const std::optional<QByteArray> workbook = entry(zip, QStringLiteral("xl/workbook.xml"));
    const std::optional<QByteArray> rels = entry(zip, QStringLiteral("xl/_rels/workbook.xml.rels"));
    QString id;
    if (workbook) {
        QXmlStreamReader xml(*workbook);
        while (!xml.atEnd() && id.isEmpty()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"sheet") {
                // Matched by local name, so the namespace prefix the file chose does not matter;
                // the sheetId attribute has a different local name and is not taken.
                for (const QXmlStreamAttribute& a : xml.attributes()) {
                    if (a.name() == u"id")
                        id = a.value().toString();
                }
            }
        }
    }
    if (rels && !id.isEmpty()) {
        QXmlStreamReader xml(*rels);
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"Relationship" &&
                xml.attributes().value(QLatin1String("Id")) == id) {
                QString target = xml.attributes().value(QLatin1String("Target")).toString();
                // A target starting with a slash counts from the archive's root, any other from
                // xl/: "/xl/worksheets/sheet2.xml" loses its slash, "worksheets/sheet2.xml" gets
                // "xl/" in front.
                if (target.startsWith(u'/'))
                    return target.mid(1);
                return QStringLiteral("xl/") + target;
            }
        }
    }
    // The usual name serves when the workbook or a matching relationship is absent; if that entry
    // is absent too, readXlsx reports that there is no sheet.
    return QStringLiteral("xl/worksheets/sheet1.xml");
}

// The 0-based column of a cell reference ("C7" -> 2); -1 when there is none.
int columnOf(QStringView reference)
{
    int column = 0;
    qsizetype i = 0;
    for (; i < reference.size(); ++i) {
        const char16_t c = reference[i].unicode();
        if (c < u'A' || c > u'Z')
            break;
        // Letters are digits from A = 1 to Z = 26, with no zero: "AB7" gives 1, then 1 * 26 + 2 =
        // 28, so index 27.
        column = column * 26 + (c - u'A' + 1);
        // Tested after each letter, so a long run of letters cannot overflow the int. "XFD" comes
        // to exactly 16384 and is the last column accepted.
        if (column > kMaxColumns)
            return -1;
    }
    return i == 0 ? -1 : column - 1;
}

// Shared strings are loaded first because the cells hold only indexes into them; a workbook
// without that entry is still read.
SheetResult readXlsx(zip_t* zip)
{
    QStringList shared;
    if (const auto data = entry(zip, QStringLiteral("xl/sharedStrings.xml")))
        shared = sharedStrings(*data);
    const std::optional<QByteArray> data = entry(zip, firstWorksheet(zip));
    if (!data)
        return {{}, kNoSheet};

    Sheet sheet;
    QXmlStreamReader xml(*data);
    int row = -1;
    int column = -1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"row") {
            bool ok = false;
            const int r = xml.attributes().value(QLatin1String("r")).toInt(&ok);
            // A row without a usable number follows the one before it; starting from -1 makes the
            // first such row 0. Columns work the same way, which is why each row sets the column
            // back to -1.
            row = ok && r >= 1 && r <= kMaxRows ? r - 1 : row + 1;
            column = -1;
        } else if (xml.name() == u"c" && row >= 0) {
            const QXmlStreamAttributes attributes = xml.attributes();
            const int c = columnOf(attributes.value(QLatin1String("r")));
            column = c >= 0 ? c : column + 1;
            const QString type = attributes.value(QLatin1String("t")).toString();
            QString value;
            QString inlineText;
            bool hasInline = false;
            // Reads on to </c> before deciding, since the type tells which of the two texts
            // applies. Other children, such as a formula, are passed over: the stored result in
            // <v> is what counts.
            while (!xml.atEnd()) {
                const auto token = xml.readNext();
                if (token == QXmlStreamReader::EndElement && xml.name() == u"c")
                    break;
                if (token != QXmlStreamReader::StartElement)
                    continue;
                if (xml.name() == u"v") {
                    value = xml.readElementText();
                } else if (xml.name() == u"is") {
                    inlineText = xlsxText(xml);
                    hasInline = true;
                }
            }
            QString text;
            if (type == u"s") {
                bool ok = false;
                const int index = value.toInt(&ok);
                // An index outside the table gives an empty text, which setCell then leaves out.
                text = ok && index >= 0 && index < shared.size() ? shared.at(index) : QString();
            } else if (type == u"inlineStr" || hasInline) {
                text = inlineText;
            } else if (type == u"str" || type == u"e" || type == u"b") {
                // Taken as written: a text result such as "1.50" must not be reshaped as a number.
                text = value;
            } else {
                text = numberCell(value);
            }
            if (column < kMaxColumns)
                setCell(sheet, row, column, text);
        }
    }
    // Malformed XML also ends the loop, and the rows read so far would pass for a whole sheet, so
    // they are dropped.
    if (xml.hasError())
        return {{}, kUnreadable};
    return {sheet, {}};
}

// ---- .ods --------------------------------------------------------------------------------------

// The text of a <text:p>: its characters, <text:s> as blanks, tabs and line breaks.
QString odsParagraph(QXmlStreamReader& xml)
{
    QString text;
    // Counts the open elements, beginning with the paragraph itself, so text inside nested spans
    // is gathered and only the paragraph's own end tag stops the loop.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::Characters) {
            text += xml.text();
        } else if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (xml.name() == u"s") {
                bool ok = false;
                const int count = xml.attributes().value(QLatin1String("text:c")).toInt(&ok);
                // A count of 3 gives three blanks; one that is absent, unreadable or outside 1 to
                // 999 gives a single blank.
                text += QString(ok && count > 0 && count < 1000 ? count : 1, u' ');
            } else if (xml.name() == u"tab") {
                text += u'\t';
            } else if (xml.name() == u"line-break") {
                text += u'\n';
            } else if (xml.name() == u"annotation") {
                xml.skipCurrentElement();
                // skipCurrentElement has consumed the end tag too, so the level added above is
                // taken back here; otherwise the loop would run past the end of the paragraph.
                --depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return text;
}

// Always from 1 to limit: an absent, unreadable, zero or negative count gives 1. The value is read
// in 64 bits and cut before it is narrowed, so 5000000000 repeated rows become 1048576.
int repeatOf(const QXmlStreamAttributes& attributes, QLatin1String name, int limit)
{
    bool ok = false;
    const qint64 n = attributes.value(name).toLongLong(&ok);
    return ok && n > 1 ? int(std::min<qint64>(n, limit)) : 1;
}

// A cell's value as the sheet shows it, by its office:value-type.
QString odsCell(QXmlStreamReader& xml)
{
    // Copied before the loop, as the reader's own attributes change once it moves on; type is a
    // view into this copy.
    const QXmlStreamAttributes attributes = xml.attributes();
    const QStringView type = attributes.value(QLatin1String("office:value-type"));
    QStringList paragraphs;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        // Every child is consumed whole below, so the first end tag met here is the cell's own.
        if (token == QXmlStreamReader::EndElement)
            break;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"p")
            paragraphs.append(odsParagraph(xml));
        else
            xml.skipCurrentElement();
    }
    // The stored value wins over the displayed paragraph, which may be rounded or carry a symbol:
    // 12.5 displayed as "12,50 €" gives "12,5".
    if (type == u"float" || type == u"percentage" || type == u"currency")
        return numberCell(attributes.value(QLatin1String("office:value")).toString());
    if (type == u"date") {
        // Ten characters are the date without its time: "2025-01-31T10:00:00" reads as 31 January
        // 2025. A date that does not parse falls through to the displayed paragraphs.
        const QDate date = QDate::fromString(
            attributes.value(QLatin1String("office:date-value")).left(10).toString(), Qt::ISODate);
        if (date.isValid())
            return dateText(date);
    }
    if (type == u"boolean")
        return attributes.value(QLatin1String("office:boolean-value")) == u"true"
                   ? QStringLiteral("1")
                   : QStringLiteral("0");
    return paragraphs.join(u'\n');
}

SheetResult readOds(zip_t* zip)
{
    const std::optional<QByteArray> data = entry(zip, QStringLiteral("content.xml"));
    if (!data)
        return {{}, kUnreadable};
    Sheet sheet;
    QXmlStreamReader xml(*data);
    bool inTable = false;
    int row = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == u"table" && inTable)
            break; // the first sheet only
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"table") {
            inTable = true;
        } else if (inTable && xml.name() == u"table-row") {
            const int rows =
                repeatOf(xml.attributes(), QLatin1String("table:number-rows-repeated"), kMaxRows);
            // The row is gathered before anything is stored, because only at its end is it known
            // whether it holds a value and where the last one stands.
            QStringList cells;
            bool any = false;
            while (!xml.atEnd()) {
                const auto t = xml.readNext();
                if (t == QXmlStreamReader::EndElement && xml.name() == u"table-row")
                    break;
                if (t != QXmlStreamReader::StartElement)
                    continue;
                if (xml.name() == u"table-cell" || xml.name() == u"covered-table-cell") {
                    const int columns =
                        repeatOf(xml.attributes(), QLatin1String("table:number-columns-repeated"),
                                 kMaxColumns);
                    const QString text = odsCell(xml);
                    // Trailing empty cells are padding: only cells up to the last value count.
                    if (text.isEmpty()) {
                        // Blanks are added for now, since a later value in the row needs them to
                        // land in its right column.
                        for (int i = 0; i < columns && cells.size() < kMaxColumns; ++i)
                            cells.append(QString());
                    } else {
                        any = true;
                        for (int i = 0; i < columns && cells.size() < kMaxColumns; ++i)
                            cells.append(text);
                    }
                } else {
                    xml.skipCurrentElement();
                }
            }
            if (any) {
                // Cannot empty the list, as any means that at least one cell has text.
                while (!cells.isEmpty() && cells.last().isEmpty())
                    cells.removeLast();
                // A repeated row is stored once for each repeat, and row moves on with every copy
                // until the sheet's limit.
                for (int i = 0; i < rows && row < kMaxRows; ++i, ++row) {
                    for (int c = 0; c < cells.size(); ++c)
                        setCell(sheet, row, c, cells.at(c));
                }
            } else {
                // A run of empty rows only moves the position: 1048570 of them met at row 10 stop
                // at 1048576. Values further down still get their true row, because setCell fills
                // the gap.
                row = int(std::min<qint64>(qint64(row) + rows, kMaxRows));
            }
        }
    }
    if (xml.hasError())
        return {{}, kUnreadable};
    if (!inTable)
        return {{}, kNoSheet};
    return {sheet, {}};
}

} // namespace

// Looks only at the four leading bytes and does not open the archive, so readZipSheet may still
// refuse what passes here.
bool isZip(const QByteArray& bytes)
{
    return bytes.startsWith("PK\x03\x04");
}

SheetResult readZipSheet(const QByteArray& bytes)
{
    const Zip zip = openZip(bytes);
    if (!zip)
        return {{}, kUnreadable};
    // Looking up a name is enough to choose the reader; a zip with neither entry is reported as
    // unreadable.
    if (zip_name_locate(zip.get(), "xl/workbook.xml", 0) >= 0)
        return readXlsx(zip.get());
    if (zip_name_locate(zip.get(), "content.xml", 0) >= 0)
        return readOds(zip.get());
    return {{}, kUnreadable};
}
