#include "import/html_sheet.h"

#include "archive/codec.h"
#include "import/sheet_builder.h"
#include "import/sheet_limits.h"

namespace {

// The character of a reference ("amp", "#233", "#xE9"); nothing for one we do not know.
QString referenceText(QStringView name)
{
    if (name.startsWith(u'#')) {
        bool ok = false;
        const uint code = name.size() > 1 && (name[1] == u'x' || name[1] == u'X')
                              ? name.mid(2).toUInt(&ok, 16)
                              : name.mid(1).toUInt(&ok, 10);
        // Zero, codes above 0x10FFFF and the surrogates 0xD800 to 0xDFFF are refused, so such a
        // reference counts as unknown.
        if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
            const char32_t c = code;
            return QString::fromUcs4(&c, 1);
        }
        return {};
    }
    if (name == u"amp")
        return QStringLiteral("&");
    if (name == u"lt")
        return QStringLiteral("<");
    if (name == u"gt")
        return QStringLiteral(">");
    if (name == u"quot")
        return QStringLiteral("\"");
    if (name == u"apos")
        return QStringLiteral("'");
    if (name == u"nbsp")
        return QStringLiteral(" ");
    return {};
}

// Appends text with its character references decoded.
void appendDecoded(QString& out, QStringView text)
{
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype amp = text.indexOf(u'&', i);
        if (amp < 0) {
            out += text.mid(i);
            return;
        }
        out += text.mid(i, amp - i);
        // At most 9 characters may stand between "&" and ";", so a plain "&" in prose is not
        // paired with a distant semicolon.
        const qsizetype semi = text.indexOf(u';', amp);
        const QString decoded = semi > amp && semi - amp <= 10
                                    ? referenceText(text.mid(amp + 1, semi - amp - 1))
                                    : QString();
        if (decoded.isEmpty()) {
            // The scan resumes right after the "&", so a reference further on is still found: in
            // "a&b&amp;c" the name "b&amp" is unknown, the next try reads "amp", and the result is
            // "a&b&c".
            out += u'&';
            i = amp + 1;
        } else {
            out += decoded;
            i = semi + 1;
        }
    }
}

// The lowercase name of the tag starting at text[at] == '<' ("td", "/tr", "!--").
QString tagName(QStringView text, qsizetype at)
{
    QString name;
    for (qsizetype i = at + 1; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool part = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'/' ||
                          c == u'!' || c == u'-' || c == u':';
        if (c >= u'A' && c <= u'Z')
            name += QChar(c - u'A' + u'a');
        else if (part)
            name += QChar(c);
        else
            break;
        // Stops here so that a comment with no space after its opening, such as "<!--td", is still
        // seen as a comment.
        if (name == u"!--")
            break;
    }
    return name;
}

} // namespace

bool isHtml(QByteArrayView bytes)
{
    // Bytes up to the space and the three of the UTF-8 byte order mark are skipped; the first
    // other byte decides.
    for (char c : bytes) {
        if (c == '<')
            return true;
        if (static_cast<unsigned char>(c) > ' ' && c != '\xEF' && c != '\xBB' && c != '\xBF')
            return false;
    }
    return false;
}

SheetResult readHtmlTable(QByteArrayView bytes)
{
    const QByteArrayView head = bytes.first(std::min<qsizetype>(bytes.size(), 2048));
    const bool utf8 = head.toByteArray().toLower().contains("charset=utf-8");
    const QString text = utf8 ? QString::fromUtf8(bytes) : fromWindows1252(bytes);

    SheetBuilder sheet;
    QString cell;
    bool inTable = false;
    bool inRow = false;
    bool inCell = false;
    const auto endCell = [&] {
        if (inCell)
            sheet.addCell(std::move(cell));
        cell = QString();
        inCell = false;
    };
    const auto endRow = [&] {
        endCell();
        if (inRow)
            sheet.endRow();
        inRow = false;
    };
    qsizetype i = 0;
    while (i < text.size() && !sheet.refused()) {
        const qsizetype lt = text.indexOf(u'<', i);
        const qsizetype stop = lt < 0 ? text.size() : lt;
        // A cell already longer than the sheet takes grows no further.
        if (inCell && cell.size() <= sheet_limits::kCellCharacters)
            appendDecoded(cell, QStringView(text).mid(i, stop - i));
        if (lt < 0)
            break;
        const QString name = tagName(text, lt);
        qsizetype gt;
        if (name == u"!--") {
            const qsizetype end = text.indexOf(QStringLiteral("-->"), lt + 4);
            gt = end < 0 ? text.size() : end + 2;
        } else {
            gt = text.indexOf(u'>', lt);
            if (gt < 0)
                gt = text.size();
        }
        i = gt + 1;
        if (name == u"table") {
            inTable = true;
        } else if (name == u"/table" && inTable) {
            break; // the first table only
        } else if (!inTable) {
            continue;
        } else if (name == u"tr") {
            endRow();
            inRow = true;
        } else if (name == u"/tr") {
            endRow();
        } else if (name == u"td" || name == u"th") {
            endCell();
            inRow = true;
            inCell = true;
        } else if (name == u"/td" || name == u"/th") {
            endCell();
        } else if (name == u"br" && inCell) {
            cell += u'\n';
        }
    }
    endRow();
    return sheet.take();
}
