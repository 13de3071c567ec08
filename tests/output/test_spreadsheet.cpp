#include "expected_spreadsheet.h"
#include "output/spreadsheet.h"
#include "random_cards.h"
#include "spreadsheet_files.h"
#include "test_paths.h"

#include <QBuffer>
#include <QFile>
#include <QtTest>

namespace {

// Three cards with every exported field set, and an attachment and warning threshold that
// must not appear in the file.
QList<TSchedaProdotto> threeCards()
{
    QList<TSchedaProdotto> cards;
    for (int n = 1; n <= 3; ++n) {
        TSchedaProdotto card;
        const QString s = QString::number(n);
        card.setField(Field::Codice, QStringLiteral("C") + s);
        card.setField(Field::Costo, s + QStringLiteral(",50"));
        card.setField(Field::Nome, QStringLiteral("Latte ") + s);
        card.setField(Field::Giacenza, s);
        card.setField(Field::Avviso, QStringLiteral("99"));
        card.setField(Field::UM, QStringLiteral("Bottiglia"));
        card.setField(Field::Tipologia, QStringLiteral("Latticini"));
        card.setField(Field::Caratteristiche, QStringLiteral("Intero"));
        card.setField(Field::Collocazione, QStringLiteral("Frigo ") + s);
        card.setField(Field::Ditta, QStringLiteral("Caseificio"));
        card.setField(Field::Agente, QStringLiteral("Rossi"));
        card.setField(Field::Recapito, QStringLiteral("0123 456"));
        card.setField(Field::Documento, QStringLiteral("Fattura ") + s);
        card.setField(Field::Pagamento, QStringLiteral("Bonifico"));
        card.setField(Field::DataSca, QStringLiteral("0") + s + QStringLiteral("/02/2027"));
        // The blanks at both ends are there to be trimmed: expectedCells(1) has "Nota 1".
        card.setField(Field::Note, QStringLiteral("  Nota ") + s + QStringLiteral("  "));
        card.setField(Field::Prezzo, QStringLiteral("3,00"));
        // Card 2 is the unpaid one, so both values of the field are exported.
        card.setField(Field::Pagato, n == 2 ? kPagatoNo : kPagatoSi);
        card.setField(Field::File01, QStringLiteral("allegato.pdf"));
        card.setField(Field::Desc01, QStringLiteral("Scheda tecnica"));
        cards.append(card);
    }
    return cards;
}

// The 17 cells of card n as bytes of the file, in column order. Avviso, File01 and Desc01, which
// threeCards() also sets, have no entry here. Byte EC is the accented i in Windows-1252.
QByteArrayList expectedCells(int n)
{
    const QByteArray s = QByteArray::number(n);
    return {"C" + s,
            s + ",50",
            "Latte " + s,
            s,
            "Bottiglia",
            "Latticini",
            "Intero",
            "Frigo " + s,
            "Caseificio",
            "Rossi",
            "0123 456",
            "Fattura " + s,
            "Bonifico",
            "0" + s + "/02/2027",
            "Nota " + s,
            "3,00",
            n == 2 ? QByteArray("No") : QByteArray("S\xEC")};
}

} // namespace

class TestSpreadsheet : public QObject
{
    Q_OBJECT
private slots:
    void emptyRowsGiveEmptyCells();
    void cardsInArchiveOrder();
    void noRowsIsHeaderOnly();
    void cellTexts_data();
    void cellTexts();
    void formulasStayText_data();
    void formulasStayText();
    void shortRowsAreCompleted();
    void failingDeviceIsReported();
    void randomCardsAsBefore();
    void recordsAndTextsGiveTheSameFile();
    void deviceFailingHalfWayIsReported();
};

void TestSpreadsheet::emptyRowsGiveEmptyCells()
{
    const QList<SpreadsheetRow> rows(10);
    const QByteArray bytes = spreadsheetBytes(rows);
    QCOMPARE(bytes, expectedSpreadsheet(QList<QByteArrayList>(10)));
    QVERIFY(!bytes.contains('\n'));
    QVERIFY(!bytes.contains('\r'));
    // A UTF-8 mark would contradict the single-byte text: cellTexts_data() expects the one byte E0
    // for an accented a.
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
}

void TestSpreadsheet::cardsInArchiveOrder()
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QVERIFY(writeSpreadsheet(out, threeCards()));
    QCOMPARE(out.data(),
             expectedSpreadsheet({expectedCells(1), expectedCells(2), expectedCells(3)}));
}

void TestSpreadsheet::noRowsIsHeaderOnly()
{
    // An empty list still gives a complete file, the start followed directly by the end.
    QCOMPARE(spreadsheetBytes({}), expectedSpreadsheetStart() + expectedSpreadsheetEnd());
}

void TestSpreadsheet::cellTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("less than") << QStringLiteral("a<b") << QByteArray("a&lt;b");
    QTest::newRow("markup") << QStringLiteral("<img src=http://x.example/a.png>")
                            << QByteArray("&lt;img src=http://x.example/a.png&gt;");
    // Text is taken literally: an entity typed in a card has its ampersand escaped again, so it
    // reads back as it was typed.
    QTest::newRow("ampersand") << QStringLiteral("R&D &amp;") << QByteArray("R&amp;D &amp;amp;");
    QTest::newRow("quotes kept") << QStringLiteral("\"a\" 'b'") << QByteArray("\"a\" 'b'");
    QTest::newRow("trimmed") << QStringLiteral(" \t x y \r\n") << QByteArray("x y");
    QTest::newRow("greek letter") << QStringLiteral("pH \u03B1") << QByteArray("pH ?");
    // Byte 80 tells Windows-1252 from Latin-1, which has no euro sign. The Greek alpha above is in
    // neither and becomes a question mark.
    QTest::newRow("euro sign") << QStringLiteral("\u20AC 5") << QByteArray("\x80 5");
    QTest::newRow("accents") << QStringLiteral("Citt\u00E0 \u00F2") << QByteArray("Citt\xE0 \xF2");
    // The character takes two UTF-16 units but must give one question mark, not two.
    QTest::newRow("outside the BMP") << QStringLiteral("a\U0001F600b") << QByteArray("a?b");
    // A damaged card's control characters would make the file invalid: each becomes a blank.
    QTest::newRow("NUL inside") << (QStringLiteral("a") + QChar(0) + QStringLiteral("b"))
                                << QByteArray("a b");
    QTest::newRow("BEL and escape inside")
        << QStringLiteral("a\u0007b\u001Bc") << QByteArray("a b c");
    // Characters are replaced one by one: CR and LF give two blanks, the lone LF gives one.
    QTest::newRow("line breaks inside") << QStringLiteral("a\r\nb\nc") << QByteArray("a  b c");
    // In Windows-1252 byte 85 is an ellipsis, so copying the number of U+0085 would put a visible
    // character in the cell.
    QTest::newRow("DEL and a C1 control inside")
        << QStringLiteral("a\u007Fb\u0085c") << QByteArray("a b c");
    // A tab is kept only between other characters; the "trimmed" row loses the one at its start.
    QTest::newRow("tab inside kept") << QStringLiteral("a\tb") << QByteArray("a\tb");
}

void TestSpreadsheet::cellTexts()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    // One entry for each exported column; index 14 is where expectedCells() has the note.
    SpreadsheetRow row(17);
    row[14] = text; // the notes column
    QByteArrayList cells(17);
    cells[14] = bytes;
    QCOMPARE(spreadsheetBytes({row}), expectedSpreadsheet({cells}));
}

void TestSpreadsheet::formulasStayText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("formula"); // a spreadsheet program would run it
    QTest::newRow("a sum") << QStringLiteral("=1+1") << true;
    QTest::newRow("a link") << QStringLiteral("=HYPERLINK(\"http://x.example\";\"clic\")") << true;
    QTest::newRow("a command") << QStringLiteral("=cmd|' /C calc'!A0") << true;
    QTest::newRow("DDE") << QStringLiteral("=DDE(\"cmd\";\"/C calc\";\"x\")") << true;
    QTest::newRow("plus") << QStringLiteral("+1+1") << true;
    QTest::newRow("minus") << QStringLiteral("-2+3") << true;
    QTest::newRow("at") << QStringLiteral("@SUM(1;2)") << true;
    QTest::newRow("after a no-break space") << QStringLiteral("\u00A0=1+1") << true;
    QTest::newRow("after a DEL, a blank in the cell") << QStringLiteral("\u007F=1+1") << true;
    QTest::newRow("a negative number") << QStringLiteral("-5") << false;
    QTest::newRow("a signed amount") << QStringLiteral("+1,50") << false;
    QTest::newRow("a lone dash") << QStringLiteral("-") << false;
    QTest::newRow("equals inside") << QStringLiteral("Nota = 5") << false;
    QTest::newRow("a dash inside") << QStringLiteral("e-mail") << false;
    QTest::newRow("empty") << QString() << false;
}

// A card's text that a spreadsheet program would run as a formula is written in a cell marked
// as text for Excel and LibreOffice, by both ways of writing a row; its text is as typed.
void TestSpreadsheet::formulasStayText()
{
    QFETCH(QString, text);
    QFETCH(bool, formula);
    QCOMPARE(mayRunAsFormula(text), formula);
    const QByteArray bytes = spreadsheetCellText(text).toLatin1();
    const QByteArray start =
        formula ? QByteArray("<td style=\"text-align: left; mso-number-format:'\\@';\" "
                             "sdnum=\"1040;0;@\">")
                : QByteArray("<td style=\"text-align: left;\">");
    SpreadsheetRow row(17);
    row[14] = text; // the notes column
    const QByteArray fromText = spreadsheetBytes({row});
    QByteArray expected = expectedSpreadsheet({QByteArrayList(17)});
    // The notes cell of the only data row: after its "<tr>" and 14 empty cells.
    const QByteArray plain = "<td style=\"text-align: left;\"></td>";
    const qsizetype at = expected.lastIndexOf("<tr>") + 4 + 14 * plain.size();
    expected.replace(at, plain.size(), start + bytes + "</td>");
    QCOMPARE(fromText, expected);
    TSchedaProdotto card;
    card.setField(Field::Note, text);
    QCOMPARE(spreadsheetBytes({spreadsheetRowOf(card)}), expected);
    QBuffer fromRecord;
    fromRecord.open(QIODevice::WriteOnly);
    QVERIFY(writeSpreadsheet(fromRecord, QList<TSchedaProdotto>{card}));
    QCOMPARE(fromRecord.data(), expected);
}

void TestSpreadsheet::shortRowsAreCompleted()
{
    const SpreadsheetRow row{QStringLiteral("A1")};
    // A row may hold fewer than the 17 cells: one code is enough and the row is not refused.
    QCOMPARE(spreadsheetBytes({row}), expectedSpreadsheet({QByteArrayList{"A1"}}));
}

void TestSpreadsheet::failingDeviceIsReported()
{
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    // Qt warns about the refused write. The text must match exactly and the warning must come, or
    // the test fails.
    QTest::ignoreMessage(QtWarningMsg, "QIODevice::write (QBuffer): ReadOnly device");
    QVERIFY(!writeSpreadsheet(readOnly, QList<SpreadsheetRow>(1)));
}

// The bytes of cards with every byte value and damaged length bytes are those the export wrote
// before it streamed (kept in a file made by that version), but for the five cells whose text a
// spreadsheet would run as a formula, marked as text since.
void TestSpreadsheet::randomCardsAsBefore()
{
    QFile golden(testPath(OSTRIVEL_SPREADSHEET_GOLDEN));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    const QByteArray expected = golden.readAll();
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // The stored bytes belong to these 40 cards, so randomCards() must give the same cards in each
    // run; changing what it generates breaks this comparison.
    QVERIFY(writeSpreadsheet(out, randomCards(40)));
    // Comparing sizes first reports a lost or added byte as two plain numbers.
    QCOMPARE(out.data().size(), expected.size());
    QCOMPARE(out.data(), expected);
}

// Rows from raw records (the streaming path) and from the cards' texts (the grid's path) give
// the same file, over more rows than the writer's buffer holds.
void TestSpreadsheet::recordsAndTextsGiveTheSameFile()
{
    const QList<TSchedaProdotto> cards = randomCards(2000);
    QList<SpreadsheetRow> rows;
    for (const TSchedaProdotto& card : cards)
        rows.append(spreadsheetRowOf(card));
    QBuffer fromRecords;
    fromRecords.open(QIODevice::WriteOnly);
    QVERIFY(writeSpreadsheet(fromRecords, cards));
    // Guards the premise of the test: with 2 MiB or less the output might no longer outgrow the
    // writer's buffer, and the comparison would prove less.
    QVERIFY(fromRecords.data().size() > 2 * 1024 * 1024);
    QBuffer fromCells;
    fromCells.open(QIODevice::WriteOnly);
    {
        // Each row is beginRow(), its cells in kExportFields order, then endRow(); finish() comes
        // once at the end and gives the result. The block destroys the writer before the buffer is
        // read.
        SpreadsheetWriter writer(fromCells);
        for (const TSchedaProdotto& card : cards) {
            writer.beginRow();
            for (Field f : kExportFields)
                writer.addStoredCell(rawTrimmed(card.bytes.data(), f));
            writer.endRow();
        }
        QVERIFY(writer.finish());
    }
    const QByteArray fromTexts = spreadsheetBytes(rows);
    // Both results are compared with the same third one, so the three paths agree with each other.
    QCOMPARE(fromRecords.data(), fromTexts);
    QCOMPARE(fromCells.data(), fromTexts);
}

// A device that takes the first megabytes and then refuses: the writer says so at the end.
void TestSpreadsheet::deviceFailingHalfWayIsReported()
{
    // Room for 1,536,000 bytes, less than the 2 MiB that the same 2000 cards exceed in
    // recordsAndTextsGiveTheSameFile(), so the device must run full.
    class ShortDevice final : public QIODevice
    {
    public:
        qint64 room = 1500 * 1024;
        qint64 readData(char*, qint64) override { return -1; }
        qint64 writeData(const char*, qint64 size) override
        {
            // The write that crosses the limit is accepted in part, and later ones fail with -1.
            // With 1000 bytes left, a write of 4000 returns 1000 and the next returns -1.
            const qint64 n = std::min(size, room);
            room -= n;
            return n > 0 ? n : -1;
        }
    } device;
    device.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    QVERIFY(!writeSpreadsheet(device, randomCards(2000)));
    // Zero room shows that the writer really filled the device, and did not fail for some other
    // reason earlier.
    QCOMPARE(device.room, 0);
}

QTEST_GUILESS_MAIN(TestSpreadsheet)
#include "test_spreadsheet.moc"
