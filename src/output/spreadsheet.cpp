#include "output/spreadsheet.h"

#include "archive/codec.h"
#include "common/text.h"

#include <QIODevice>

namespace {

struct HeaderCell
{
    const char16_t* text;
    int width;
};

// The header row of the file: titles and column widths.
constexpr HeaderCell kHeader[] = {
    {u"Codice articolo", 250},
    {u"Costo unitario", 200},
    {u"Nome prodotto", 250},
    {u"Giacenza", 180},
    {u"Aspetto esteriore del bene", 250},
    {u"Categoria merceologica", 250},
    {u"Caratteristiche", 350},
    {u"Collocazione in magazzino", 250},
    {u"Ditta fornitrice", 250},
    {u"Agente", 250},
    {u"Recapito telefonico", 200},
    {u"Documento di acquisto", 250},
    {u"Modalit\u00E0 di pagamento", 250},
    {u"Data scadenza", 200},
    {u"Note", 350},
    {u"Prezzo di vendita", 200},
    {u"Pagato", 150},
};
static_assert(std::size(kHeader) == kExportFields.size());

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
    for (const HeaderCell& cell : kHeader) {
        s += QStringLiteral("<td style=\"text-align: left; font-weight: bold;\" width=") +
             QString::number(cell.width) + QLatin1Char('>') + QString::fromUtf16(cell.text) +
             QStringLiteral("</td>");
    }
    s += QStringLiteral("</tr>");
    return s;
}

QString dataRow(const SpreadsheetRow& row)
{
    QString s = QStringLiteral("<tr>");
    for (qsizetype i = 0; i < qsizetype(kExportFields.size()); ++i) {
        s += QStringLiteral("<td style=\"text-align: left;\">") +
             spreadsheetCellText(i < row.size() ? row.at(i) : QString()) + QStringLiteral("</td>");
    }
    s += QStringLiteral("</tr>");
    return s;
}

} // namespace

SpreadsheetRow spreadsheetRowOf(const TSchedaProdotto& card)
{
    SpreadsheetRow row;
    row.reserve(qsizetype(kExportFields.size()));
    for (Field f : kExportFields)
        row.append(trimText(card.field(f)));
    return row;
}

QString spreadsheetCellText(const QString& text)
{
    QString s = trimText(text);
    // A damaged card may hold control characters (a NUL, a BEL), which HTML does not allow, or a
    // line break, which the file never has: each becomes a blank here; the archive keeps them.
    for (QChar& c : s) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t') || (u >= 0x7F && u <= 0x9F))
            c = u' ';
    }
    s.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    s.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    s.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return s;
}

QByteArray spreadsheetBytes(const QList<SpreadsheetRow>& rows)
{
    QString s = documentStart();
    for (const SpreadsheetRow& row : rows)
        s += dataRow(row);
    s += QStringLiteral("</table></body></html>");
    return toWindows1252(s);
}

bool writeSpreadsheet(QIODevice& out, const QList<SpreadsheetRow>& rows)
{
    const QByteArray bytes = spreadsheetBytes(rows);
    return out.write(bytes) == bytes.size();
}

bool writeSpreadsheet(QIODevice& out, const QList<TSchedaProdotto>& cards)
{
    QList<SpreadsheetRow> rows;
    rows.reserve(cards.size());
    for (const TSchedaProdotto& card : cards)
        rows.append(spreadsheetRowOf(card));
    return writeSpreadsheet(out, rows);
}
