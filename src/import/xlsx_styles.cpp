#include "import/workbook_readers.h"

#include <QXmlStreamReader>

#include <algorithm>

namespace {

// The cell formats and number formats a workbook may have, as Excel allows them: styles beyond
// them are no workbook's, and are not held.
constexpr qint64 kCellFormats = 65'490;

// The digits of a number format of zeros only ("00000" -> 5); 0 for any other format. One zero
// is the plain integer, which needs nothing.
int paddedDigits(QStringView code)
{
    const bool zeros = std::all_of(code.begin(), code.end(), [](QChar c) { return c == u'0'; });
    return zeros && code.size() >= 2 && code.size() <= 255 ? int(code.size()) : 0;
}

} // namespace

QHash<qint64, int> paddedStyles(QIODevice* part)
{
    QHash<int, int> formats; // numFmtId -> digits, of the padded formats
    QHash<qint64, int> styles;
    QXmlStreamReader xml(part);
    bool inCellFormats = false;
    qint64 style = 0; // the index of the next <xf> of <cellXfs>
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == u"cellXfs")
            inCellFormats = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == u"numFmt") {
            bool ok = false;
            const int id = attributes.value(QLatin1String("numFmtId")).toInt(&ok);
            const int digits = paddedDigits(attributes.value(QLatin1String("formatCode")));
            if (ok && digits > 0 && formats.size() < kCellFormats)
                formats.insert(id, digits);
        } else if (xml.name() == u"cellXfs") {
            inCellFormats = true;
            style = 0;
        } else if (inCellFormats && xml.name() == u"xf") {
            bool ok = false;
            const int id = attributes.value(QLatin1String("numFmtId")).toInt(&ok);
            if (const auto it = formats.constFind(id);
                ok && it != formats.constEnd() && style < kCellFormats)
                styles.insert(style, it.value());
            ++style;
        }
    }
    return styles;
}
