#include "import/sheet.h"
#include "import/sheet_limits.h"

#include "zip_writer.h"

#include <QTemporaryDir>
#include <QtTest>

// The readers under files made to exhaust memory or time: each file is read
// within the limits of sheet_limits.h or refused with the message that names
// the limit passed. The messages are written out here as the user reads them.

namespace {

const QString kTooManyCells =
    QStringLiteral("Il foglio di calcolo ha pi\u00F9 di 5.000.000 di celle "
                   "(contando ogni riga fino alla sua "
                   "ultima cella non vuota), il massimo che si pu\u00F2 "
                   "importare: dividerlo in pi\u00F9 fogli e "
                   "importarli uno alla volta.");
const QString kRowBeyond = QStringLiteral("Il foglio di calcolo ha dati oltre la riga 1.048.576, "
                                          "l'ultima che si pu\u00F2 importare.");
const QString kColumnBeyond =
    QStringLiteral("Il foglio di calcolo ha dati oltre la colonna 16.384, "
                   "l'ultima che si pu\u00F2 importare.");
const QString kCellTooLong =
    QStringLiteral("Una cella del foglio di calcolo contiene pi\u00F9 di 32.767 caratteri, il "
                   "massimo che si pu\u00F2 importare.");
const QString kXmlTooLarge = QStringLiteral("Il foglio di calcolo, una volta decompresso, \u00E8 "
                                            "pi\u00F9 grande di 80 MB, "
                                            "il massimo che si pu\u00F2 importare.");
const QString kSharedTooLarge =
    QStringLiteral("I testi del foglio di calcolo, una volta decompressi, sono "
                   "pi\u00F9 grandi di "
                   "32 MB, il massimo che si pu\u00F2 importare.");
const QString kFileTooLarge =
    QStringLiteral("Il file indicato \u00E8 pi\u00F9 grande di 256 MB, il "
                   "massimo che si pu\u00F2 importare.");
const QString kEmpty = QStringLiteral("Il file indicato non contiene nessuna riga.");
const QString kUnreadable = QStringLiteral("Il file non \u00E8 un foglio di calcolo leggibile.");

QByteArray repeated(const QByteArray& unit, qint64 times)
{
    return unit.repeated(qsizetype(times));
}

QByteArray number(qint64 n)
{
    return QByteArray::number(n);
}

// ---- .ods ----

const QByteArray kOdsHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                            "<office:document-content "
                            "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                            "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                            "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\">"
                            "<office:body><office:spreadsheet><table:table table:name=\"A\">";
const QByteArray kOdsTail = "</table:table></office:spreadsheet></office:body>"
                            "</office:document-content>";

QByteArray ods(const QByteArray& rows)
{
    return zipBytes({{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
                     {QStringLiteral("content.xml"), kOdsHead + rows + kOdsTail}});
}

QByteArray odsText(const QByteArray& text, qint64 columns = 1)
{
    return "<table:table-cell table:number-columns-repeated=\"" + number(columns) +
           "\" office:value-type=\"string\"><text:p>" + text + "</text:p></table:table-cell>";
}

QByteArray odsEmpty(qint64 columns)
{
    return "<table:table-cell table:number-columns-repeated=\"" + number(columns) + "\"/>";
}

QByteArray odsRow(const QByteArray& cells, qint64 rows = 1)
{
    return "<table:table-row table:number-rows-repeated=\"" + number(rows) + "\">" + cells +
           "</table:table-row>";
}

// ---- .xlsx ----

QByteArray xlsx(const QByteArray& sheetData, const QList<LargeEntry>& large = {})
{
    const QByteArray workbook =
        "<workbook "
        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"/>";
    QList<std::pair<QString, QByteArray>> entries = {{QStringLiteral("xl/workbook.xml"), workbook}};
    if (!sheetData.isNull())
        entries.append({QStringLiteral("xl/worksheets/sheet1.xml"),
                        "<worksheet><sheetData>" + sheetData + "</sheetData></worksheet>"});
    return zipBytes(entries, large);
}

QByteArray xlsxCell(const QByteArray& reference, const QByteArray& text)
{
    return "<c r=\"" + reference + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

// A cell in column A and one in column XFD on each of `rows` rows.
QByteArray xlsxWideRows(int rows)
{
    QByteArray data;
    for (int r = 1; r <= rows; ++r) {
        const QByteArray n = number(r);
        data += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + n + "</v></c><c r=\"XFD" + n +
                "\"><v>1</v></c></row>";
    }
    return data;
}

const QByteArray kSheetHead = "<worksheet><sheetData><row r=\"1\">";
const QByteArray kSheetTail = "</row></sheetData></worksheet>";

} // namespace

class TestSheetLimits : public QObject
{
    Q_OBJECT

private slots:
    void workbooks_data();
    void workbooks();
    void workbookParts_data();
    void workbookParts();
    void textFiles_data();
    void textFiles();
    void fileTooLarge();
};

void TestSheetLimits::workbooks_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("rows");        // when read
    QTest::addColumn<int>("lastRowSize"); // when read

    using namespace sheet_limits;
    // .ods: repeated cells and rows are runs, and empty ones cost nothing.
    QTest::newRow("ods: a text in every cell of every row")
        << ods(odsRow(odsText("x", kColumns), kRows)) << kTooManyCells << 0 << 0;
    QTest::newRow("ods: empty cells and rows to the end of the sheet")
        << ods(odsRow(odsText("x") + odsEmpty(kColumns - 1)) +
               odsRow(odsEmpty(kColumns), kRows - 1))
        << QString() << 1 << 1;
    QTest::newRow("ods: rows repeated up to the cell cap")
        << ods(odsRow(odsText("x", 5), kCells / 5)) << QString() << int(kCells / 5) << 5;
    QTest::newRow("ods: one row past the cell cap")
        << ods(odsRow(odsText("x", 5), kCells / 5 + 1)) << kTooManyCells << 0 << 0;
    QTest::newRow("ods: a text in the last column")
        << ods(odsRow(odsEmpty(kColumns - 1) + odsText("x"))) << QString() << 1 << int(kColumns);
    QTest::newRow("ods: a text past the last column")
        << ods(odsRow(odsEmpty(kColumns) + odsText("x"))) << kColumnBeyond << 0 << 0;
    QTest::newRow("ods: a run of texts past the last column")
        << ods(odsRow(odsText("x", kColumns + 1))) << kColumnBeyond << 0 << 0;
    QTest::newRow("ods: a text in the last row")
        << ods(odsRow(odsEmpty(3), kRows - 1) + odsRow(odsText("x"))) << QString() << int(kRows)
        << 1;
    QTest::newRow("ods: a text past the last row")
        << ods(odsRow(odsEmpty(3), kRows) + odsRow(odsText("x"))) << kRowBeyond << 0 << 0;
    QTest::newRow("ods: empty rows past any count, then a text")
        << ods(odsRow(odsEmpty(3), 99999999999999) + odsRow(odsText("x"))) << kRowBeyond << 0 << 0;
    // <text:s text:c="999"/> is a thousand blanks from a few bytes.
    QTest::newRow("ods: blanks up to the longest cell")
        << ods(odsRow(
               odsText(repeated("<text:s text:c=\"999\"/>", 32) + "<text:s text:c=\"799\"/>")))
        << QString() << 1 << 1;
    QTest::newRow("ods: blanks past the longest cell")
        << ods(odsRow(odsText(repeated("<text:s text:c=\"999\"/>", 33)))) << kCellTooLong << 0 << 0;
    QTest::newRow("ods: paragraphs past the longest cell")
        << ods(odsRow(odsText(repeated("<text:s text:c=\"999\"/></text:p><text:p>", 40))))
        << kCellTooLong << 0 << 0;

    // .xlsx: a row is as long as its last non-empty cell.
    QTest::newRow("xlsx: a cell in column XFD on 400 rows")
        << xlsx(xlsxWideRows(400)) << kTooManyCells << 0 << 0;
    QTest::newRow("xlsx: a cell in column XFD on 100 rows")
        << xlsx(xlsxWideRows(100)) << QString() << 100 << int(kColumns);
    QTest::newRow("xlsx: an empty cell in column XFD")
        << xlsx("<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"XFD1\" "
                "s=\"3\"/></row>")
        << QString() << 1 << 1;
    QTest::newRow("xlsx: a cell past column XFD")
        << xlsx("<row r=\"1\">" + xlsxCell("XFE1", "x") + "</row>") << kColumnBeyond << 0 << 0;
    QTest::newRow("xlsx: cells without a reference past column XFD")
        << xlsx("<row r=\"1\">" + xlsxCell("XFD1", "x") + "<c><v>1</v></c></row>") << kColumnBeyond
        << 0 << 0;
    QTest::newRow("xlsx: a cell in the last row")
        << xlsx("<row r=\"1048576\">" + xlsxCell("A1048576", "x") + "</row>") << QString()
        << int(kRows) << 1;
    QTest::newRow("xlsx: a cell past the last row")
        << xlsx("<row r=\"1048577\">" + xlsxCell("A1048577", "x") + "</row>") << kRowBeyond << 0
        << 0;
    QTest::newRow("xlsx: an empty row past the last row")
        << xlsx("<row r=\"1\">" + xlsxCell("A1", "x") + "</row><row r=\"5000000\"/>") << QString()
        << 1 << 1;
    QTest::newRow("xlsx: a text past the longest cell")
        << xlsx("<row r=\"1\">" + xlsxCell("A1", repeated("x", kCellCharacters + 1)) + "</row>")
        << kCellTooLong << 0 << 0;
}

void TestSheetLimits::workbooks()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QFETCH(int, rows);
    QFETCH(int, lastRowSize);
    QVERIFY(!bytes.isEmpty());
    const SheetResult result = readSheetBytes(bytes);
    QCOMPARE(result.error, error);
    QCOMPARE(result.rows.size(), error.isEmpty() ? rows : 0);
    if (error.isEmpty()) {
        QCOMPARE(result.rows.last().size(), lastRowSize);
        QVERIFY(!result.rows.last().last().isEmpty());
    }
}

void TestSheetLimits::workbookParts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");

    using namespace sheet_limits;
    const QString sheet = QStringLiteral("xl/worksheets/sheet1.xml");
    const QString shared = QStringLiteral("xl/sharedStrings.xml");
    const LargeEntry largeSheet{sheet, kSheetHead, kXmlBytes + 1, kSheetTail};
    const LargeEntry largeShared{shared, "<sst><si><t>", kSharedStringsBytes + 1,
                                 "</t></si></sst>"};
    // A zip that states the true size is refused before anything is inflated; one
    // that states less is refused once the bytes it gives pass the limit.
    QTest::newRow("xlsx: a sheet beyond the XML allowed")
        << xlsx(QByteArray(), {largeSheet}) << kXmlTooLarge;
    QTest::newRow("xlsx: a sheet beyond the XML allowed, stated small")
        << withEntryField(xlsx(QByteArray(), {largeSheet}), sheet, EntryField::Size, 1000)
        << kXmlTooLarge;
    QTest::newRow("xlsx: shared texts beyond their limit")
        << xlsx("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>", {largeShared}) << kSharedTooLarge;
    QTest::newRow("xlsx: shared texts beyond their limit, stated small")
        << withEntryField(xlsx("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>", {largeShared}),
                          shared, EntryField::Size, 1000)
        << kSharedTooLarge;
    // Each part within its own limit, the two together beyond the XML allowed.
    const LargeEntry restSheet{sheet, kSheetHead, kXmlBytes - kSharedStringsBytes + 1, kSheetTail};
    const LargeEntry allShared{shared, "<sst><si><t>", kSharedStringsBytes, "</t></si></sst>"};
    QTest::newRow("xlsx: parts together beyond the XML allowed")
        << withEntryField(xlsx(QByteArray(), {allShared, restSheet}), sheet, EntryField::Size, 1000)
        << kXmlTooLarge;
    QTest::newRow("ods: content beyond the XML allowed, stated small")
        << withEntryField(
               zipBytes(
                   {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"}},
                   {{QStringLiteral("content.xml"), kOdsHead, kXmlBytes + 1, kOdsTail}}),
               QStringLiteral("content.xml"), EntryField::Size, 1000)
        << kXmlTooLarge;
    // The checksum is known only once a part is read to its end.
    QTest::newRow("xlsx: a sheet whose checksum does not match")
        << withEntryField(xlsx("<row r=\"1\">" + xlsxCell("A1", "x") + "</row>"), sheet,
                          EntryField::Checksum, 12345)
        << kUnreadable;
    QTest::newRow("ods: a content whose checksum does not match")
        << withEntryField(ods(odsRow(odsText("x"))), QStringLiteral("content.xml"),
                          EntryField::Checksum, 12345)
        << kUnreadable;
}

void TestSheetLimits::workbookParts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QVERIFY(!bytes.isEmpty());
    const SheetResult result = readSheetBytes(bytes);
    QCOMPARE(result.error, error);
    QVERIFY(result.rows.isEmpty());
}

void TestSheetLimits::textFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("rows");        // when read
    QTest::addColumn<int>("lastRowSize"); // when read

    using namespace sheet_limits;
    QTest::newRow("csv: only separators") << repeated(";", 10'000'000) << kEmpty << 0 << 0;
    QTest::newRow("csv: only separators and empty quotes on many lines")
        << repeated(";\"\";;\r\n", 1'000'000) << kEmpty << 0 << 0;
    QTest::newRow("csv: empty fields after the last text")
        << "a;b" + repeated(";", 10'000'000) << QString() << 1 << 2;
    // The edges of the cell cap and of the rows are those of every reader (the .ods rows above
    // show them at little cost); past them a CSV is refused like a workbook.
    QTest::newRow("csv: one row past the cell cap")
        << repeated("a;b;c;d;e\n", kCells / 5 + 1) << kTooManyCells << 0 << 0;
    QTest::newRow("csv: a text past the last row")
        << repeated("a\n", kRows + 1) << kRowBeyond << 0 << 0;
    // Blank lines are rows: they count to the last row, and cost nothing after the last text.
    QTest::newRow("csv: blank lines up to the last row, then a text")
        << repeated("\n", kRows - 1) + "x" << QString() << int(kRows) << 1;
    QTest::newRow("csv: blank lines past the last row, then a text")
        << repeated("\r\n", kRows) + "x" << kRowBeyond << 0 << 0;
    QTest::newRow("csv: blank lines after the last text")
        << "x" + repeated("\n", 10'000'000) << QString() << 1 << 1;
    QTest::newRow("csv: a text in the last column")
        << repeated(";", kColumns - 1) + "x" << QString() << 1 << int(kColumns);
    QTest::newRow("csv: a text past the last column")
        << repeated(";", kColumns) + "x" << kColumnBeyond << 0 << 0;
    QTest::newRow("csv: the longest cell")
        << "a;" + repeated("x", kCellCharacters) << QString() << 1 << 2;
    QTest::newRow("csv: a field past the longest cell")
        << "a;" + repeated("x", kCellCharacters + 1) << kCellTooLong << 0 << 0;
    QTest::newRow("csv: an open quote running past the longest cell")
        << "a;\"" + repeated("x;\n", kCellCharacters) << kCellTooLong << 0 << 0;
    QTest::newRow("html: empty cells after the last text")
        << "<table><tr><td>a</td>" + repeated("<td></td>", 100'000) + "</tr></table>" << QString()
        << 1 << 1;
    QTest::newRow("html: a cell past the last column")
        << "<table><tr>" + repeated("<td>x", kColumns + 1) + "</table>" << kColumnBeyond << 0 << 0;
    QTest::newRow("html: a cell past the longest cell")
        << "<table><tr><td>" + repeated("&amp;", kCellCharacters + 1) + "</table>" << kCellTooLong
        << 0 << 0;
}

void TestSheetLimits::textFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QFETCH(int, rows);
    QFETCH(int, lastRowSize);
    const SheetResult result = readSheetBytes(bytes);
    QCOMPARE(result.error, error);
    QCOMPARE(result.rows.size(), error.isEmpty() ? rows : 0);
    if (error.isEmpty()) {
        QCOMPARE(result.rows.last().size(), lastRowSize);
        QVERIFY(!result.rows.last().last().isEmpty());
    }
}

void TestSheetLimits::fileTooLarge()
{
    // A file of zero bytes that takes no room on the disk.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("grande.csv")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(sheet_limits::kFileBytes + 1));
    file.close();
    const SheetResult result = readSheetFile(file.fileName());
    QCOMPARE(result.error, kFileTooLarge);
    QVERIFY(result.rows.isEmpty());
}

QTEST_GUILESS_MAIN(TestSheetLimits)
#include "test_sheet_limits.moc"
