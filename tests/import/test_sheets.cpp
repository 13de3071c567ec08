#include "archive/codec.h"
#include "import/csv_reader.h"
#include "import/html_sheet.h"
#include "import/sheet.h"
#include "import/values.h"
#include "import/zip_sheet.h"

#include "zip_writer.h"

#include <QtTest>

// Lets a data column hold the encoding for QFETCH.
Q_DECLARE_METATYPE(TextEncoding)

namespace {

// A minimal .xlsx: a workbook whose first sheet is "Prodotti" (sheet2.xml, to check the
// workbook's relationships are followed), shared strings with a rich-text run and a phonetic
// run, an inline string, numbers and a date as a serial number, and a gap in the columns.
QByteArray xlsxFixture()
{
    const QByteArray workbook =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<sheets><sheet name=\"Prodotti\" sheetId=\"1\" r:id=\"rId7\"/>"
        "<sheet name=\"Altro\" sheetId=\"2\" r:id=\"rId8\"/></sheets></workbook>";
    // The first sheet in the workbook has the id rId7, which leads here to sheet2.xml. rId8 and
    // sheet1.xml are listed first, so a reader that goes by file number or by order ends up with
    // "wrong sheet".
    const QByteArray rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId8\" Type=\"x\" Target=\"worksheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId7\" Type=\"x\" Target=\"worksheets/sheet2.xml\"/>"
        "</Relationships>";
    // Cells point into this list from 0. Entry 2 joins its two runs into one text, and the text
    // inside rPh must not be added.
    const QByteArray shared =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<si><t>Codice</t></si>"
        "<si><t>Descrizione</t></si>"
        "<si><r><t>Caff</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\">\xC3\xA8 &amp; "
        "t\xC3\xA8</t></r>"
        "<rPh><t>IGNORED</t></rPh></si>"
        "</sst>";
    // Row 2 and cell C1 are absent, so their places have to be worked out from the r attributes.
    // Without that, "Scadenza" would slip into the third column.
    const QByteArray sheet =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
        "<c r=\"D1\" t=\"inlineStr\"><is><t>Scadenza</t></is></c></row>"
        "<row r=\"3\"><c r=\"A3\"><v>1001</v></c><c r=\"B3\" t=\"s\"><v>2</v></c>"
        "<c r=\"C3\"><v>12.5</v></c><c r=\"D3\" s=\"1\"><v>45658</v></c>"
        "<c r=\"E3\" t=\"str\"><f>A3</f><v>formula</v></c><c r=\"F3\" t=\"b\"><v>1</v></c></row>"
        "</sheetData></worksheet>";
    // Its only text is a marker that shows up in the comparison if the wrong sheet is read.
    const QByteArray other =
        "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/"
        "spreadsheetml/2006/main\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>"
        "wrong sheet</t></is></c></row></sheetData></worksheet>";
    return zipBytes({{QStringLiteral("[Content_Types].xml"), "<Types/>"},
                     {QStringLiteral("xl/workbook.xml"), workbook},
                     {QStringLiteral("xl/_rels/workbook.xml.rels"), rels},
                     {QStringLiteral("xl/sharedStrings.xml"), shared},
                     {QStringLiteral("xl/worksheets/sheet1.xml"), other},
                     {QStringLiteral("xl/worksheets/sheet2.xml"), sheet}});
}

// A minimal .ods: repeated columns and rows, a float, a date, a boolean, a text of two
// paragraphs with a run of blanks, padding rows repeated a million times, and a second sheet.
QByteArray odsFixture()
{
    // The padding stands for over a thousand million cells (1048570 rows of 1024), so a reader
    // must not expand repeats before it knows that something filled follows. The same goes for the
    // 1020 blank cells after the headings.
    const QByteArray content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\">"
        "<office:body><office:spreadsheet>"
        "<table:table table:name=\"Prodotti\">"
        "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>Codice</text:p>"
        "</table:table-cell><table:table-cell office:value-type=\"string\"><text:p>Q.t\xC3\xA0"
        "</text:p></table:table-cell><table:table-cell table:number-columns-repeated=\"1020\"/>"
        "</table:table-row>"
        "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell "
        "office:value-type=\"float\" office:value=\"7\"><text:p>7</text:p></table:table-cell>"
        "<table:table-cell table:number-columns-repeated=\"2\" office:value-type=\"float\" "
        "office:value=\"0.5\"><text:p>0,50</text:p></table:table-cell></table:table-row>"
        "<table:table-row><table:table-cell/><table:table-cell office:value-type=\"date\" "
        "office:date-value=\"2027-02-03T00:00:00\"><text:p>03/02/27</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"boolean\" office:boolean-value=\"true\">"
        "<text:p>VERO</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"string\"><text:p>a<text:s text:c=\"3\"/>b</text:p>"
        "<text:p>c</text:p></table:table-cell></table:table-row>"
        "<table:table-row table:number-rows-repeated=\"1048570\"><table:table-cell "
        "table:number-columns-repeated=\"1024\"/></table:table-row>"
        "</table:table>"
        "<table:table table:name=\"Altro\"><table:table-row><table:table-cell "
        "office:value-type=\"string\"><text:p>wrong sheet</text:p></table:table-cell>"
        "</table:table-row></table:table>"
        "</office:spreadsheet></office:body></office:document-content>";
    return zipBytes({{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
                     {QStringLiteral("content.xml"), content}});
}

// The texts are UTF-8, so expected cells can be written with the same bytes as the fixtures.
QStringList cells(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* t : texts)
        list.append(QString::fromUtf8(t));
    return list;
}

// An .xlsx of one worksheet of the given <sheetData> content, with xl/styles.xml when given.
QByteArray xlsxOf(const QByteArray& sheetData, const QByteArray& styles = {})
{
    QList<std::pair<QString, QByteArray>> entries = {
        {QStringLiteral("xl/workbook.xml"), "<workbook/>"},
        {QStringLiteral("xl/worksheets/sheet1.xml"),
         "<worksheet><sheetData>" + sheetData + "</sheetData></worksheet>"}};
    if (!styles.isEmpty())
        entries.append(
            {QStringLiteral("xl/styles.xml"), "<styleSheet>" + styles + "</styleSheet>"});
    return zipBytes(entries);
}

// An .ods of one table of the given rows.
QByteArray odsOf(const QByteArray& rows)
{
    return zipBytes(
        {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
         {QStringLiteral("content.xml"),
          "<office:document-content "
          "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
          "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
          "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\">"
          "<office:body><office:spreadsheet><table:table>" +
              rows +
              "</table:table></office:spreadsheet></office:body></office:document-content>"}});
}

QByteArray odsText(const char* text)
{
    return QByteArray("<table:table-cell office:value-type=\"string\"><text:p>") + text +
           "</text:p></table:table-cell>";
}

// A row of .ods cells, repeated `times` (a row of no cells is a blank one).
QByteArray odsRow(const QByteArray& cells, int times = 1)
{
    return "<table:table-row table:number-rows-repeated=\"" + QByteArray::number(times) + "\">" +
           cells + "</table:table-row>";
}

QByteArray xlsxText(const char* reference, const char* text)
{
    return QByteArray("<c r=\"") + reference + "\" t=\"inlineStr\"><is><t>" + text +
           "</t></is></c>";
}

} // namespace

class TestSheets : public QObject
{
    Q_OBJECT

private slots:
    void encoding_data();
    void encoding();
    void separator_data();
    void separator();
    void csvFields_data();
    void csvFields();
    void xlsx();
    void ods();
    void exportTable();
    void blankRows_data();
    void blankRows();
    void numberFormats_data();
    void numberFormats();
    void notFiniteNumbers_data();
    void notFiniteNumbers();
    void refusedFiles_data();
    void refusedFiles();
};

void TestSheets::encoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QString>("text");

    QTest::newRow("ASCII") << QByteArray("Codice;Nome") << TextEncoding::Utf8
                           << QStringLiteral("Codice;Nome");
    QTest::newRow("UTF-8") << QByteArray("Quantit\xC3\xA0;\xE2\x82\xAC") << TextEncoding::Utf8
                           << QStringLiteral("Quantit\u00E0;\u20AC");
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBFQuantit\xC3\xA0")
                                    << TextEncoding::Utf8WithBom << QStringLiteral("Quantit\u00E0");
    QTest::newRow("BOM only") << QByteArray("\xEF\xBB\xBF") << TextEncoding::Utf8WithBom
                              << QString();
    QTest::newRow("Windows-1252") << QByteArray("Quantit\xE0;\x80") << TextEncoding::Windows1252
                                  << QStringLiteral("Quantit\u00E0;\u20AC");
    // Valid UTF-8 until the last byte: one stray byte makes the whole file Windows-1252.
    QTest::newRow("mostly UTF-8") << QByteArray("\xC3\xA0 \xE8") << TextEncoding::Windows1252
                                  << QStringLiteral("\u00C3\u00A0 \u00E8");
    QTest::newRow("cut sequence") << QByteArray("caff\xC3") << TextEncoding::Windows1252
                                  << QStringLiteral("caff\u00C3");
    // UTF-16, as a spreadsheet program saves "Unicode text".
    QTest::newRow("UTF-16 LE with BOM")
        << QByteArray("\xFF\xFEI\0M\0P\0;\0\xE0\0\xAC\x20", 14) << TextEncoding::Utf16LEWithBom
        << QStringLiteral("IMP;\u00E0\u20AC");
    QTest::newRow("UTF-16 BE with BOM")
        << QByteArray("\xFE\xFF\0I\0M\0P\0;\0\xE0\x20\xAC", 14) << TextEncoding::Utf16BEWithBom
        << QStringLiteral("IMP;\u00E0\u20AC");
    QTest::newRow("UTF-16 BOM only")
        << QByteArray("\xFF\xFE") << TextEncoding::Utf16LEWithBom << QString();
    QTest::newRow("UTF-16 LE without BOM") << QByteArray("I\0M\0P\0\xAC\x20", 8)
                                           << TextEncoding::Utf16LE << QStringLiteral("IMP\u20AC");
    QTest::newRow("UTF-16 BE without BOM") << QByteArray("\0I\0M\0P\x20\xAC", 8)
                                           << TextEncoding::Utf16BE << QStringLiteral("IMP\u20AC");
    // UTF-32, which some programs save as "Unicode": its little-endian mark begins as UTF-16's.
    QTest::newRow("UTF-32 LE with BOM")
        << QByteArray("\xFF\xFE\0\0I\0\0\0;\0\0\0\xE0\0\0\0\xAC\x20\0\0", 20)
        << TextEncoding::Utf32LEWithBom << QStringLiteral("I;\u00E0\u20AC");
    QTest::newRow("UTF-32 BE with BOM")
        << QByteArray("\0\0\xFE\xFF\0\0\0I\0\0\0;\0\0\x20\xAC", 16) << TextEncoding::Utf32BEWithBom
        << QStringLiteral("I;\u20AC");
    QTest::newRow("UTF-32 LE without BOM") << QByteArray("I\0\0\0M\0\0\0\xAC\x20\0\0", 12)
                                           << TextEncoding::Utf32LE << QStringLiteral("IM\u20AC");
    QTest::newRow("UTF-32 BE without BOM")
        << QByteArray("\0\0\0I\0\0\0M\0\x01\xF3\x4E", 12) << TextEncoding::Utf32BE
        << QStringLiteral("IM\U0001F34E");
    // UTF-16 of two Latin characters in four bytes reads beyond U+10FFFF: no UTF-32.
    QTest::newRow("UTF-16 LE, four bytes a pair")
        << QByteArray("I\0M\0P\0;\0", 8) << TextEncoding::Utf16LE << QStringLiteral("IMP;");
    // UTF-8's byte order mark holds, whatever zero bytes follow it.
    QTest::newRow("UTF-8 BOM before zero bytes")
        << QByteArray("\xEF\xBB\xBF\0r\0o\0", 8) << TextEncoding::Utf8WithBom
        << QString::fromLatin1("\0r\0o\0", 5);
    // Zero bytes on both sides, or an odd length, are no UTF-16.
    QTest::newRow("zero bytes on both sides")
        << QByteArray("a\0\0b", 4) << TextEncoding::Utf8 << QString::fromLatin1("a\0\0b", 4);
    QTest::newRow("zero bytes, odd length")
        << QByteArray("a\0b\0c", 5) << TextEncoding::Utf8 << QString::fromLatin1("a\0b\0c", 5);
    QTest::newRow("one zero byte in many characters")
        << QByteArray("abcdefghij\0k", 12) << TextEncoding::Utf8
        << QString::fromLatin1("abcdefghij\0k", 12);
}

void TestSheets::encoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(TextEncoding, encoding);
    QFETCH(QString, text);
    // Both functions get the same bytes: the name of the encoding and the decoded text must agree.
    QCOMPARE(detectEncoding(bytes), encoding);
    QCOMPARE(decodeText(bytes), text);
}

void TestSheets::separator_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");

    QTest::newRow("semicolon, decimal commas")
        << QStringLiteral("Codice;Costo\nA;1,50\nB;2,00\n") << QChar(u';');
    QTest::newRow("comma") << QStringLiteral("Codice,Costo,Nome\nA,1.5,x\nB,2,y\n") << QChar(u',');
    QTest::newRow("tab") << QStringLiteral("Codice\tNome, esteso\tCosto\nA\tx, y\t1\nB\tz\t2\n")
                         << QChar(u'\t');
    QTest::newRow("comma inside quotes")
        << QStringLiteral("\"a;b\",c,d\n\"e;f\",g,h\n") << QChar(u',');
    QTest::newRow("semicolons win over an uneven comma")
        << QStringLiteral("Codice;Nome;Costo\nA;Latte, intero;1\nB;Pane;2\n") << QChar(u';');
    // A title line of one field above the header (and a blank line) tells nothing.
    QTest::newRow("comma, a title above")
        << QStringLiteral("Listino del negozio\n\nCod.,Descrizione,Prezzo\nA1,Latte,\"1,20\"\n"
                          "A2,Burro,2\n")
        << QChar(u',');
    QTest::newRow("tab, a title with a comma above")
        << QStringLiteral("Listino, ottobre\nCodice\tNome\nA\tLatte\nB\tBurro\n") << QChar(u'\t');
    QTest::newRow("one column") << QStringLiteral("Codice\nA\n") << QChar(u';');
    QTest::newRow("empty") << QString() << QChar(u';');
}

void TestSheets::separator()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QCOMPARE(detectSeparator(text), separator);
}

void TestSheets::csvFields_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Sheet>("rows");

    QTest::newRow("plain, CRLF") << QByteArray("a;b\r\nc;d\r\n")
                                 << Sheet{cells({"a", "b"}), cells({"c", "d"})};
    QTest::newRow("quoted separator and line break")
        << QByteArray("Nome;Note\n\"Latte; intero\";\"riga 1\nriga 2\"\n")
        << Sheet{cells({"Nome", "Note"}), cells({"Latte; intero", "riga 1\nriga 2"})};
    QTest::newRow("doubled quotes") << QByteArray("a;b\n\"di \"\"Rossi\"\"\";x\n")
                                    << Sheet{cells({"a", "b"}), cells({"di \"Rossi\"", "x"})};
    QTest::newRow("empty fields, blank line, no final break")
        << QByteArray("a;b;c\n\n;;z") << Sheet{cells({"a", "b", "c"}), {}, cells({"", "", "z"})};
    QTest::newRow("old Mac line breaks")
        << QByteArray("a,b\rc,d") << Sheet{cells({"a", "b"}), cells({"c", "d"})};
    QTest::newRow("Windows-1252 with tabs")
        << QByteArray("Q.t\xE0\tNome\n3\tCaff\xE8\n")
        << Sheet{cells({"Q.t\xC3\xA0", "Nome"}), cells({"3", "Caff\xC3\xA8"})};
    QTest::newRow("unclosed quote keeps the rest")
        << QByteArray("a;b\n\"x;y\nz") << Sheet{cells({"a", "b"}), cells({"x;y\nz"})};
    // A row is as long as its last non-empty field; a line of empty fields is an empty row.
    QTest::newRow("empty fields after the last text")
        << QByteArray("a;b;;\n;;\n\"\";\"\"\nc;;d;\"\"\n")
        << Sheet{cells({"a", "b"}), {}, {}, cells({"c", "", "d"})};
    QTest::newRow("UTF-16 with BOM") << QByteArray("\xFF\xFE"
                                                   "C\0o\0d\0;\0N\0\n\0I\0M\0P\0;\0\xE8\0\n\0",
                                                   26)
                                     << Sheet{cells({"Cod", "N"}), cells({"IMP", "\xC3\xA8"})};
    // Zero bytes of a text in UTF-16 or UTF-32 make it no binary file.
    QTest::newRow("UTF-16 without BOM")
        << QByteArray("C\0o\0d\0;\0N\0\n\0I\0M\0P\0;\0\xE8\0\n\0", 24)
        << Sheet{cells({"Cod", "N"}), cells({"IMP", "\xC3\xA8"})};
    QTest::newRow("UTF-32 BE without BOM") << QByteArray("\0\0\0a\0\0\0;\0\0\0b\0\0\0\n\0\0\0c", 20)
                                           << Sheet{cells({"a", "b"}), cells({"c"})};
}

void TestSheets::csvFields()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Sheet, rows);
    QCOMPARE(readCsv(bytes).rows, rows);
    QCOMPARE(readSheetBytes(bytes).rows, rows);
}

void TestSheets::xlsx()
{
    const QByteArray bytes = xlsxFixture();
    QVERIFY(isZip(bytes));
    const SheetResult result = readSheetBytes(bytes);
    QCOMPARE(result.error, QString());
    // The missing row 2 stays as an empty row. 12.5 gets a decimal comma, the date remains the
    // serial number 45658, the formula cell gives its stored result and the boolean gives "1".
    const Sheet expected = {
        cells({"Codice", "Descrizione", "", "Scadenza"}),
        {},
        cells({"1001", "Caff\xC3\xA8 & t\xC3\xA8", "12,5", "45658", "formula", "1"}),
    };
    QCOMPARE(result.rows, expected);
}

void TestSheets::ods()
{
    const SheetResult result = readSheetBytes(odsFixture());
    QCOMPARE(result.error, QString());
    // The repeated row comes out twice and the repeated cell fills two columns. The date comes
    // from its value, with a four-digit year, not from the shown "03/02/27". Three blanks are
    // restored between a and b, and the second paragraph starts a new line.
    const Sheet expected = {
        cells({"Codice", "Q.t\xC3\xA0"}),
        cells({"7", "0,5", "0,5"}),
        cells({"7", "0,5", "0,5"}),
        cells({"", "03/02/2027", "1", "a   b\nc"}),
    };
    QCOMPARE(result.rows, expected);
}

void TestSheets::exportTable()
{
    // The export's own markup: a head with a conditional comment, a header row and cells with
    // escaped characters, in Windows-1252.
    const QByteArray bytes = toWindows1252(QStringLiteral(
        "<html><head><!--[if gte mso 9]><xml><x:Name>M</x:Name></xml><![endif]--></head><body>"
        "<table x:str><tr><td style=\"x\" width=250>Codice articolo</td><td>Note</td></tr>"
        "<tr><td style=\"text-align: left;\">A&amp;B</td><td>&lt;caff\u00E8&gt; &#8364;</td></tr>"
        "</table><table><tr><td>other</td></tr></table></body></html>"));
    // The markup is not well-formed XML (x:str has no value, 250 no quotes), so it has to be
    // recognised and read as HTML.
    QVERIFY(isHtml(bytes));
    // The "M" in the comment of the head and the second table are left out. The euro sign is a
    // numeric reference in the source, the accented e a single byte.
    const Sheet expected = {cells({"Codice articolo", "Note"}),
                            cells({"A&B", "<caff\xC3\xA8> \xE2\x82\xAC"})};
    QCOMPARE(readSheetBytes(bytes).rows, expected);
}

void TestSheets::blankRows_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Sheet>("rows");

    // Row i of the sheet is the row the spreadsheet shows as i + 1: blank rows keep their place
    // as empty rows, above the header and among the data; none after the last row with text.
    QTest::newRow("csv: blank lines between the rows")
        << QByteArray("Codice;Nome\n\nA;x\n\n\nB;y\n")
        << Sheet{cells({"Codice", "Nome"}), {}, cells({"A", "x"}), {}, {}, cells({"B", "y"})};
    QTest::newRow("csv: blank lines and a title above the header")
        << QByteArray("\r\n\r\nListino;\r\n\r\nCodice;Nome\r\nA;x\r\n")
        << Sheet{{}, {}, cells({"Listino"}), {}, cells({"Codice", "Nome"}), cells({"A", "x"})};
    QTest::newRow("csv: records of empty fields are empty rows")
        << QByteArray("a;b\n;;\n\"\";\n;\"\"\nc\n")
        << Sheet{cells({"a", "b"}), {}, {}, {}, cells({"c"})};
    // A record is a row, however many lines its quoted fields take.
    QTest::newRow("csv: a record over three lines")
        << QByteArray("Nome;Note\n\"x\ny\nz\";1\n\nB;2")
        << Sheet{cells({"Nome", "Note"}), cells({"x\ny\nz", "1"}), {}, cells({"B", "2"})};
    QTest::newRow("csv: blank lines after the last row")
        << QByteArray("a;b\n\n;;\n\r\n\n") << Sheet{cells({"a", "b"})};
    QTest::newRow("csv: old Mac line breaks")
        << QByteArray("a\r\rb") << Sheet{cells({"a"}), {}, cells({"b"})};

    QTest::newRow("ods: blank rows repeated above and among the rows")
        << odsOf(odsRow({}, 2) + odsRow(odsText("Codice")) + odsRow({}, 3) + odsRow(odsText("A")) +
                 odsRow("<table:table-cell table:number-columns-repeated=\"1024\"/>", 1000000))
        << Sheet{{}, {}, cells({"Codice"}), {}, {}, {}, cells({"A"})};
    QTest::newRow("ods: rows of empty cells are blank rows")
        << odsOf(odsRow(odsText("Codice")) +
                 odsRow("<table:table-cell table:number-columns-repeated=\"5\"/>", 2) +
                 odsRow(odsText("")) + odsRow(odsText("A")))
        << Sheet{cells({"Codice"}), {}, {}, {}, cells({"A"})};
    QTest::newRow("ods: a blank run to the end of the sheet adds nothing")
        << odsOf(odsRow(odsText("Codice")) + odsRow({}, 1048575)) << Sheet{cells({"Codice"})};

    QTest::newRow("xlsx: rows the file leaves out")
        << xlsxOf("<row r=\"3\">" + xlsxText("B3", "Listino") + "</row><row r=\"5\">" +
                  xlsxText("A5", "Codice") + xlsxText("C5", "Nome") + "</row><row r=\"8\">" +
                  xlsxText("C8", "x") + "</row>")
        << Sheet{{}, {}, cells({"", "Listino"}), {}, cells({"Codice", "", "Nome"}),
                 {}, {}, cells({"", "", "x"})};
    QTest::newRow("xlsx: empty rows written, and rows after the last text")
        << xlsxOf("<row r=\"1\">" + xlsxText("A1", "Codice") +
                  "</row><row r=\"2\"/><row r=\"3\"><c r=\"A3\" s=\"1\"/></row><row r=\"4\">" +
                  xlsxText("A4", "A") + "</row><row r=\"9\"><c r=\"B9\" s=\"1\"/></row>")
        << Sheet{cells({"Codice"}), {}, {}, cells({"A"})};
    // Without its r a row is where its first cell's reference puts it, or after the row before.
    QTest::newRow("xlsx: rows without their number")
        << xlsxOf("<row r=\"2\">" + xlsxText("A2", "Codice") + "</row><row>" + xlsxText("A5", "A") +
                  "</row><row>" + xlsxText("B6", "B") +
                  "</row><row><c t=\"inlineStr\"><is><t>C"
                  "</t></is></c></row>")
        << Sheet{{}, cells({"Codice"}), {}, {}, cells({"A"}), cells({"", "B"}), cells({"C"})};

    QTest::newRow("html: empty rows of a table")
        << QByteArray("<table><tr><td>a</td></tr><tr></tr><tr><td></td></tr><tr><td>b</td></tr>"
                      "<tr></tr></table>")
        << Sheet{cells({"a"}), {}, {}, cells({"b"})};
}

void TestSheets::blankRows()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Sheet, rows);
    const SheetResult result = readSheetBytes(bytes);
    QCOMPARE(result.error, QString());
    QCOMPARE(result.rows, rows);
}

void TestSheets::numberFormats_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // A number comes as the sheet shows it where its format only pads it with leading zeros
    // (a code of fixed digits); otherwise in the program's form, as the money, quantity and date
    // rules read it.
    const auto ods = [](const char* type, const char* value, const char* shown) {
        const QByteArray valueAttribute =
            QByteArray(type) == "date" ? "office:date-value" : "office:value";
        return odsOf(odsRow(QByteArray("<table:table-cell office:value-type=\"") + type + "\" " +
                            valueAttribute + "=\"" + value + "\"><text:p>" + shown +
                            "</text:p></table:table-cell>"));
    };
    QTest::newRow("ods: five digits") << ods("float", "77", "00077") << QStringLiteral("00077");
    QTest::newRow("ods: zero in five digits")
        << ods("float", "0", "00000") << QStringLiteral("00000");
    QTest::newRow("ods: negative in five digits")
        << ods("float", "-77", "-00077") << QStringLiteral("-00077");
    QTest::newRow("ods: plain number") << ods("float", "77", "77") << QStringLiteral("77");
    QTest::newRow("ods: two decimals") << ods("float", "0.5", "0,50") << QStringLiteral("0,5");
    QTest::newRow("ods: padded with decimals")
        << ods("float", "7.5", "007,50") << QStringLiteral("7,5");
    QTest::newRow("ods: thousands") << ods("float", "1234", "1.234") << QStringLiteral("1234");
    QTest::newRow("ods: shown text of other digits")
        << ods("float", "77", "10077") << QStringLiteral("77");
    QTest::newRow("ods: currency")
        << ods("currency", "1.2", "\xE2\x82\xAC 1,20") << QStringLiteral("1,2");
    QTest::newRow("ods: percentage") << ods("percentage", "0.05", "5%") << QStringLiteral("0,05");
    QTest::newRow("ods: date") << ods("date", "2027-02-03T00:00:00", "03/02/27")
                               << QStringLiteral("03/02/2027");

    // Styles: cellStyleXfs, whose xf are no cell's style, before cellXfs.
    const QByteArray styles =
        "<numFmts count=\"4\"><numFmt numFmtId=\"164\" formatCode=\"00000\"/>"
        "<numFmt numFmtId=\"165\" formatCode=\"000000\"/>"
        "<numFmt numFmtId=\"166\" formatCode=\"#,##0.00\\ &quot;\xE2\x82\xAC&quot;\"/>"
        "<numFmt numFmtId=\"167\" formatCode=\"0.00\"/></numFmts>"
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"164\"/></cellStyleXfs>"
        "<cellXfs count=\"7\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\" applyNumberFormat=\"1\"/>"
        "<xf numFmtId=\"166\"/><xf numFmtId=\"14\"/><xf numFmtId=\"165\"><alignment/></xf>"
        "<xf numFmtId=\"1\"/><xf numFmtId=\"167\"/></cellXfs>";
    const auto xlsx = [&](const char* cell) {
        return xlsxOf(QByteArray("<row r=\"1\">") + cell + "</row>", styles);
    };
    QTest::newRow("xlsx: five digits")
        << xlsx("<c r=\"A1\" s=\"1\"><v>77</v></c>") << QStringLiteral("00077");
    QTest::newRow("xlsx: six digits")
        << xlsx("<c r=\"A1\" s=\"4\"><v>123</v></c>") << QStringLiteral("000123");
    QTest::newRow("xlsx: zero in five digits")
        << xlsx("<c r=\"A1\" s=\"1\"><v>0</v></c>") << QStringLiteral("00000");
    QTest::newRow("xlsx: negative in five digits")
        << xlsx("<c r=\"A1\" s=\"1\"><v>-77</v></c>") << QStringLiteral("-00077");
    QTest::newRow("xlsx: exponent in five digits")
        << xlsx("<c r=\"A1\" s=\"1\" t=\"n\"><v>7.7E1</v></c>") << QStringLiteral("00077");
    QTest::newRow("xlsx: wider than five digits")
        << xlsx("<c r=\"A1\" s=\"1\"><v>123456</v></c>") << QStringLiteral("123456");
    QTest::newRow("xlsx: decimals in five digits")
        << xlsx("<c r=\"A1\" s=\"1\"><v>77.5</v></c>") << QStringLiteral("77,5");
    QTest::newRow("xlsx: text in five digits")
        << xlsx("<c r=\"A1\" s=\"1\" t=\"inlineStr\"><is><t>12</t></is></c>")
        << QStringLiteral("12");
    QTest::newRow("xlsx: formula text in five digits")
        << xlsx("<c r=\"A1\" s=\"1\" t=\"str\"><f>A2</f><v>7</v></c>") << QStringLiteral("7");
    QTest::newRow("xlsx: not a number in five digits")
        << xlsx("<c r=\"A1\" s=\"1\"><v>NaN</v></c>") << QStringLiteral("NaN");
    QTest::newRow("xlsx: plain number")
        << xlsx("<c r=\"A1\" s=\"0\"><v>77</v></c>") << QStringLiteral("77");
    QTest::newRow("xlsx: no style") << xlsx("<c r=\"A1\"><v>77</v></c>") << QStringLiteral("77");
    QTest::newRow("xlsx: integer format")
        << xlsx("<c r=\"A1\" s=\"5\"><v>77</v></c>") << QStringLiteral("77");
    QTest::newRow("xlsx: two decimals")
        << xlsx("<c r=\"A1\" s=\"6\"><v>77</v></c>") << QStringLiteral("77");
    QTest::newRow("xlsx: currency")
        << xlsx("<c r=\"A1\" s=\"2\"><v>1.2</v></c>") << QStringLiteral("1,2");
    QTest::newRow("xlsx: date") << xlsx("<c r=\"A1\" s=\"3\"><v>45658</v></c>")
                                << QStringLiteral("45658");
    QTest::newRow("xlsx: a style the file lacks")
        << xlsx("<c r=\"A1\" s=\"99\"><v>77</v></c>") << QStringLiteral("77");
}

void TestSheets::numberFormats()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const SheetResult result = readSheetBytes(bytes);
    QCOMPARE(result.error, QString());
    QCOMPARE(result.rows, Sheet{QStringList{text}});
}

void TestSheets::notFiniteNumbers_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    const auto xlsx = [](const char* value) {
        return xlsxOf(QByteArray("<row r=\"1\"><c r=\"A1\"><v>") + value + "</v></c></row>");
    };
    const auto ods = [](const char* value) {
        return odsOf(odsRow(QByteArray("<table:table-cell office:value-type=\"float\" "
                                       "office:value=\"") +
                            value + "\"><text:p>?</text:p></table:table-cell>"));
    };
    // A number cell that holds no finite number keeps its text, never a silent zero.
    QTest::newRow("xlsx NaN") << xlsx("NaN") << QStringLiteral("NaN");
    QTest::newRow("xlsx nan") << xlsx("nan") << QStringLiteral("nan");
    QTest::newRow("xlsx INF") << xlsx("INF") << QStringLiteral("INF");
    QTest::newRow("xlsx -inf") << xlsx("-inf") << QStringLiteral("-inf");
    QTest::newRow("xlsx too large") << xlsx("1E999") << QStringLiteral("1E999");
    QTest::newRow("ods NaN") << ods("NaN") << QStringLiteral("NaN");
    QTest::newRow("ods inf") << ods("inf") << QStringLiteral("inf");
}

void TestSheets::notFiniteNumbers()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const SheetResult result = readSheetBytes(bytes);
    QCOMPARE(result.error, QString());
    QCOMPARE(result.rows, Sheet{QStringList{text}});
    // The money rule refuses it, naming the cell's fault.
    for (Field field : {Field::Costo, Field::Prezzo, Field::Giacenza})
        QCOMPARE(importValue(field, text).error, QStringLiteral("Non \u00E8 un numero."));
}

void TestSheets::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");

    const QString notSheet = QStringLiteral(
        "Il file scelto non \u00E8 un foglio di calcolo che Ostrivel sa leggere: si possono "
        "importare file CSV (testo separato da punto e virgola, virgola o tabulazione), .xlsx, "
        ".ods e il file Magazzino.xls esportato da Ostrivel.");
    const QString oldExcel =
        notSheet + QStringLiteral(" Questo file \u00E8 nel vecchio formato di Excel 97-2003: "
                                  "aprirlo con il programma del foglio di calcolo e salvarlo di "
                                  "nuovo come .xlsx o .ods.");
    const QString unreadable = QStringLiteral("Il file non \u00E8 un foglio di calcolo leggibile.");
    const QString empty = QStringLiteral("Il file indicato non contiene nessuna riga.");

    QTest::newRow("old binary workbook")
        << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 rest") << oldExcel;
    QTest::newRow("zip of something else")
        << zipBytes({{QStringLiteral("a.txt"), "hello"}}) << notSheet;
    QTest::newRow("word-processor document")
        << zipBytes({{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text"},
                     {QStringLiteral("word/document.xml"), "<w:document/>"}})
        << notSheet;
    QTest::newRow("damaged zip") << QByteArray("PK\x03\x04 not really a zip") << unreadable;
    QTest::newRow("workbook without its sheet")
        << zipBytes({{QStringLiteral("xl/workbook.xml"), "<workbook/>"}})
        << QStringLiteral("Il foglio di calcolo non contiene nessun foglio.");
    QTest::newRow("empty file") << QByteArray() << empty;
    QTest::newRow("only blank lines") << QByteArray("\r\n\n\r\n") << empty;
    QTest::newRow("only separators") << QByteArray(";;;\n;;\r\n\"\";\n") << empty;

    // Pictures and documents by their first bytes, even where the rest could pass for text.
    QTest::newRow("JPEG") << QByteArray("\xFF\xD8\xFF\xE0\0\x10JFIF\0\x01\x01\x01;,\n", 17)
                          << notSheet;
    QTest::newRow("JPEG without zero bytes")
        << QByteArray("\xFF\xD8\xFF\xDB\x84;a\nb;c\n") << notSheet;
    QTest::newRow("PNG") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) << notSheet;
    QTest::newRow("GIF") << QByteArray("GIF89a\x01\x01;\n\x01\x01") << notSheet;
    QTest::newRow("PDF") << QByteArray("%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\n")
                         << notSheet;
    // Bytes with a zero byte that no UTF-16 or UTF-32 text explains.
    QTest::newRow("program") << QByteArray("\x7F"
                                           "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0",
                                           20)
                             << notSheet;
    QTest::newRow("UTF-8 text with a zero byte")
        << QByteArray("Codice;Nome\nA;x\0y\n", 18) << notSheet;
    QTest::newRow("Windows-1252 text with a zero byte")
        << QByteArray("Codice;Nome\nA;caff\xE8\0\n", 21) << notSheet;
    QTest::newRow("UTF-16 text with a zero character") << QByteArray("\xFF\xFE"
                                                                     "a\0;\0b\0\0\0",
                                                                     10)
                                                       << notSheet;
}

void TestSheets::refusedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    const SheetResult result = readSheetBytes(bytes);
    QCOMPARE(result.error, error);
    QVERIFY(result.rows.isEmpty());
}

QTEST_GUILESS_MAIN(TestSheets)
#include "test_sheets.moc"
