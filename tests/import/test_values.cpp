#include "common/formats.h"
#include "import/columns.h"
#include "import/values.h"

#include "entry_rule_cases.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// Field travels through QVariant in addColumn and QFETCH, so its meta-type must be declared at
// global scope, before the first use in a test table.
Q_DECLARE_METATYPE(Field)

class TestValues : public QObject
{
    Q_OBJECT

private slots:
    void headerMatch_data();
    void headerMatch();
    void titlesNameTheirFields_data();
    void titlesNameTheirFields();
    void firstColumnWins();
    void headerRecalls_data();
    void headerRecalls();
    void dates_data();
    void dates();
    void cellValues_data();
    void cellValues();
    void numberRulesAsTyped_data();
    void numberRulesAsTyped();
    void absentColumns_data();
    void absentColumns();
};

void TestValues::headerMatch_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<int>("field"); // -1: no field

    const auto row = [](const char* header, int field) {
        QTest::newRow(header) << QString::fromUtf8(header) << field;
    };
    // The export's own titles.
    row("Codice articolo", int(Field::Codice));
    row("Costo unitario", int(Field::Costo));
    row("Aspetto esteriore del bene", int(Field::UM));
    row("Modalit\xC3\xA0 di pagamento", int(Field::Pagamento));
    row("Prezzo di vendita", int(Field::Prezzo));
    // Case, accents, blanks and punctuation do not count.
    row("  CODICE   ARTICOLO ", int(Field::Codice));
    row("codice_articolo", int(Field::Codice));
    row("Modalita di pagamento", int(Field::Pagamento));
    row("MODALIT\xC3\x80 DI PAGAMENTO", int(Field::Pagamento));
    row("data-scadenza", int(Field::DataSca));
    // The usual other names.
    row("Descrizione", int(Field::Nome));
    row("Prodotto", int(Field::Nome));
    row("Quantit\xC3\xA0", int(Field::Giacenza));
    row("Q.t\xC3\xA0", int(Field::Giacenza));
    row("QTA", int(Field::Giacenza));
    row("Prezzo", int(Field::Prezzo));
    row("Scadenza", int(Field::DataSca));
    row("Fornitore", int(Field::Ditta));
    row("Categoria", int(Field::Tipologia));
    row("Scorta minima", int(Field::Avviso));
    row("Telefono", int(Field::Recapito));
    row("Pagato", int(Field::Pagato));
    // A shop's own words: abbreviations with a point, a currency after the name.
    row("Cod.", int(Field::Codice));
    row("Cod. art.", int(Field::Codice));
    row("Descr.", int(Field::Nome));
    row("Q.t\xC3\xA0", int(Field::Giacenza));
    row("Qt\xC3\xA0", int(Field::Giacenza));
    row("Scorta min.", int(Field::Avviso));
    row("Q.t\xC3\xA0 min.", int(Field::Avviso));
    row("Min.", int(Field::Avviso));
    row("Scad.", int(Field::DataSca));
    row("Data scad.", int(Field::DataSca));
    row("Fornit.", int(Field::Ditta));
    row("Prezzo \xE2\x82\xAC", int(Field::Prezzo));
    row("Prezzo EUR", int(Field::Prezzo));
    row("Prezzo unit.", int(Field::Prezzo));
    row("Costo in euro", int(Field::Costo));
    row("Prezzo acq.", int(Field::Costo));
    row("U.M.", int(Field::UM));
    row("Cat.", int(Field::Tipologia));
    // Names of nothing the card holds.
    row("IVA", -1);
    row("EUR", -1);
    row("Data", -1);
    row("Prezzo scontato", -1);
    row("", -1);
    row("...", -1);
}

void TestValues::headerMatch()
{
    QFETCH(QString, header);
    QFETCH(int, field);
    // A missing field is turned into -1, the table's own mark, so one comparison covers both
    // outcomes.
    const std::optional<Field> found = fieldOfHeader(header);
    QCOMPARE(found ? int(*found) : -1, field);
}

void TestValues::titlesNameTheirFields_data()
{
    QTest::addColumn<int>("field");
    for (Field f : kImportFields)
        QTest::newRow(qPrintable(fieldTitle(f))) << int(f);
}

// Each field's title, the export's column titles among them, names that field: no other name of
// another field, and no other title, reads the same to matching.
void TestValues::titlesNameTheirFields()
{
    QFETCH(int, field);
    const std::optional<Field> found = fieldOfHeader(fieldTitle(Field(field)));
    QCOMPARE(found ? int(*found) : -1, field);
}

void TestValues::headerRecalls_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<int>("field"); // -1: no field

    QTest::newRow("a price of another kind") << u"Prezzo scontato"_s << int(Field::Prezzo);
    QTest::newRow("a quantity of another kind")
        << u"Quantit\u00E0 venduta"_s << int(Field::Giacenza);
    QTest::newRow("a supplier's code") << u"Codice fornitore"_s << int(Field::Codice);
    // A header that names a field recalls nothing more; one with no word of a name, nothing.
    QTest::newRow("a field's own name") << u"Prezzo"_s << -1;
    QTest::newRow("nothing the card holds") << u"Aliquota IVA"_s << -1;
    QTest::newRow("empty") << QString() << -1;
}

// A header that names no field may still recall one by a word of its name.
void TestValues::headerRecalls()
{
    QFETCH(QString, header);
    QFETCH(int, field);
    const std::optional<Field> found = fieldHeaderRecalls(header);
    QCOMPARE(found ? int(*found) : -1, field);
}

// "Prodotto" and "Descrizione" both mean Field::Nome. The leftmost column takes the field and the
// later one is left without any, so a field is never filled from two columns.
void TestValues::firstColumnWins()
{
    const ColumnMapping mapping =
        matchColumns({QStringLiteral("Prodotto"), QStringLiteral("IVA"),
                      QStringLiteral("Descrizione"), QStringLiteral("Codice")});
    // One entry per sheet column, in sheet order: the position in the mapping is the column
    // number, counted from 0.
    const ColumnMapping expected = {Field::Nome, std::nullopt, std::nullopt, Field::Codice};
    QCOMPARE(mapping, expected);
    QCOMPARE(columnOfField(mapping, Field::Codice), 3);
    // No header named the price, which columnOfField reports as -1.
    QCOMPARE(columnOfField(mapping, Field::Prezzo), -1);
}

void TestValues::dates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date"); // invalid: no date

    const auto row = [](const char* text, QDate date) {
        QTest::newRow(text) << QString::fromUtf8(text) << date;
    };
    row("05/03/2026", QDate(2026, 3, 5));
    row("5/3/2026", QDate(2026, 3, 5));
    row("5/3/26", QDate(2026, 3, 5));
    // Two-digit years all fall in the 2000s: 99 is 2099, not 1999.
    row("31/12/99", QDate(2099, 12, 31));
    row("05-03-2026", QDate(2026, 3, 5));
    row("05.03.2026", QDate(2026, 3, 5));
    row("2026-03-05", QDate(2026, 3, 5));
    row("2026-3-5", QDate(2026, 3, 5));
    // A time after "T" or after a blank is dropped and only the day is kept.
    row("2026-03-05T00:00:00", QDate(2026, 3, 5));
    row("2026-03-05 13:45", QDate(2026, 3, 5));
    row(" 29/02/2028 ", QDate(2028, 2, 29));
    // Serial day numbers, as spreadsheet programs count them.
    row("1", QDate(1900, 1, 1));
    row("59", QDate(1900, 2, 28));
    // Serial 60 is a day that never existed, so the offset changes there. Up to 59 the date is 31
    // December 1899 plus the serial; from 61 on it is 30 December 1899 plus the serial, which
    // makes 61 the 1st of March.
    row("61", QDate(1900, 3, 1));
    row("45658", QDate(2025, 1, 1));
    row("46086", QDate(2026, 3, 5));
    // A fraction of zero is still a whole day; "46086,5" below is refused.
    row("46086,0", QDate(2026, 3, 5));
    // The last serial accepted; one more would need a year of five digits.
    row("2958465", QDate(9999, 12, 31));
    // Days that do not exist and texts that are no date.
    row("29/02/2027", QDate());
    row("31/04/2026", QDate());
    row("00/01/2026", QDate());
    row("2026-13-01", QDate());
    row("60", QDate()); // the 29 February 1900 of the spreadsheets
    row("0", QDate());
    row("2958466", QDate());
    row("46086,5", QDate());
    row("5/3/2026/1", QDate());
    // Both separators must be the same character.
    row("05/03-2026", QDate());
    row("123/1/2026", QDate());
    row("1/123/2026", QDate());
    // A year has two or four digits: three here and five in the next row are refused.
    row("1/1/202", QDate());
    row("1/1/20261", QDate());
    row("1/1/", QDate());
    row("1//2026", QDate());
    // QChar::isDigit accepts this character, so a digit check built on it would let the text
    // through.
    row("\xEF\xBC\x95/3/2026", QDate()); // a full-width digit
    row("5 marzo 2026", QDate());
    row("", QDate());
}

void TestValues::dates()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    // An empty optional becomes an invalid QDate, which equals the invalid date the table uses for
    // "no date".
    const std::optional<QDate> found = sheetDate(text);
    QCOMPARE(found.value_or(QDate()), date);
}

void TestValues::cellValues_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("error");

    const auto ok = [](const char* name, Field f, const char* cell, const char* stored) {
        QTest::newRow(name) << f << QString::fromUtf8(cell) << QString::fromUtf8(stored) << false;
    };
    // The stored text is left null because cellValues does not compare it on error rows.
    const auto bad = [](const char* name, Field f, const char* cell) {
        QTest::newRow(name) << f << QString::fromUtf8(cell) << QString() << true;
    };
    // Texts: trimmed, one line, within the field's width, in Windows-1252.
    ok("code trimmed", Field::Codice, "  A-001\t", "A-001");
    ok("name with accents and euro", Field::Nome, "Caff\xC3\xA8 \xE2\x82\xAC",
       "Caff\xC3\xA8 \xE2\x82\xAC");
    // The pair \r\n gives one blank, not two.
    ok("note on one line", Field::Note, "riga 1\r\nriga 2\nriga 3", "riga 1 riga 2 riga 3");
    ok("name of 50 characters", Field::Nome, "12345678901234567890123456789012345678901234567890",
       "12345678901234567890123456789012345678901234567890");
    // One character over the width is an error; the text is not cut to fit.
    bad("name of 51 characters", Field::Nome,
        "123456789012345678901234567890123456789012345678901");
    bad("code of 26 characters", Field::Codice, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    ok("category of 50 characters", Field::Tipologia,
       "12345678901234567890123456789012345678901234567890",
       "12345678901234567890123456789012345678901234567890");
    bad("category of 51 characters", Field::Tipologia,
        "123456789012345678901234567890123456789012345678901");
    bad("outside Windows-1252", Field::Nome, "Pane \xE2\x86\x92 forno");
    bad("emoji", Field::Note, "ottimo \xF0\x9F\x98\x80");
    // A zero-width no-break space (a byte order mark) inside or at the end of a cell is a
    // character like any other, not one to skip.
    bad("zero-width no-break space at the end", Field::UM, ",5-0 \xEF\xBB\xBF");
    // The blank after \xBF also ends the hex escape. Without it the "f" of "fresco" would be read
    // as one more hex digit.
    bad("zero-width no-break space inside", Field::Nome, "Pane\xEF\xBB\xBF fresco");
    ok("optional text empty", Field::Note, "   ", "");
    // Required fields.
    bad("no code", Field::Codice, "  ");
    bad("no name", Field::Nome, "");
    bad("no category", Field::Tipologia, "");
    bad("no cost", Field::Costo, "");
    bad("no price", Field::Prezzo, " ");
    bad("no expiry", Field::DataSca, "");
    // Numbers as spreadsheets write them, then the card's rules.
    ok("cost with a point", Field::Costo, "12.5", "12,50");
    // With both marks present the last one is the decimal mark: the point is dropped, and 1234,567
    // is rounded to 1234,57. The next row has the marks the other way round.
    ok("cost with euro and thousands", Field::Costo, "\xE2\x82\xAC 1.234,567", "1234,57");
    ok("price with English thousands", Field::Prezzo, "1,234.5", "1234,50");
    ok("price with blanks", Field::Prezzo, "1 234,5", "1234,50");
    bad("price of 13 characters", Field::Prezzo, "1234567890,12");
    bad("cost not a number", Field::Costo, "dodici");
    bad("cost with two commas", Field::Costo, "1,2,3");
    // A half is rounded up: 2,5 gives 3, where rounding to even would give 2.
    ok("stock rounded", Field::Giacenza, "2,5", "3");
    // Empty quantities count as zero, while an empty cost or price is an error.
    ok("stock empty is zero", Field::Giacenza, "", "0");
    ok("threshold empty is zero", Field::Avviso, "", "0");
    ok("stock of 4 digits", Field::Giacenza, "9999", "9999");
    bad("stock of 5 digits", Field::Giacenza, "10000");
    // The threshold is narrower than the stock: four digits are refused here and accepted there.
    bad("threshold of 4 digits", Field::Avviso, "1000");
    bad("stock not a number", Field::Giacenza, "tanti");
    // Dates stored as dd/mm/yyyy.
    ok("expiry short year", Field::DataSca, "5/3/26", "05/03/2026");
    ok("expiry ISO", Field::DataSca, "2026-03-05", "05/03/2026");
    ok("expiry serial", Field::DataSca, "46086", "05/03/2026");
    bad("expiry that does not exist", Field::DataSca, "31/02/2026");
    bad("expiry in words", Field::DataSca, "marzo");
    // The paid mark.
    ok("paid S\xC3\xAC", Field::Pagato, "S\xC3\xAC", "S\xC3\xAC");
    // Every accepted spelling is stored as the one form "Sì", so the card holds only that or "No".
    ok("paid SI", Field::Pagato, "SI", "S\xC3\xAC");
    ok("paid si", Field::Pagato, "si", "S\xC3\xAC");
    ok("paid yes", Field::Pagato, "Yes", "S\xC3\xAC");
    ok("paid 1", Field::Pagato, "1", "S\xC3\xAC");
    ok("paid x", Field::Pagato, "x", "S\xC3\xAC");
    ok("paid No", Field::Pagato, "No", "No");
    ok("paid 0", Field::Pagato, "0", "No");
    ok("paid blank", Field::Pagato, " ", "No");
    bad("paid forse", Field::Pagato, "forse");
    // Only 1 and 0 are read as marks; another number is not taken as "paid".
    bad("paid 2", Field::Pagato, "2");
}

void TestValues::cellValues()
{
    QFETCH(Field, field);
    QFETCH(QString, cell);
    QFETCH(QString, stored);
    QFETCH(bool, error);
    const CellValue value = importValue(field, cell);
    // The error is compared first, so a refused cell that should pass fails here and not on its
    // text.
    QCOMPARE(!value.error.isEmpty(), error);
    if (!error)
        QCOMPARE(value.text, stored);
}

void TestValues::numberRulesAsTyped_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    // The card window's cases it reads as numbers: what the window shows after the rule is what
    // the import stores. The texts the window turns into zero because it cannot read them (a
    // point, a blank inside, letters) are left out: the import reads some and refuses the rest.
    const auto add = [](Field field, const TypedNumber& c) {
        const QString typed = QString::fromUtf8(c.typed);
        // Leaves the case out of the table instead of failing, so only texts readNumber accepts
        // become rows.
        if (!readNumber(typed))
            return;
        // addRow builds the name printf-style, so it needs the raw char pointer and not the
        // QString.
        QTest::addRow("%s %s", field == Field::Costo ? "cost" : "stock", c.typed)
            << field << typed << QString::fromUtf8(c.shown);
    };
    // Cost stands for the money rule and stock for the quantity rule.
    for (const TypedNumber& c : kMoneyCases)
        add(Field::Costo, c);
    for (const TypedNumber& c : kQuantityCases)
        add(Field::Giacenza, c);
}

void TestValues::numberRulesAsTyped()
{
    QFETCH(Field, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    const CellValue value = importValue(field, typed);
    // The expected outcome depends on the rounded text, not on the typed one: a result wider than
    // the field must be an error even though the number itself was readable.
    if (shown.size() > layoutOf(field).width) {
        // The window shows it, Save refuses it: the import says so at once.
        QVERIFY2(!value.error.isEmpty(), qPrintable(value.text));
    } else {
        // Comparing with an empty string, rather than testing isEmpty, prints the import's message
        // when the test fails.
        QCOMPARE(value.error, QString());
        QCOMPARE(value.text, shown);
    }
}

void TestValues::absentColumns_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("error");

    // What a new card holds for a field the sheet has no column for: the new card of the window.
    QTest::newRow("cost") << Field::Costo << QStringLiteral("0,00") << false;
    // A missing column is not an empty cell: here the price becomes 0,00, while an empty cell in a
    // price column is an error.
    QTest::newRow("price") << Field::Prezzo << QStringLiteral("0,00") << false;
    QTest::newRow("stock") << Field::Giacenza << QStringLiteral("0") << false;
    QTest::newRow("threshold") << Field::Avviso << QStringLiteral("0") << false;
    QTest::newRow("paid") << Field::Pagato << QStringLiteral("No") << false;
    QTest::newRow("note") << Field::Note << QString() << false;
    // From here on the fields have no default, so a sheet without their column gives an error for
    // them.
    QTest::newRow("code") << Field::Codice << QString() << true;
    QTest::newRow("name") << Field::Nome << QString() << true;
    QTest::newRow("category") << Field::Tipologia << QString() << true;
    QTest::newRow("expiry") << Field::DataSca << QString() << true;
}

void TestValues::absentColumns()
{
    QFETCH(Field, field);
    QFETCH(QString, stored);
    QFETCH(bool, error);
    const CellValue value = missingValue(field);
    // Unlike in cellValues, the text is compared on error rows too and must be empty there.
    QCOMPARE(value.text, stored);
    QCOMPARE(!value.error.isEmpty(), error);
}

// Runs the slots under a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestValues)
#include "test_values.moc"
