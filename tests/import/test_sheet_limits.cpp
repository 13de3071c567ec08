#include "import/sheet.h"
#include "import/sheet_limits.h"

#include <QTemporaryDir>
#include <QtTest>

// The readers under files made to exhaust memory or time: each file is read within the limits
// of sheet_limits.h or refused with the message that names the limit passed. The messages are
// written out here as the user reads them.

namespace {

const QString kTooManyCells = QStringLiteral(
    "Il foglio di calcolo ha pi\u00F9 di 5.000.000 di celle (contando ogni riga fino alla sua "
    "ultima cella non vuota), il massimo che si pu\u00F2 importare: dividerlo in pi\u00F9 fogli e "
    "importarli uno alla volta.");
const QString kRowBeyond = QStringLiteral(
    "Il foglio di calcolo ha dati oltre la riga 1.048.576, l'ultima che si pu\u00F2 importare.");
const QString kColumnBeyond = QStringLiteral(
    "Il foglio di calcolo ha dati oltre la colonna 16.384, l'ultima che si pu\u00F2 importare.");
const QString kCellTooLong =
    QStringLiteral("Una cella del foglio di calcolo contiene pi\u00F9 di 32.767 caratteri, il "
                   "massimo che si pu\u00F2 importare.");
const QString kFileTooLarge = QStringLiteral(
    "Il file indicato \u00E8 pi\u00F9 grande di 256 MB, il massimo che si pu\u00F2 importare.");
const QString kEmpty = QStringLiteral("Il file indicato non contiene nessuna riga.");

QByteArray repeated(const QByteArray& unit, qint64 times)
{
    return unit.repeated(qsizetype(times));
}

} // namespace

class TestSheetLimits : public QObject
{
    Q_OBJECT

private slots:
    void textFiles_data();
    void textFiles();
    void fileTooLarge();
};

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
    QTest::newRow("csv: rows up to the cell cap")
        << repeated("a;b;c;d;e\n", kCells / 5) << QString() << int(kCells / 5) << 5;
    QTest::newRow("csv: one row past the cell cap")
        << repeated("a;b;c;d;e\n", kCells / 5 + 1) << kTooManyCells << 0 << 0;
    QTest::newRow("csv: a text in the last row")
        << repeated("a\n", kRows) << QString() << int(kRows) << 1;
    QTest::newRow("csv: a text past the last row")
        << repeated("a\n", kRows + 1) << kRowBeyond << 0 << 0;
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
