/*
 * Builds the bytes an export has to consist of, so that a test can compare the whole file at once.
 * The fixed start runs from the opening tag to the end of the title row, one table row per card
 * follows, and the fixed end closes the tags still open. Cell bytes go in unchanged: a caller
 * passes them already in Windows-1252 and with markup characters escaped, such as "&lt;" for "<".
 */
#pragma once

#include <QByteArray>
#include <QByteArrayList>

// The export file spelled out byte for byte, independently of the writer, for the tests.

// Everything before the data rows.
inline QByteArray expectedSpreadsheetStart()
{
    // The seventeen titles set the column order that expectedRow follows. "\xE0" is a single byte,
    // in keeping with the charset declared in the head; the blank after it ends the hex escape,
    // which would otherwise run on through following hex digits.
    return QByteArrayLiteral(
        "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
        "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
        "xmlns=\"http://www.w3.org/TR/REC-html40\"><head><meta http-equiv=\"Content-Type\" "
        "content=\"text/html; charset=windows-1252\"><!--[if gte mso 9]><xml><x:ExcelWorkbook>"
        "<x:ExcelWorksheets><x:ExcelWorksheet><x:Name>Magazzino Prodotti</x:Name>"
        "<x:WorksheetOptions><x:Selected/><x:Panes><x:Pane><x:Number>1</x:Number>"
        "<x:ActiveRow>3</x:ActiveRow></x:Pane></x:Panes>"
        "<x:ProtectContents>False</x:ProtectContents><x:ProtectObjects>False</x:ProtectObjects>"
        "<x:ProtectScenarios>False</x:ProtectScenarios></x:WorksheetOptions></x:ExcelWorksheet>"
        "</x:ExcelWorksheets></x:ExcelWorkbook></xml><![endif]--></head><body><table x:str><tr>"
        "<td style=\"text-align: left; font-weight: bold;\" width=250>Codice articolo</td>"
        "<td style=\"text-align: left; font-weight: bold;\" width=200>Costo unitario</td>"
        "<td style=\"text-align: left; font-weight: bold;\" width=250>Nome prodotto</td>"
        "<td style=\"text-align: left; font-weight: bold;\" width=180>Giacenza</td>"
        "<td style=\"text-align: left; font-weight: bold;\" width=250>Aspetto esteriore del "
        "bene</td>"
        "<td style=\"text-align: left; font-weight: bold;\" width=250>Categoria merceologica</td>"
        "<td style=\"text-align: left; font-weight: bold;\" width=350>Caratteristiche</td>"
        "<td style=\"text-align: left; font-weight: bold;\" width=250>Collocazione in "
        "magazzino</td>"
        "<td style=\"text-align: left; font-weight: bold;\" width=250>Ditta fornitrice</td>"
        "<td style=\"text-align: left; font-weight: bold;\" width=250>Agente</td>"
        "<td style=\"text-align: left; font-weight: bold;\" width=200>Recapito telefonico</td>"
        "<td style=\"text-align: left; font-weight: bold;\" width=250>Documento di acquisto</td>"
        "<td style=\"text-align: left; font-weight: bold;\" width=250>Modalit\xE0 di "
        "pagamento</td>"
        "<td style=\"text-align: left; font-weight: bold;\" width=200>Data scadenza</td>"
        "<td style=\"text-align: left; font-weight: bold;\" width=350>Note</td>"
        "<td style=\"text-align: left; font-weight: bold;\" width=200>Prezzo di vendita</td>"
        "<td style=\"text-align: left; font-weight: bold;\" width=150>Pagato</td></tr>");
}

inline QByteArray expectedSpreadsheetEnd()
{
    return QByteArrayLiteral("</table></body></html>");
}

// One data row of Windows-1252 cell bytes; missing cells are empty.
inline QByteArray expectedRow(const QByteArrayList& cells)
{
    QByteArray row("<tr>");
    // value() gives an empty array past the end of the list, so a short or empty list still makes
    // seventeen cells; an eighteenth entry would be left out.
    for (int i = 0; i < 17; ++i)
        row += "<td style=\"text-align: left;\">" + cells.value(i) + "</td>";
    return row + "</tr>";
}

// An empty list gives the start followed at once by the end, while a list of ten empty rows gives
// ten rows of blank cells.
inline QByteArray expectedSpreadsheet(const QList<QByteArrayList>& rows)
{
    QByteArray bytes = expectedSpreadsheetStart();
    for (const QByteArrayList& row : rows)
        bytes += expectedRow(row);
    return bytes + expectedSpreadsheetEnd();
}
