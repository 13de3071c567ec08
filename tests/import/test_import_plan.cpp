#include "archive/archive.h"
#include "archive/record_io.h"
#include "import/import_plan.h"
#include "import/sheet.h"
#include "output/spreadsheet.h"
#include "output/typed_sheet.h"
#include "spreadsheet_files.h"
#include "stock/movement_log.h"

#include "archive_cards.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(ImportPlan::Mode)
Q_DECLARE_METATYPE(Field)
using CodeIndex = QHash<QString, int>;
Q_DECLARE_METATYPE(CodeIndex)
Q_DECLARE_METATYPE(Sheet)

namespace {

// The order must match the cells of productRow, and tests address columns by position: 1 is the
// name, 3 the cost, 4 the price, 6 the IVA.
const QStringList kHeader = {QStringLiteral("Codice"),    QStringLiteral("Descrizione"),
                             QStringLiteral("Categoria"), QStringLiteral("Costo"),
                             QStringLiteral("Prezzo"),    QStringLiteral("Scadenza"),
                             QStringLiteral("IVA")};

// An empty cost means the default "1,5", so a blank cost cell cannot be made here;
// blankMoneyCellIsMissing overwrites the cell afterwards.
QStringList productRow(const QString& code, const QString& name, const QString& cost = {})
{
    return {code,
            name,
            QStringLiteral("Latticini"),
            cost.isEmpty() ? QStringLiteral("1,5") : cost,
            QStringLiteral("2"),
            QStringLiteral("31/12/2027"),
            QStringLiteral("22")};
}

// A card in the archive with every field a new card has.
TSchedaProdotto storedCard(const QString& code, const QString& name)
{
    // Cost, price, category and expiry differ from those of productRow, so a test can tell a kept
    // value from an imported one. Giacenza, Avviso, Note, Pagato and File01 have no column in
    // kHeader and show that an update leaves them alone.
    TSchedaProdotto card;
    card.setField(Field::Codice, code);
    card.setField(Field::Costo, QStringLiteral("9,00"));
    card.setField(Field::Nome, name);
    card.setField(Field::Giacenza, QStringLiteral("4"));
    card.setField(Field::Avviso, QStringLiteral("1"));
    card.setField(Field::Tipologia, QStringLiteral("Vecchia"));
    card.setField(Field::Note, QStringLiteral("nota da tenere"));
    card.setField(Field::DataSca, QStringLiteral("01/01/2027"));
    card.setField(Field::Prezzo, QStringLiteral("10,00"));
    card.setField(Field::Pagato, kPagatoSi);
    card.setField(Field::File01, QStringLiteral("fattura.pdf"));
    return card;
}

// Opens the archive again from its path, so the cards are what the file holds and not what a
// writer still had in memory.
QList<TSchedaProdotto> archiveCards(const QString& path)
{
    QList<TSchedaProdotto> cards;
    Archive archive = Archive::OpenArchive(path);
    for (int i = 0; i < archive.CardCount(); ++i)
        cards.append(archive.ReadCard(i));
    archive.CloseArchive();
    return cards;
}

// Imports `sheet` by code into an archive holding `stored`, checking that it updates one card
// and adds one; `after` gets the archive's cards once it is done.
void importOneUpdateOneNew(const QList<TSchedaProdotto>& stored, const Sheet& sheet,
                           QList<TSchedaProdotto>& after)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(kArchiveFileName);
    appendCards(stored, path);
    ImportPlan plan(sheet);
    plan.setExistingCodes(archiveCodes(path));
    QCOMPARE(plan.counts().updated, 1);
    QCOMPARE(plan.counts().added, 1);
    const ImportResult result = runImport(plan, path, [] { return true; });
    QVERIFY(!result.failed);
    QCOMPARE(result.written, 2);
    after = archiveCards(path);
}

// Gives the position in kImportFields, the number that value(), error() and kept() of a plan take.
// A field that is not in the list would give the list's size, one past the last valid position, so
// pass only importable fields.
int field(Field f)
{
    return int(std::find(kImportFields.begin(), kImportFields.end(), f) - kImportFields.begin());
}

// Fails the archive's n-th append half-way, as a full disk would.
struct FailingAppend
{
    // Static because the hook is a plain function without an object. Only one FailingAppend can
    // therefore be in use at a time.
    static inline int countdown = 0;
    static void hook(archive_io::Step step)
    {
        // The step is tested first, so other steps do not count. With n = 2 the first AppendHalf
        // brings the countdown to 1 and the second to 0, which throws; later ones go below zero
        // and pass.
        if (step == archive_io::Step::AppendHalf && --countdown == 0)
            throw ArchiveError("disk full (test)");
    }
    explicit FailingAppend(int n)
    {
        // Set before the hook goes in, so that the hook never counts from an old value.
        countdown = n;
        archive_io::setStepHookForTesting(&hook);
    }
    // Also runs when a failed check leaves the test early, so the hook cannot reach the tests that
    // follow.
    ~FailingAppend() { archive_io::setStepHookForTesting(nullptr); }
    // A copy would remove the hook at its own end while the first object still relies on it.
    FailingAppend(const FailingAppend&) = delete;
    FailingAppend& operator=(const FailingAppend&) = delete;
};

} // namespace

class TestImportPlan : public QObject
{
    Q_OBJECT

private slots:
    void wrongCheckDigitIsAWarning();
    void outcomes_data();
    void outcomes();
    void repeatedCodes_data();
    void repeatedCodes();
    void oneCodeOnEveryRow_data();
    void oneCodeOnEveryRow();
    void errorsSkipRows();
    void missingColumn_data();
    void missingColumn();
    void blankMoneyCellIsMissing_data();
    void blankMoneyCellIsMissing();
    void missingMoneyColumnsOnImport();
    void remapping();
    void importUpdatesAndAdds();
    void backupComesFirst();
    void failedBackupWritesNothing();
    void failurePartWay();
    void anotherCopySavesDuringALongImport();
    void progressIsToldAndCanStop_data();
    void progressIsToldAndCanStop();
    void roundTripThroughExport_data();
    void roundTripThroughExport();
    void headerRowIsFound_data();
    void headerRowIsFound();
    void headerRowCanBeChosen();
    void onlyChangedCardsAreUpdated();
    void stockChangesWriteTheirMovements();
    void noCodeColumnIsNoKey();
    void columnsLeftOutAreHinted();
    void codesOfTheArchive_data();
    void codesOfTheArchive();
    void codesOfAnUnreadableArchive();
};

void TestImportPlan::outcomes_data()
{
    QTest::addColumn<ImportPlan::Mode>("mode");
    QTest::addColumn<int>("added");
    QTest::addColumn<int>("updated");
    QTest::addColumn<int>("ambiguous");
    QTest::addColumn<int>("skipped");

    // Rows: A (in the archive), B (new), B again with the same expiry, C without a name, D (new).
    QTest::newRow("update by code") << ImportPlan::Mode::UpdateByCode << 1 << 1 << 2 << 1;
    QTest::newRow("always add") << ImportPlan::Mode::AlwaysAdd << 4 << 0 << 0 << 1;
}

void TestImportPlan::outcomes()
{
    QFETCH(ImportPlan::Mode, mode);
    QFETCH(int, added);
    QFETCH(int, updated);
    QFETCH(int, ambiguous);
    QFETCH(int, skipped);
    ImportPlan plan({kHeader, productRow(QStringLiteral("A"), QStringLiteral("Latte")),
                     productRow(QStringLiteral("B"), QStringLiteral("Burro")),
                     productRow(QStringLiteral("B"), QStringLiteral("Burro salato")),
                     productRow(QStringLiteral("C"), QString()),
                     productRow(QStringLiteral("D"), QStringLiteral("Panna"))});
    plan.setExistingCodes(QHash<QString, int>{{QStringLiteral("A"), 7}});
    plan.setMode(mode);
    QCOMPARE(plan.rowCount(), 5);
    QCOMPARE(plan.counts().added, added);
    QCOMPARE(plan.counts().updated, updated);
    QCOMPARE(plan.counts().ambiguous, ambiguous);
    QCOMPARE(plan.counts().skipped, skipped);
    QCOMPARE(plan.outcome(3), ImportPlan::Outcome::Skipped);
    if (mode == ImportPlan::Mode::UpdateByCode) {
        // A updates card 7; the two B rows of one expiry are the same key twice: neither goes.
        QCOMPARE(plan.updates(), (QList<std::pair<int, int>>{{7, 0}}));
        QCOMPARE(plan.additions(), (QList<int>{4}));
        QCOMPARE(plan.outcome(1), ImportPlan::Outcome::Ambiguous);
        QCOMPARE(plan.reason(2), u"il codice \u00ABB\u00BB con la scadenza 31/12/2027 compare in "
                                 "pi\u00F9 righe del foglio"_s);
    } else {
        QCOMPARE(plan.updates(), (QList<std::pair<int, int>>{}));
        QCOMPARE(plan.additions(), (QList<int>{0, 1, 2, 4}));
    }
}

using Updates = QList<std::pair<int, int>>;

// The lots of the archive for ArchiveCodes: code -> (card index, expiry) pairs.
using Lots = QHash<QString, QList<std::pair<int, QString>>>;
Q_DECLARE_METATYPE(Lots)

void TestImportPlan::repeatedCodes_data()
{
    QTest::addColumn<QStringList>("rows");   // one row each: "code" or "code expiry"
    QTest::addColumn<bool>("expiryColumn");  // false: the sheet has no expiry column
    QTest::addColumn<CodeIndex>("existing"); // the archive's codes (first card of each)
    QTest::addColumn<Lots>("lots");          // the archive's codes of several cards
    QTest::addColumn<int>("added");
    QTest::addColumn<int>("updated");
    QTest::addColumn<int>("ambiguous");
    QTest::addColumn<Updates>("updates");      // card index -> the row whose values it takes
    QTest::addColumn<QList<int>>("additions"); // the rows that become new cards

    const QString d1 = u"01/01/2027"_s;
    const QString d2 = u"01/02/2027"_s;
    // The same key twice (one code, one expiry) is ambiguous: no row of it goes in, and the
    // first row's code never makes a card of its own (it once made two).
    QTest::newRow("the first row's code again")
        << QStringList{u"DUPA"_s, u"DUPA"_s, u"DUPB"_s} << true << CodeIndex{} << Lots{} << 1 << 0
        << 2 << Updates{} << QList<int>{2};
    QTest::newRow("an archive card named three times")
        << QStringList{u"A"_s, u"A"_s, u"A"_s} << true << CodeIndex{{u"A"_s, 5}} << Lots{} << 0 << 0
        << 3 << Updates{} << QList<int>{};
    // One code with two expiries: two lots.
    QTest::newRow("a new code, two expiries")
        << QStringList{u"N "_s + d1, u"N "_s + d2} << true << CodeIndex{} << Lots{} << 2 << 0 << 0
        << Updates{} << QList<int>{0, 1};
    // The archive's lots of a code: the expiry tells which card a row updates; a new expiry is
    // a new lot; without an expiry no lot can be told.
    const Lots lotsOfA{{u"A"_s, {{3, d1}, {8, d2}}}};
    QTest::newRow("lots told by expiry")
        << QStringList{u"A "_s + d2, u"A 01/03/2027"_s} << true << CodeIndex{{u"A"_s, 3}} << lotsOfA
        << 1 << 1 << 0 << Updates{{8, 0}} << QList<int>{1};
    QTest::newRow("lots and a row without expiry")
        << QStringList{u"A"_s} << false << CodeIndex{{u"A"_s, 3}} << lotsOfA << 0 << 0 << 1
        << Updates{} << QList<int>{};
    QTest::newRow("two lots of one expiry")
        << QStringList{u"A "_s + d1} << true << CodeIndex{{u"A"_s, 3}}
        << Lots{{u"A"_s, {{3, d1}, {4, d1}}}} << 0 << 0 << 1 << Updates{} << QList<int>{};
}

// A row's key is its code, and its code with the expiry where several cards or rows share the
// code: a key that names one card updates it, none makes a new card, more is ambiguous.
void TestImportPlan::repeatedCodes()
{
    QFETCH(QStringList, rows);
    QFETCH(bool, expiryColumn);
    QFETCH(CodeIndex, existing);
    QFETCH(Lots, lots);
    QFETCH(int, added);
    QFETCH(int, updated);
    QFETCH(int, ambiguous);
    QFETCH(Updates, updates);
    QFETCH(QList<int>, additions);
    Sheet sheet{kHeader};
    for (const QString& row : rows) {
        QStringList cells = productRow(row.section(u' ', 0, 0), u"Prodotto"_s);
        if (row.contains(u' '))
            cells[5] = row.section(u' ', 1, 1);
        sheet.append(cells);
    }
    if (!expiryColumn) {
        for (QStringList& cells : sheet)
            cells.removeAt(5);
    }
    ArchiveCodes codes(existing);
    codes.lots = lots;
    ImportPlan plan(sheet, codes);
    QCOMPARE(plan.counts().added, added);
    QCOMPARE(plan.counts().updated, updated);
    QCOMPARE(plan.counts().ambiguous, ambiguous);
    QCOMPARE(plan.counts().skipped, 0);
    QCOMPARE(plan.updates(), updates);
    QCOMPARE(plan.additions(), additions);
    for (int r = 0; r < plan.rowCount(); ++r) {
        if (plan.outcome(r) == ImportPlan::Outcome::Ambiguous)
            QVERIFY(!plan.reason(r).isEmpty());
    }
}

void TestImportPlan::oneCodeOnEveryRow_data()
{
    QTest::addColumn<CodeIndex>("existing");

    QTest::newRow("a new code") << CodeIndex{};
    QTest::newRow("an archive card's code") << CodeIndex{{u"A1"_s, 3}};
}

// A full sheet (1,048,576 rows with the header) of one key is read and planned in one pass, and
// none of its rows goes in: the key is ambiguous.
void TestImportPlan::oneCodeOnEveryRow()
{
    QFETCH(CodeIndex, existing);
    const QByteArray csv = "Codice;Descrizione;Categoria;Scadenza\n" +
                           QByteArray("A1;Latte;Latticini;31/12/2030\n").repeated(1'048'575);
    SheetResult sheet = readSheetBytes(csv);
    QCOMPARE(sheet.error, QString());
    QCOMPARE(sheet.rows.size(), 1'048'576);
    ImportPlan plan(std::move(sheet.rows), existing);
    QCOMPARE(plan.rowCount(), 1'048'575);
    QCOMPARE(plan.counts().ambiguous, 1'048'575);
    QCOMPARE(plan.counts().added + plan.counts().updated + plan.counts().skipped, 0);
    QCOMPARE(plan.updates(), Updates{});
    QCOMPARE(plan.additions(), QList<int>{});
}

void TestImportPlan::errorsSkipRows()
{
    // No codes are given, so a row without errors is new. "tre" is not a number.
    ImportPlan plan(
        {kHeader, productRow(QStringLiteral("A"), QStringLiteral("Latte"), QStringLiteral("tre")),
         productRow(QStringLiteral("B"), QStringLiteral("Burro"))});
    QCOMPARE(plan.outcome(0), ImportPlan::Outcome::Skipped);
    // The error belongs to the cost cell alone, yet that one cell is enough to skip the whole row.
    QVERIFY(!plan.error(0, field(Field::Costo)).isEmpty());
    QCOMPARE(plan.error(0, field(Field::Nome)), QString());
    QCOMPARE(plan.outcome(1), ImportPlan::Outcome::New);
    // The sheet's "1,5" comes out in the archive's form, with two decimals.
    QCOMPARE(plan.value(1, field(Field::Costo)), QStringLiteral("1,50"));
    QCOMPARE(plan.value(1, field(Field::DataSca)), QStringLiteral("31/12/2027"));
    // Columns the sheet lacks: what a new card holds.
    QCOMPARE(plan.value(1, field(Field::Giacenza)), QStringLiteral("0"));
    QCOMPARE(plan.value(1, field(Field::Pagato)), kPagatoNo);
}

void TestImportPlan::missingColumn_data()
{
    QTest::addColumn<int>("column"); // of kHeader, renamed to match no field
    QTest::addColumn<Field>("lacking");
    QTest::addColumn<QString>("newValue"); // of the new card; empty when it cannot be made

    // A missing money column gives the "0,00" a new card holds in the window.
    QTest::newRow("no cost") << 3 << Field::Costo << QStringLiteral("0,00");
    QTest::newRow("no price") << 4 << Field::Prezzo << QStringLiteral("0,00");
    // Other required fields have no value a new card could take.
    QTest::newRow("no name") << 1 << Field::Nome << QString();
    QTest::newRow("no category") << 2 << Field::Tipologia << QString();
    QTest::newRow("no expiry") << 5 << Field::DataSca << QString();
}

void TestImportPlan::missingColumn()
{
    QFETCH(int, column);
    QFETCH(Field, lacking);
    QFETCH(QString, newValue);
    QStringList header = kHeader;
    header[column] = QStringLiteral("Sconto");
    ImportPlan plan({header, productRow(QStringLiteral("A"), QStringLiteral("Latte")),
                     productRow(QStringLiteral("B"), QStringLiteral("Burro"))});
    plan.setExistingCodes(QHash<QString, int>{{QStringLiteral("A"), 0}});
    // The update keeps the card's value.
    QCOMPARE(plan.outcome(0), ImportPlan::Outcome::Update);
    QVERIFY(plan.kept(0, field(lacking)));
    QCOMPARE(plan.value(0, field(lacking)), QString());
    QCOMPARE(plan.error(0, field(lacking)), QString());
    QCOMPARE(plan.newCardsComplete(), !newValue.isEmpty());
    if (newValue.isEmpty()) {
        QCOMPARE(plan.outcome(1), ImportPlan::Outcome::Skipped);
        QVERIFY(!plan.error(1, field(lacking)).isEmpty());
    } else {
        QCOMPARE(plan.outcome(1), ImportPlan::Outcome::New);
        QVERIFY(!plan.kept(1, field(lacking)));
        QCOMPARE(plan.value(1, field(lacking)), newValue);
        QCOMPARE(plan.error(1, field(lacking)), QString());
    }
}

void TestImportPlan::blankMoneyCellIsMissing_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<Field>("lacking");
    QTest::newRow("cost") << 3 << Field::Costo;
    QTest::newRow("price") << 4 << Field::Prezzo;
}

void TestImportPlan::blankMoneyCellIsMissing()
{
    // The column is there, the cell is blank: a missing required field, on new cards and
    // updates alike, as before.
    QFETCH(int, column);
    QFETCH(Field, lacking);
    QStringList a = productRow(QStringLiteral("A"), QStringLiteral("Latte"));
    QStringList b = productRow(QStringLiteral("B"), QStringLiteral("Burro"));
    a[column] = QStringLiteral(" ");
    b[column] = QString();
    ImportPlan plan({kHeader, a, b});
    plan.setExistingCodes(QHash<QString, int>{{QStringLiteral("A"), 0}});
    for (int row : {0, 1}) {
        QCOMPARE(plan.outcome(row), ImportPlan::Outcome::Skipped);
        QVERIFY(!plan.error(row, field(lacking)).isEmpty());
    }
}

void TestImportPlan::missingMoneyColumnsOnImport()
{
    // A sheet without cost and price: the update keeps the card's money, the new card has zeros.
    QStringList header = kHeader;
    // Both names match no field, so the amounts "1,5" and "2" under them must not reach a card.
    header[3] = QStringLiteral("Sconto");
    header[4] = QStringLiteral("Ricarico");
    QList<TSchedaProdotto> cards;
    importOneUpdateOneNew({storedCard(QStringLiteral("A"), QStringLiteral("Latte"))},
                          {header, productRow(QStringLiteral("A"), QStringLiteral("Latte fresco")),
                           productRow(QStringLiteral("N"), QStringLiteral("Nuovo"))},
                          cards);
    // The helper may have stopped before filling `cards`, and cards[0] would then be out of range.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(cards.size(), 2);
    // Starts from the stored card with the new name, so the cost "9,00" and the price "10,00" are
    // expected unchanged.
    TSchedaProdotto updated = storedCard(QStringLiteral("A"), QStringLiteral("Latte fresco"));
    updated.setField(Field::Tipologia, QStringLiteral("Latticini"));
    updated.setField(Field::DataSca, QStringLiteral("31/12/2027"));
    QCOMPARE(recordBytes(cards[0]), recordBytes(updated));
    QCOMPARE(cards[1].field(Field::Costo), QStringLiteral("0,00"));
    QCOMPARE(cards[1].field(Field::Prezzo), QStringLiteral("0,00"));
    QCOMPARE(cards[1].field(Field::Nome), QStringLiteral("Nuovo"));
}

void TestImportPlan::remapping()
{
    QStringList header = kHeader;
    header[1] = QStringLiteral("Articolo X"); // matches nothing
    ImportPlan plan({header, productRow(QStringLiteral("A"), QStringLiteral("Latte"))});
    QCOMPARE(plan.mapping().at(1), std::nullopt);
    // The name is required, so the row is skipped until a column gives it.
    QCOMPARE(plan.outcome(0), ImportPlan::Outcome::Skipped);
    // The plan works its rows out again after a change of mapping; it need not be built anew.
    plan.setColumnField(1, Field::Nome);
    QCOMPARE(plan.outcome(0), ImportPlan::Outcome::New);
    QCOMPARE(plan.value(0, field(Field::Nome)), QStringLiteral("Latte"));
    // Giving a field to another column takes it from the first.
    plan.setColumnField(6, Field::Nome);
    QCOMPARE(plan.mapping().at(1), std::nullopt);
    // The name now comes from the IVA cell: a text field takes what the chosen column holds.
    QCOMPARE(plan.value(0, field(Field::Nome)), QStringLiteral("22"));
    plan.setColumnField(6, std::nullopt);
    // Freeing column 6 does not give the name back to column 1, so the row lacks it again.
    QCOMPARE(plan.outcome(0), ImportPlan::Outcome::Skipped);
}

void TestImportPlan::importUpdatesAndAdds()
{
    QList<TSchedaProdotto> cards;
    // X comes first, so A is card 1 while its row in the sheet is row 0. An import that mixed up
    // the two numbers would overwrite X.
    importOneUpdateOneNew({storedCard(QStringLiteral("X"), QStringLiteral("Altro")),
                           storedCard(QStringLiteral("A"), QStringLiteral("Latte"))},
                          {kHeader, productRow(QStringLiteral("A"), QStringLiteral("Latte fresco")),
                           productRow(QStringLiteral("N"), QStringLiteral("Nuovo"))},
                          cards);
    if (QTest::currentTestFailed())
        return;
    // The indexes used below rely on this: the update stays in its place and the new card goes to
    // the end.
    QCOMPARE(cards.size(), 3);
    QCOMPARE(recordBytes(cards[0]),
             recordBytes(storedCard(QStringLiteral("X"), QStringLiteral("Altro"))));
    // The update takes the sheet's columns and keeps the rest of the card.
    TSchedaProdotto updated = storedCard(QStringLiteral("A"), QStringLiteral("Latte fresco"));
    updated.setField(Field::Tipologia, QStringLiteral("Latticini"));
    updated.setField(Field::Costo, QStringLiteral("1,50"));
    updated.setField(Field::Prezzo, QStringLiteral("2,00"));
    updated.setField(Field::DataSca, QStringLiteral("31/12/2027"));
    QCOMPARE(recordBytes(cards[1]), recordBytes(updated));
    // The new card: the sheet's values, zeros, not paid, nothing else.
    TSchedaProdotto added;
    // The "22" under IVA is expected in no field, so that column must be left out of the card.
    added.setField(Field::Codice, QStringLiteral("N"));
    added.setField(Field::Costo, QStringLiteral("1,50"));
    added.setField(Field::Nome, QStringLiteral("Nuovo"));
    added.setField(Field::Giacenza, QStringLiteral("0"));
    added.setField(Field::Avviso, QStringLiteral("0"));
    added.setField(Field::Tipologia, QStringLiteral("Latticini"));
    added.setField(Field::DataSca, QStringLiteral("31/12/2027"));
    added.setField(Field::Prezzo, QStringLiteral("2,00"));
    added.setField(Field::Pagato, kPagatoNo);
    QCOMPARE(recordBytes(cards[2]), recordBytes(added));
}

void TestImportPlan::backupComesFirst()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(kArchiveFileName);
    ImportPlan plan({kHeader, productRow(QStringLiteral("A"), QStringLiteral("Latte"))});
    // Starts as false, so the test also fails if the backup function is not called at all.
    bool archiveUntouched = false;
    const ImportResult result = runImport(plan, path, [&] {
        // There is no archive at the start; a file here would mean that the import had touched it
        // before the backup was done.
        archiveUntouched = !QFile::exists(path);
        return true;
    });
    QVERIFY(archiveUntouched);
    QCOMPARE(result.written, 1);
}

void TestImportPlan::failedBackupWritesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(kArchiveFileName);
    ImportPlan plan({kHeader, productRow(QStringLiteral("A"), QStringLiteral("Latte"))});
    // A backup function that returns false stops the import, even though the plan has a good row
    // to write.
    const ImportResult result = runImport(plan, path, [] { return false; });
    QVERIFY(result.backupFailed);
    QCOMPARE(result.written, 0);
    // Not even an empty archive may be left behind.
    QVERIFY(!QFile::exists(path));
}

void TestImportPlan::failurePartWay()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(kArchiveFileName);
    Sheet sheet = {kHeader};
    for (int i = 0; i < 2500; ++i)
        sheet.append(productRow(QStringLiteral("P%1").arg(i), QStringLiteral("Prodotto")));
    ImportPlan plan(sheet);
    // Declared outside the block below, which ends early to take the hook away before the archive
    // is read.
    ImportResult result;
    {
        FailingAppend failing(2); // the second batch stops half-way
        result = runImport(plan, path, [] { return true; });
    }
    QVERIFY(result.failed);
    // The total is of the rows the plan meant to write, whether or not they reached the archive.
    QCOMPARE(result.total, 2500);
    // The first batch of 1000 and the whole cards of the half of the second that reached the
    // disk count as imported; the rest of the archive is stray bytes of no card.
    const QList<TSchedaProdotto> cards = archiveCards(path);
    // 1000 cards of the first batch and 500 of the second make 1500. The codes count from P0, so
    // the last one is P1499. The result and the archive must agree, or the user would be told a
    // wrong number.
    QCOMPARE(result.written, 1500);
    QCOMPARE(cards.size(), 1500);
    QCOMPARE(cards.last().field(Field::Codice), QStringLiteral("P1499"));
}

// A long import leaves room for another instance of the program (here another thread, which holds
// its own lock on its own open file as another process does): each of its saves gets in within
// its bounded wait, while the import goes on to the end.
void TestImportPlan::anotherCopySavesDuringALongImport()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(kArchiveFileName);
    constexpr int kCards = 3000;
    {
        std::vector<TSchedaProdotto> cards;
        for (int i = 0; i < kCards; ++i)
            cards.push_back(storedCard(u"C%1"_s.arg(i), u"Vecchio"_s));
        Archive archive = Archive::OpenArchive(path);
        archive.AppendCards(cards.data(), kCards);
        archive.CloseArchive();
    }
    Sheet sheet{kHeader};
    for (int i = 0; i < kCards; ++i)
        sheet.append(productRow(u"C%1"_s.arg(i), u"Nuovo %1"_s.arg(i)));
    ImportPlan plan(sheet);
    plan.setExistingCodes(archiveCodes(path));
    QCOMPARE(plan.counts().updated, kCards);

    std::atomic<bool> done = false;
    ImportResult result;
    std::thread importer([&] {
        result = runImport(plan, path, [] { return true; });
        done = true;
    });
    int saves = 0;
    QStringList failures;
    while (!done && saves < 30) {
        try {
            Archive other = Archive::OpenArchive(path);
            other.AppendCard(cardNamed(u"ALTRA%1"_s.arg(saves)));
            other.CloseArchive();
        } catch (const ArchiveError& error) {
            failures << QString::fromStdString(error.what());
        }
        ++saves;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    importer.join();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    QVERIFY(!result.failed);
    QCOMPARE(result.written, kCards);
    QVERIFY(saves > 0);
    QCOMPARE(archiveCodes(path).first.size(), kCards + saves);
}

void TestImportPlan::progressIsToldAndCanStop_data()
{
    QTest::addColumn<int>("stopAt"); // the call of the progress step that asks to stop; 0: none
    QTest::addColumn<QList<int>>("told"); // the counts the progress step is told
    QTest::addColumn<int>("written");
    // Two updates (one call each), then 2,500 new cards in batches of 1,000.
    QTest::newRow("to the end") << 0 << QList<int>{1, 2, 1002, 2002, 2502} << 2502;
    QTest::newRow("stopped after the first update") << 1 << QList<int>{1} << 1;
    QTest::newRow("stopped after the first batch") << 3 << QList<int>{1, 2, 1002} << 1002;
}

// The progress step hears of every write and can stop the import after any of them.
void TestImportPlan::progressIsToldAndCanStop()
{
    QFETCH(int, stopAt);
    QFETCH(QList<int>, told);
    QFETCH(int, written);
    QTemporaryDir dir;
    const QString path = dir.filePath(kArchiveFileName);
    appendCards({storedCard(u"A"_s, u"Latte"_s), storedCard(u"B"_s, u"Burro"_s)}, path);
    Sheet sheet{kHeader, productRow(u"A"_s, u"Latte fresco"_s), productRow(u"B"_s, u"Burro"_s)};
    for (int i = 0; i < 2500; ++i)
        sheet.append(productRow(u"N%1"_s.arg(i), u"Nuovo"_s));
    ImportPlan plan(sheet);
    plan.setExistingCodes(archiveCodes(path));
    QList<int> heard;
    const ImportResult result = runImport(
        plan, path, [] { return true; },
        [&](int done, int total) {
            heard.append(done);
            return total == 2502 && heard.size() != stopAt;
        });
    QCOMPARE(heard, told);
    QCOMPARE(result.cancelled, stopAt != 0);
    QVERIFY(!result.failed);
    QCOMPARE(result.written, written);
    QCOMPARE(archiveCodes(path).first.size(), 2 + written - std::min(written, 2));
}

void TestImportPlan::headerRowIsFound_data()
{
    QTest::addColumn<Sheet>("sheet");
    QTest::addColumn<int>("headerRow");    // 0-based
    QTest::addColumn<QList<int>>("lines"); // the data rows' numbers as the spreadsheet shows them

    const QStringList data = productRow(u"A"_s, u"Latte"_s);
    QTest::newRow("headers on the first row")
        << Sheet{kHeader, data, data} << 0 << QList<int>{2, 3};
    QTest::newRow("a title and a blank row above")
        << Sheet{{u"Listino prodotti 2027"_s}, {}, kHeader, data, {}, data} << 2
        << QList<int>{4, 6};
    QTest::newRow("two title rows, one naming a field")
        << Sheet{{u"Magazzino"_s, u"Prezzo"_s}, {u"aggiornato al 2 gennaio"_s}, kHeader, data} << 2
        << QList<int>{4};
    // No row names a field: the first row that has text is taken, as a header-less sheet
    // would be read without this search.
    QTest::newRow("no headers") << Sheet{{}, {u"A"_s, u"Latte"_s}, {u"B"_s, u"Burro"_s}} << 1
                                << QList<int>{3};
    QTest::newRow("an empty sheet") << Sheet{} << 0 << QList<int>{};
}

void TestImportPlan::headerRowIsFound()
{
    QFETCH(Sheet, sheet);
    QFETCH(int, headerRow);
    QFETCH(QList<int>, lines);
    QCOMPARE(findHeaderRow(sheet), headerRow);
    const ImportPlan plan(sheet);
    QCOMPARE(plan.headerRow(), headerRow);
    QList<int> shown;
    for (int r = 0; r < plan.rowCount(); ++r)
        shown << plan.sheetLine(r);
    QCOMPARE(shown, lines);
}

void TestImportPlan::headerRowCanBeChosen()
{
    // The search takes row 2 (it names more fields); the user picks row 1, the real one here.
    const QStringList data = productRow(u"A"_s, u"Latte"_s);
    ImportPlan plan({{u"Codice"_s, u"Descrizione"_s}, kHeader, data});
    QCOMPARE(plan.headerRow(), 1);
    QCOMPARE(plan.rowCount(), 1);
    QCOMPARE(plan.counts().added, 1);
    plan.setHeaderRow(0);
    QCOMPARE(plan.header(), (QStringList{u"Codice"_s, u"Descrizione"_s}));
    QCOMPARE(plan.rowCount(), 2);
    QCOMPARE(plan.sheetLine(0), 2);
    QCOMPARE(plan.mapping().value(0), std::optional<Field>(Field::Codice));
    // The header row's own cells are no data: row 2 is now read as a product "Codice".
    QCOMPARE(plan.code(0), u"Codice"_s);
}

// An update that changes a card's stock writes its Importazione line, in the same step; one that
// changes only a price writes none.
void TestImportPlan::stockChangesWriteTheirMovements()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(kArchiveFileName);
    {
        std::vector<TSchedaProdotto> cards;
        for (const char* code : {"P1", "P2", "P3"}) {
            cards.push_back(storedCard(QString::fromLatin1(code), u"Prodotto"_s));
            cards.back().setField(Field::Giacenza, u"5"_s);
        }
        Archive archive = Archive::OpenArchive(path);
        archive.AppendCards(cards.data(), int(cards.size()));
        archive.CloseArchive();
    }
    const Sheet sheet{{u"Codice"_s, u"Giacenza"_s, u"Prezzo"_s},
                      {u"P1"_s, u"8"_s, u"10"_s},
                      {u"P2"_s, u"5"_s, u"12"_s},
                      {u"P3"_s, u"2"_s, u"10"_s}};
    ImportPlan plan(sheet, archiveCodes(path));
    QCOMPARE(plan.counts().updated, 3);
    const ImportResult result = runImport(plan, path, [] { return true; });
    QCOMPARE(result.written, 3);
    QStringList lines;
    for (const Movement& m : readMovements(dir.filePath(kMovementsFileName)).movements)
        lines << u"%1 %2 %3 %4"_s.arg(reasonText(m.reason))
                     .arg(m.record)
                     .arg(m.quantity)
                     .arg(m.stockAfter);
    QCOMPARE(lines, QStringList({u"Importazione 1 3 8"_s, u"Importazione 3 -3 2"_s}));
}

void TestImportPlan::onlyChangedCardsAreUpdated()
{
    // An archive of five cards re-imported from a sheet that changes two prices: two updates
    // with the old value of each, three unchanged rows, and only the two cards rewritten.
    QTemporaryDir dir;
    const QString path = dir.filePath(kArchiveFileName);
    {
        std::vector<TSchedaProdotto> cards;
        for (const char* code : {"P1", "P2", "P3", "P4", "P5"})
            cards.push_back(storedCard(QString::fromLatin1(code), u"Prodotto"_s));
        Archive archive = Archive::OpenArchive(path);
        archive.AppendCards(cards.data(), int(cards.size()));
        archive.CloseArchive();
    }
    Sheet sheet{{u"Codice"_s, u"Descrizione"_s, u"Prezzo"_s}};
    for (const char* code : {"P1", "P2", "P3", "P4", "P5"})
        sheet.append({QString::fromLatin1(code), u"Prodotto"_s, u"10"_s});
    sheet[2][2] = u"11,5"_s;
    sheet[5][2] = u"9"_s;
    ImportPlan plan(sheet, archiveCodes(path));
    QCOMPARE(plan.counts().updated, 2);
    QCOMPARE(plan.counts().unchanged, 3);
    QCOMPARE(plan.updates(), (Updates{{1, 1}, {4, 4}}));
    QCOMPARE(plan.outcome(0), ImportPlan::Outcome::Unchanged);
    constexpr int kPrice = 16; // Field::Prezzo in kImportFields
    static_assert(kImportFields[kPrice] == Field::Prezzo);
    QVERIFY(plan.changes(1, kPrice));
    QCOMPARE(plan.oldValue(1, kPrice), u"10,00"_s);
    QCOMPARE(plan.value(1, kPrice), u"11,50"_s);
    QVERIFY(!plan.changes(1, 2)); // the name is the same
    QVERIFY(!plan.changes(0, kPrice));

    const QList<TSchedaProdotto> before = archiveCards(path);
    const ImportResult result = runImport(plan, path, [] { return true; });
    QCOMPARE(result.written, 2);
    const QList<TSchedaProdotto> after = archiveCards(path);
    QCOMPARE(after.size(), 5);
    for (int i : {0, 2, 3})
        QVERIFY(after.at(i).bytes == before.at(i).bytes);
    QCOMPARE(after.at(1).field(Field::Prezzo), u"11,50"_s);
    QCOMPARE(after.at(4).field(Field::Prezzo), u"9,00"_s);
    QCOMPARE(after.at(4).field(Field::Note), u"nota da tenere"_s);
}

void TestImportPlan::noCodeColumnIsNoKey()
{
    // Without a code column no row has a key: each would be a new card, which lacks its code.
    ImportPlan plan({{u"Descrizione"_s, u"Categoria"_s},
                     {u"Latte"_s, u"Latticini"_s},
                     {u"Burro"_s, u"Latticini"_s}});
    QCOMPARE(plan.counts().ambiguous, 0);
    QCOMPARE(plan.counts().skipped, 2);
    QVERIFY(plan.reason(0).contains(u"Codice articolo"_s));
}

void TestImportPlan::columnsLeftOutAreHinted()
{
    ImportPlan plan({{u"Codice"_s, u"Prezzo scontato"_s, u"Aliquota IVA"_s, u"Descrizione"_s}});
    QCOMPARE(plan.hints().size(), 1);
    QCOMPARE(plan.hints().first().column, 1);
    QCOMPARE(plan.hints().first().field, Field::Prezzo);
    // Once a column fills the field, there is nothing to point out.
    plan.setColumnField(2, Field::Prezzo);
    QVERIFY(plan.hints().isEmpty());
}

void TestImportPlan::roundTripThroughExport_data()
{
    QTest::addColumn<int>("form"); // 0: the .xls export, else a typed SheetFormat + 1
    QTest::newRow("Magazzino.xls") << 0;
    QTest::newRow("xlsx") << int(SheetFormat::Xlsx) + 1;
    QTest::newRow("ods") << int(SheetFormat::Ods) + 1;
}

// Cards exported and imported again, by the program's own export or its typed workbook, are
// the same records.
void TestImportPlan::roundTripThroughExport()
{
    QFETCH(int, form);
    // Cards as the card window saves them (Avviso is not exported: zero, as an import makes it).
    QList<TSchedaProdotto> cards;
    for (int n = 1; n <= 3; ++n) {
        TSchedaProdotto card;
        const QString s = QString::number(n);
        card.setField(Field::Codice, QStringLiteral("C-") + s);
        card.setField(Field::Costo, s + QStringLiteral("234,50"));
        card.setField(Field::Nome, QStringLiteral("Caff\u00E8 & <t\u00E8> ") + s);
        card.setField(Field::Giacenza, n == 2 ? QStringLiteral("-3") : s);
        card.setField(Field::Avviso, QStringLiteral("0"));
        card.setField(Field::UM, QStringLiteral("Bottiglia"));
        card.setField(Field::Tipologia, QStringLiteral("Bevande"));
        card.setField(Field::Caratteristiche,
                      n == 3 ? QString() : QStringLiteral("\"Bio\"; 1,5 l"));
        card.setField(Field::Collocazione, QStringLiteral("Scaffale ") + s);
        card.setField(Field::Ditta, QStringLiteral("Rossi S.p.A."));
        card.setField(Field::Agente, QStringLiteral("Bianchi"));
        card.setField(Field::Recapito, QStringLiteral("0123 456789"));
        card.setField(Field::Documento, QStringLiteral("Fattura 12/2026"));
        card.setField(Field::Pagamento, QStringLiteral("Bonifico 30 gg"));
        card.setField(Field::DataSca, QStringLiteral("0") + s + QStringLiteral("/02/2027"));
        card.setField(Field::Note, QStringLiteral("Nota \u20AC ") + s);
        card.setField(Field::Prezzo, QStringLiteral("2,00"));
        card.setField(Field::Pagato, n == 2 ? kPagatoNo : kPagatoSi);
        cards.append(card);
    }
    QTemporaryDir files;
    SheetResult sheet;
    if (form == 0) {
        QList<SpreadsheetRow> rows;
        for (const TSchedaProdotto& card : cards)
            rows.append(spreadsheetRowOf(card));
        sheet = readSheetBytes(spreadsheetBytes(rows));
    } else {
        const auto format = SheetFormat(form - 1);
        const QString file = files.filePath(u"schede"_s + sheetSuffix(format));
        const TypedSheetResult written =
            writeTypedSheet(file, format, int(cards.size()),
                            [&cards](int r) { return typedRowOf(cards.at(r).bytes.data()); });
        QVERIFY2(written.ok, qPrintable(written.detail));
        sheet = readSheetFile(file);
    }
    QCOMPARE(sheet.error, QString());

    ImportPlan plan(sheet.rows);
    for (int c = 0; c < plan.mapping().size(); ++c)
        QVERIFY2(plan.mapping().at(c).has_value(), qPrintable(plan.header().at(c)));
    QCOMPARE(plan.counts().added, 3);

    QTemporaryDir dir;
    const QString path = dir.filePath(kArchiveFileName);
    const ImportResult result = runImport(plan, path, [] { return true; });
    QCOMPARE(result.written, 3);
    const QList<TSchedaProdotto> imported = archiveCards(path);
    QCOMPARE(imported.size(), cards.size());
    for (int i = 0; i < cards.size(); ++i)
        QCOMPARE(recordBytes(imported[i]), recordBytes(cards[i]));
}

void TestImportPlan::codesOfTheArchive_data()
{
    QTest::addColumn<QStringList>("stored"); // the codes of the cards, in archive order
    QTest::addColumn<QByteArray>("strayBytes");
    QTest::addColumn<CodeIndex>("codes");

    QTest::newRow("empty archive") << QStringList() << QByteArray() << CodeIndex();
    QTest::newRow("first card keeps a code given twice")
        << QStringList{u"A"_s, u"B"_s, u"A"_s} << QByteArray()
        << CodeIndex{{u"A"_s, 0}, {u"B"_s, 1}};
    // The blank code gets no entry, but its card still counts: C2 is card 2, not 1.
    QTest::newRow("trimmed, blank codes left out")
        << QStringList{u" C1 "_s, u"  "_s, u"C2"_s} << QByteArray()
        << CodeIndex{{u"C1"_s, 0}, {u"C2"_s, 2}};
    QTest::newRow("stray bytes at the end are no card")
        << QStringList{u"A"_s} << QByteArray(100, 'x') << CodeIndex{{u"A"_s, 0}};
    // Past the first block of the scan: the numbers go on across blocks.
    QStringList many;
    CodeIndex manyCodes;
    // Cards 550 to 599 carry K0 to K49 again. Those codes keep their first cards, 0 to 49, so the
    // index has 550 entries for 600 cards.
    for (int i = 0; i < 600; ++i) {
        many << QStringLiteral("K%1").arg(i % 550);
        if (i < 550)
            manyCodes.insert(QStringLiteral("K%1").arg(i), i);
    }
    QTest::newRow("600 cards, 50 codes again") << many << QByteArray() << manyCodes;
}

void TestImportPlan::codesOfTheArchive()
{
    QFETCH(QStringList, stored);
    QFETCH(QByteArray, strayBytes);
    QFETCH(CodeIndex, codes);
    QTemporaryDir dir;
    const QString path = dir.filePath(kArchiveFileName);
    {
        std::vector<TSchedaProdotto> cards;
        for (const QString& code : stored)
            cards.push_back(storedCard(code, u"Prodotto"_s));
        Archive archive = Archive::OpenArchive(path);
        if (!cards.empty())
            archive.AppendCards(cards.data(), int(cards.size()));
        archive.CloseArchive();
    }
    if (!strayBytes.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        QCOMPARE(file.write(strayBytes), strayBytes.size());
    }
    QCOMPARE(archiveCodes(path).first, codes);
}

void TestImportPlan::codesOfAnUnreadableArchive()
{
    QTemporaryDir dir;
    // No archive yet: no codes.
    QCOMPARE(archiveCodes(dir.filePath(kArchiveFileName)).first, CodeIndex());
    // A folder in the archive's place cannot be read, also by root.
    QVERIFY(QDir(dir.path()).mkdir(kArchiveFileName));
    QVERIFY_THROWS_EXCEPTION(ArchiveError, archiveCodes(dir.filePath(kArchiveFileName)));
}

// A retail code with a wrong check digit is imported all the same, with a warning that names
// the digit it should end with; right ones and a shop's own codes have none.
void TestImportPlan::wrongCheckDigitIsAWarning()
{
    ImportPlan plan({kHeader, productRow(QStringLiteral("8001234567897"), QStringLiteral("Latte")),
                     productRow(QStringLiteral("8001234567890"), QStringLiteral("Burro")),
                     productRow(QStringLiteral("PANNA-1"), QStringLiteral("Panna"))});
    QCOMPARE(plan.codeWarning(0), QString());
    QVERIFY2(plan.codeWarning(1).contains(QStringLiteral("dovrebbe finire con 7")),
             qPrintable(plan.codeWarning(1)));
    QCOMPARE(plan.codeWarning(2), QString());
    QCOMPARE(plan.outcome(1), ImportPlan::Outcome::New);
    QCOMPARE(plan.counts().added, 3);
}

QTEST_GUILESS_MAIN(TestImportPlan)
#include "test_import_plan.moc"
