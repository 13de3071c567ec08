#include "import/sheet_builder.h"
#include "import/sheet_limits.h"
#include "import/workbook_readers.h"
#include "import/zip_member.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <cctype>

using namespace sheet_limits;

namespace {

// The text of the current <si> or <is> element: its <t> elements, phonetic runs skipped.
// A string of the workbook as it reads: "_xHHHH_" (four hexadecimal digits) is the character
// of that code, as spreadsheet programs write characters XML cannot carry and a text that holds
// such an escape itself ("_x005F_" is the "_" of one).
QString unescapedText(const QString& text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    const auto hexDigit = [](QChar c) { return c.unicode() < 128 && std::isxdigit(c.unicode()); };
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool escape = text.at(i) == u'_' && i + 6 < text.size() && text.at(i + 1) == u'x' &&
                            text.at(i + 6) == u'_' &&
                            std::all_of(text.begin() + i + 2, text.begin() + i + 6, hexDigit);
        if (escape) {
            out += QChar(char16_t(QStringView(text).mid(i + 2, 4).toUShort(nullptr, 16)));
            i += 6;
        } else {
            out += text.at(i);
        }
    }
    return out;
}

QString xlsxText(QXmlStreamReader& xml)
{
    const QString end = xml.name().toString();
    QString text;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"rPh")
                xml.skipCurrentElement();
            else if (xml.name() == u"t")
                text += xml.readElementText();
        } else if (token == QXmlStreamReader::EndElement && xml.name() == end) {
            break;
        }
    }
    return unescapedText(text);
}

QStringList sharedStrings(QIODevice* part)
{
    QStringList strings;
    QXmlStreamReader xml(part);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
            strings.append(xlsxText(xml));
    }
    return strings;
}

// The r:id of the workbook's first sheet ("rId7"), read from xl/workbook.xml.
QString firstSheetId(QIODevice* part)
{
    QXmlStreamReader xml(part);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"sheet") {
            for (const QXmlStreamAttribute& a : xml.attributes()) {
                if (a.name() == u"id")
                    return a.value().toString();
            }
        }
    }
    return {};
}

// The target of the relationship `id`, read from xl/_rels/workbook.xml.rels.
QString relationshipTarget(QIODevice* part, const QString& id)
{
    QXmlStreamReader xml(part);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"Relationship" &&
            xml.attributes().value(QLatin1String("Id")) == id)
            return xml.attributes().value(QLatin1String("Target")).toString();
    }
    return {};
}

// The worksheet path of the workbook's first sheet ("xl/worksheets/sheet1.xml"), or why the
// workbook is refused (`refusal` set).
QString firstWorksheet(zip_t* zip, XmlBudget& budget, QString& refusal)
{
    const QString tooLarge = sheet_refusals::xmlTooLarge();
    QString id;
    {
        ZipMember part(zip, QStringLiteral("xl/workbook.xml"), budget, kXmlBytes, tooLarge);
        if (part.found()) {
            id = firstSheetId(&part);
            refusal = part.finish();
        }
    }
    QString target;
    if (refusal.isEmpty() && !id.isEmpty()) {
        ZipMember part(zip, QStringLiteral("xl/_rels/workbook.xml.rels"), budget, kXmlBytes,
                       tooLarge);
        if (part.found()) {
            target = relationshipTarget(&part, id);
            refusal = part.finish();
        }
    }
    if (target.isEmpty())
        return QStringLiteral("xl/worksheets/sheet1.xml");
    if (target.startsWith(u'/'))
        return target.mid(1);
    return QStringLiteral("xl/") + target;
}

// The 0-based column and row of a cell reference ("C7" -> 2, 6), kColumns or kRows for one
// beyond the last; -1 for a part the reference lacks.
struct CellPlace
{
    qint64 column = -1;
    qint64 row = -1;
};

CellPlace placeOf(QStringView reference)
{
    qint64 column = 0;
    qsizetype i = 0;
    for (; i < reference.size(); ++i) {
        const char16_t c = reference[i].unicode();
        if (c < u'A' || c > u'Z')
            break;
        column = std::min(column * 26 + (c - u'A' + 1), kColumns + 1);
    }
    const qsizetype letters = i;
    qint64 row = 0;
    for (; i < reference.size(); ++i) {
        const char16_t c = reference[i].unicode();
        if (c < u'0' || c > u'9')
            break;
        row = std::min(row * 10 + (c - u'0'), kRows + 1);
    }
    const bool hasRow = i > letters && i == reference.size() && row >= 1;
    return {letters == 0 ? -1 : column - 1, hasRow ? row - 1 : -1};
}

// What a worksheet's cells are read with: the workbook's shared texts, and its styles that pad
// numbers with zeros (paddedStyles).
struct CellSources
{
    QStringList shared;
    QHash<qint64, int> padded;
};

// The text of the current <c> element, by its type and, for a number, its style.
QString cellText(QXmlStreamReader& xml, const CellSources& sources)
{
    const QString type = xml.attributes().value(QLatin1String("t")).toString();
    bool styled = false;
    const qint64 style = xml.attributes().value(QLatin1String("s")).toLongLong(&styled);
    QString value;
    QString inlineText;
    bool hasInline = false;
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
    if (type == u"s") {
        bool ok = false;
        const int index = value.toInt(&ok);
        return ok && index >= 0 && index < sources.shared.size() ? sources.shared.at(index)
                                                                 : QString();
    }
    if (type == u"inlineStr" || hasInline)
        return inlineText;
    if (type == u"str" || type == u"e" || type == u"b")
        return value;
    if (const auto it = sources.padded.constFind(style); styled && it != sources.padded.constEnd())
        return paddedNumberCell(value, it.value());
    return numberCell(value);
}

// The rows of the worksheet into `sheet`, a row as its <row r> says (without one, as its first
// cell's reference says, or the one after the row before it), a cell in the column of its
// reference (or the one after the cell before it). Rows the worksheet leaves out stay empty.
void readWorksheet(QXmlStreamReader& xml, const CellSources& sources, SheetBuilder& sheet)
{
    qint64 row = -1;
    qint64 column = -1;
    bool inRow = false;
    bool rowNumbered = false; // by its r, or by its first cell's reference
    while (!xml.atEnd() && !sheet.refused()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == u"row" && inRow) {
            sheet.endRowAt(row);
            inRow = false;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"row") {
            bool ok = false;
            const qint64 r = xml.attributes().value(QLatin1String("r")).toLongLong(&ok);
            rowNumbered = ok && r >= 1;
            row = rowNumbered ? r - 1 : row + 1;
            column = -1;
            inRow = true;
        } else if (xml.name() == u"c" && inRow) {
            const CellPlace place = placeOf(xml.attributes().value(QLatin1String("r")));
            if (!rowNumbered && place.row >= 0)
                row = place.row;
            rowNumbered = true;
            column = place.column >= 0 ? place.column : column + 1;
            sheet.setCell(column, cellText(xml, sources));
        }
    }
}

} // namespace

SheetResult readXlsx(zip_t* zip)
{
    XmlBudget budget{kXmlBytes};
    CellSources sources;
    {
        ZipMember part(zip, QStringLiteral("xl/sharedStrings.xml"), budget, kSharedStringsBytes,
                       sheet_refusals::sharedStringsTooLarge());
        if (part.found()) {
            sources.shared = sharedStrings(&part);
            if (const QString stopped = part.finish(); !stopped.isEmpty())
                return {{}, stopped};
        }
    }
    {
        ZipMember part(zip, QStringLiteral("xl/styles.xml"), budget, kXmlBytes,
                       sheet_refusals::xmlTooLarge());
        if (part.found()) {
            sources.padded = paddedStyles(&part);
            if (const QString stopped = part.finish(); !stopped.isEmpty())
                return {{}, stopped};
        }
    }
    QString refusal;
    const QString path = firstWorksheet(zip, budget, refusal);
    if (!refusal.isEmpty())
        return {{}, refusal};
    ZipMember part(zip, path, budget, kXmlBytes, sheet_refusals::xmlTooLarge());
    if (!part.found())
        return {{}, kWorkbookWithoutSheet};

    SheetBuilder sheet;
    QXmlStreamReader xml(&part);
    readWorksheet(xml, sources, sheet);
    if (sheet.refused())
        return sheet.take();
    refusal = part.finish();
    if (!refusal.isEmpty())
        return {{}, refusal};
    if (xml.hasError())
        return {{}, kUnreadableWorkbook};
    return sheet.take();
}
