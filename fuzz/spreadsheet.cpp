// The spreadsheet writer on arbitrary cards: the file read back cell by cell gives every card's
// exported fields, trimmed, with control characters other than tab as blanks, in their order; no
// field text can add markup or a control byte; a text a spreadsheet would run as a formula is in
// a cell marked as text; a device that takes no bytes is reported.
//
// Input: the cards' records one after the other (the last one completed with zeros), at most
// eight.

#include "fuzz_support.h"
#include "spreadsheet_files.h"

#include "archive/codec.h"
#include "common/text.h"
#include "output/spreadsheet.h"

#include <QBuffer>
#include <QRegularExpression>

namespace {

QString unescape(QString text)
{
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

// The text a cell shows: control characters other than tab (C0, DEL, C1) become blanks.
QString shown(QString text)
{
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != 0x09) || (u >= 0x7F && u <= 0x9F))
            c = u' ';
    }
    return text;
}

// Whether a spreadsheet program would run the cell's text as a formula: after the blanks,
// no-break spaces and control characters it skips, "=" or "@", or a sign followed by anything
// but digits, commas, points and such blanks.
bool runsAsFormula(const QString& text)
{
    static const QRegularExpression skipped(QStringLiteral("^[\\x{0}-\\x{20}\\x{7F}-\\x{A0}]*"));
    static const QRegularExpression number(
        QStringLiteral("^[+-][0-9,.\\x{0}-\\x{20}\\x{7F}-\\x{A0}]*$"));
    const QString rest = text.mid(skipped.match(text).capturedLength());
    if (rest.startsWith(u'=') || rest.startsWith(u'@'))
        return true;
    return (rest.startsWith(u'+') || rest.startsWith(u'-')) && !number.match(rest).hasMatch();
}

// A device that takes no byte, as a full disk would.
class RefusingDevice final : public QIODevice
{
public:
    RefusingDevice() { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64) override { return -1; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t R = TSchedaProdotto::Size;
    const auto* bytes = reinterpret_cast<const char*>(data);
    QList<TSchedaProdotto> cards;
    for (std::size_t from = 0; from < size && cards.size() < 8; from += R)
        cards.append(cardOf(bytes + from, size - from));

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    FUZZ_CHECK(writeSpreadsheet(buffer, cards));
    const QByteArray file = buffer.data();
    QList<SpreadsheetRow> rows;
    for (const TSchedaProdotto& card : cards)
        rows.append(spreadsheetRowOf(card));
    FUZZ_CHECK(file == spreadsheetBytes(rows));
    for (const char byte : file) {
        const auto u = static_cast<unsigned char>(byte);
        FUZZ_CHECK(u == '\t' || (u >= 0x20 && u != 0x7F));
    }

    // Read back: the header row, then one row of 17 cells per card, then the end of the file.
    const QString text = fromWindows1252(file);
    FUZZ_CHECK(text.count(QStringLiteral("<tr>")) == cards.size() + 1);
    FUZZ_CHECK(text.count(QStringLiteral("<td ")) ==
               qsizetype(kExportFields.size()) * (cards.size() + 1));
    const QString cellStart = QStringLiteral("<td style=\"text-align: left;\">");
    // A cell a spreadsheet would run as a formula is marked as text.
    const QString textCellStart = QStringLiteral(
        "<td style=\"text-align: left; mso-number-format:'\\@';\" sdnum=\"1040;0;@\">");
    const QString cellEnd = QStringLiteral("</td>");
    qsizetype at = text.indexOf(QStringLiteral("</tr>")) + 5;
    FUZZ_CHECK(at > 5);
    for (const TSchedaProdotto& card : cards) {
        FUZZ_CHECK(text.mid(at, 4) == u"<tr>");
        at += 4;
        for (Field f : kExportFields) {
            const QString expected = shown(trimText(card.field(f)));
            const QString& start = runsAsFormula(expected) ? textCellStart : cellStart;
            FUZZ_CHECK(text.mid(at, start.size()) == start, expected);
            at += start.size();
            const qsizetype end = text.indexOf(cellEnd, at);
            FUZZ_CHECK(end >= 0);
            const QString cell = text.mid(at, end - at);
            FUZZ_CHECK(!cell.contains(u'<') && !cell.contains(u'>'), cell);
            FUZZ_CHECK(unescape(cell) == expected, cell);
            at = end + cellEnd.size();
        }
        FUZZ_CHECK(text.mid(at, 5) == u"</tr>");
        at += 5;
    }
    FUZZ_CHECK(text.mid(at) == u"</table></body></html>");

    RefusingDevice refusing;
    FUZZ_CHECK(!writeSpreadsheet(refusing, cards.mid(0, 1)));
    return 0;
}
