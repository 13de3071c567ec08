#include "archive/archive_error.h"
#include "program_folder_fixture.h"
#include "stock/movement_log.h"

#include <QtTest>

namespace {

// A sale as the journal's cases write it.
Movement sale()
{
    Movement m;
    m.at = QDateTime(QDate(2026, 3, 5), QTime(9, 7, 2));
    m.workstation = QStringLiteral("cassa/anna");
    m.record = 12;
    m.code = QStringLiteral("LATTE1");
    m.name = QStringLiteral("Latte intero");
    m.reason = MovementReason::Vendita;
    m.quantity = -3;
    m.stockAfter = 9;
    m.cost = QStringLiteral("1,20");
    m.price = QStringLiteral("1,80");
    m.expiry = QStringLiteral("20/03/2026");
    return m;
}

// The sale's line, written by hand.
const QByteArray kSaleLine =
    "05/03/2026 09:07:02;cassa/anna;12;LATTE1;Latte intero;Vendita;-3;9;1,20;1,80;20/03/2026;\r\n";

const QByteArray kHeaderLine = "Data e ora;Postazione;Scheda;Codice;Nome;Causale;Quantit\xC3\xA0;"
                               "Giacenza dopo;Costo unitario;Prezzo;Scadenza;Note\r\n";

const QByteArray kBom = "\xEF\xBB\xBF";

void compareMovements(const Movement& a, const Movement& b)
{
    QCOMPARE(a.at, b.at);
    QCOMPARE(a.workstation, b.workstation);
    QCOMPARE(a.record, b.record);
    QCOMPARE(a.code, b.code);
    QCOMPARE(a.name, b.name);
    QCOMPARE(a.reason, b.reason);
    QCOMPARE(a.quantity, b.quantity);
    QCOMPARE(a.stockAfter, b.stockAfter);
    QCOMPARE(a.cost, b.cost);
    QCOMPARE(a.price, b.price);
    QCOMPARE(a.expiry, b.expiry);
    QCOMPARE(a.note, b.note);
}

[[nodiscard]] bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

class TestMovements : public QObject
{
    Q_OBJECT

private slots:
    void reasons_data();
    void reasons();
    void unknownReasons();
    void lineAsWritten_data();
    void lineAsWritten();
    void fileStart();
    void times_data();
    void times();
    void quantities_data();
    void quantities();
    void roundTrip();
    void otherLineEnds();
    void damagedTail_data();
    void damagedTail();
    void badLine_data();
    void badLine();
    void lineNumbersCountBreaksInFields();
    void missingFile();
    void unreadableFile();
    void pathInTheDataFolder();
    void workstation();
};

void TestMovements::reasons_data()
{
    QTest::addColumn<MovementReason>("reason");
    QTest::addColumn<QString>("text");
    QTest::newRow("carico") << MovementReason::Carico << "Carico";
    QTest::newRow("vendita") << MovementReason::Vendita << "Vendita";
    QTest::newRow("scaduto") << MovementReason::ScartoScaduto << "Scarto scaduto";
    QTest::newRow("danneggiato") << MovementReason::ScartoDanneggiato << "Scarto danneggiato";
    QTest::newRow("altro") << MovementReason::ScartoAltro << "Scarto altro";
    QTest::newRow("rettifica") << MovementReason::Rettifica << "Rettifica";
    QTest::newRow("importazione") << MovementReason::Importazione << "Importazione";
    QTest::newRow("annullamento") << MovementReason::Annullamento << "Annullamento";
}

void TestMovements::reasons()
{
    QFETCH(MovementReason, reason);
    QFETCH(QString, text);
    QCOMPARE(reasonText(reason), text);
    QCOMPARE(reasonFromText(text), std::optional<MovementReason>(reason));
}

void TestMovements::unknownReasons()
{
    // The journal's words exactly: the report tool folds case itself.
    for (const char* text : {"", "vendita", "Vendita ", "Scarto", "Reso"})
        QVERIFY2(!reasonFromText(QString::fromUtf8(text)), text);
}

void TestMovements::lineAsWritten_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("note");
    QTest::addColumn<qint64>("quantity");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("a sale") << ""
                            << "" << qint64(-3) << kSaleLine;
    QTest::newRow("a receipt has its plus")
        << ""
        << "" << qint64(5)
        << QByteArray("05/03/2026 09:07:02;cassa/anna;12;LATTE1;Latte intero;Vendita;+5;9;1,20;"
                      "1,80;20/03/2026;\r\n");
    QTest::newRow("separator, quote and line break quoted")
        << ""
        << "rotto; \"sul\" fondo\nbuttato" << qint64(-3)
        << QByteArray("05/03/2026 09:07:02;cassa/anna;12;LATTE1;Latte intero;Vendita;-3;9;1,20;"
                      "1,80;20/03/2026;\"rotto; \"\"sul\"\" fondo\nbuttato\"\r\n");
    QTest::newRow("a carriage return quoted")
        << ""
        << "a\rb" << qint64(-3)
        << QByteArray("05/03/2026 09:07:02;cassa/anna;12;LATTE1;Latte intero;Vendita;-3;9;1,20;"
                      "1,80;20/03/2026;\"a\rb\"\r\n");
    QTest::newRow("a name with a separator, accented")
        << QStringLiteral("Caff\u00E8; macinato") << "" << qint64(-3)
        << QByteArray("05/03/2026 09:07:02;cassa/anna;12;LATTE1;\"Caff\xC3\xA8; macinato\";"
                      "Vendita;-3;9;1,20;1,80;20/03/2026;\r\n");
}

void TestMovements::lineAsWritten()
{
    QFETCH(QString, field);
    QFETCH(QString, note);
    QFETCH(qint64, quantity);
    QFETCH(QByteArray, line);

    Movement m = sale();
    if (!field.isEmpty())
        m.name = field;
    m.note = note;
    m.quantity = quantity;
    QCOMPARE(encodeMovement(m), line);
}

void TestMovements::fileStart()
{
    QCOMPARE(movementsFileStart(), kBom + kHeaderLine);
    QCOMPARE(movementsHeader().toUtf8() + "\r\n", kHeaderLine);
}

void TestMovements::times_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("at");
    const QDateTime none;
    QTest::newRow("morning") << "05/03/2026 09:07:02"
                             << QDateTime(QDate(2026, 3, 5), QTime(9, 7, 2));
    QTest::newRow("last second") << "31/12/2026 23:59:59"
                                 << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59));
    QTest::newRow("short day") << "5/03/2026 09:07:02" << none;
    QTest::newRow("no such day") << "31/02/2026 10:00:00" << none;
    QTest::newRow("hour 24") << "05/03/2026 24:00:00" << none;
    QTest::newRow("minute 60") << "05/03/2026 10:60:00" << none;
    QTest::newRow("T between") << "05/03/2026T09:07:02" << none;
    QTest::newRow("no seconds") << "05/03/2026 09:07" << none;
    QTest::newRow("blank after") << "05/03/2026 09:07:02 " << none;
    QTest::newRow("other digits") << QStringLiteral("05/03/2026 0\u0669:07:02") << none;
}

void TestMovements::times()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, at);
    const std::optional<QDateTime> read = readMovementTime(text);
    QCOMPARE(read.has_value(), at.isValid());
    if (read) {
        QCOMPARE(*read, at);
        QCOMPARE(movementTimeText(at), text);
    }
}

void TestMovements::quantities_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("value");
    QTest::newRow("plus") << "+5" << true << qint64(5);
    QTest::newRow("minus") << "-3" << true << qint64(-3);
    QTest::newRow("zero") << "0" << true << qint64(0);
    QTest::newRow("no sign") << "12" << true << qint64(12);
    QTest::newRow("18 digits") << "-999999999999999999" << true << qint64(-999999999999999999);
    QTest::newRow("19 digits") << "1000000000000000000" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("sign alone") << "+" << false << qint64(0);
    QTest::newRow("decimal") << "5,0" << false << qint64(0);
    QTest::newRow("blank before") << " 5" << false << qint64(0);
    QTest::newRow("exponent") << "1e3" << false << qint64(0);
    QTest::newRow("two signs") << "+-5" << false << qint64(0);
    QTest::newRow("other digits") << QStringLiteral("\u0663") << false << qint64(0);
}

void TestMovements::quantities()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, value);
    const std::optional<qint64> read = readQuantity(text);
    QCOMPARE(read.has_value(), valid);
    if (read)
        QCOMPARE(*read, value);
}

void TestMovements::roundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Movimenti.csv"));
    QList<Movement> written;
    written << sale();
    Movement receipt = sale();
    receipt.reason = MovementReason::Carico;
    receipt.quantity = 24;
    receipt.stockAfter = 33;
    receipt.note = QStringLiteral("DDT 12/A; consegna \"urgente\"\r\nseconda riga\n");
    receipt.name = QStringLiteral("\"Latte\" fresco");
    written << receipt;
    Movement discard = sale();
    discard.reason = MovementReason::ScartoAltro;
    discard.quantity = 0;
    discard.stockAfter = -2;
    discard.expiry.clear();
    discard.cost.clear();
    discard.note = QStringLiteral(";");
    written << discard;
    QByteArray bytes = movementsFileStart();
    for (const Movement& m : written)
        bytes += encodeMovement(m);
    QVERIFY(writeFile(path, bytes));

    const MovementLog log = readMovements(path);
    QCOMPARE(log.warnings, QStringList());
    QCOMPARE(log.movements.size(), written.size());
    for (qsizetype i = 0; i < written.size(); ++i)
        compareMovements(log.movements.at(i), written.at(i));
}

void TestMovements::otherLineEnds()
{
    // Without the byte order mark and with LF alone, as another program may save the file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Movimenti.csv"));
    QByteArray bytes = kHeaderLine + kSaleLine + "\r\n" + kSaleLine;
    bytes.replace("\r\n", "\n");
    QVERIFY(writeFile(path, bytes));
    const MovementLog log = readMovements(path);
    QCOMPARE(log.warnings, QStringList()); // the empty line between is no movement
    QCOMPARE(log.movements.size(), 2);
    compareMovements(log.movements.at(1), sale());
}

void TestMovements::damagedTail_data()
{
    QTest::addColumn<QByteArray>("tail");
    QTest::newRow("cut in a field") << QByteArray("05/03/2026 10:00:00;cassa/anna;12;LAT");
    QTest::newRow("cut before its line end") << kSaleLine.chopped(2);
    QTest::newRow("cut between CR and LF") << kSaleLine.chopped(1);
    QTest::newRow("cut inside quotes") << QByteArray("05/03/2026 10:00:00;\"cassa");
    QTest::newRow("cut after its first quote") << QByteArray("\"");
}

void TestMovements::damagedTail()
{
    QFETCH(QByteArray, tail);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Movimenti.csv"));
    QVERIFY(writeFile(path, movementsFileStart() + kSaleLine + kSaleLine + tail));

    const MovementLog log = readMovements(path);
    QCOMPARE(log.movements.size(), 2);
    compareMovements(log.movements.at(1), sale());
    QCOMPARE(log.warnings.size(), 1);
    QVERIFY2(log.warnings.first().startsWith(
                 QStringLiteral("Riga 4 di Movimenti.csv ignorata: \u00E8 incompleta")),
             qPrintable(log.warnings.first()));
}

void TestMovements::badLine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("warning");

    const QString start = QStringLiteral("Riga 3 di Movimenti.csv ignorata: ");
    QTest::newRow("a field missing")
        << QByteArray("05/03/2026 09:07:02;cassa/anna;12;LATTE1;Latte;Vendita;-3;9;1,20;1,80;\r\n")
        << start + QStringLiteral("ha 11 campi invece di 12.");
    QTest::newRow("a separator too many")
        << QByteArray("05/03/2026 09:07:02;cassa/anna;12;LATTE1;Latte;Vendita;-3;9;1,20;1,80;;;"
                      "\r\n")
        << start + QStringLiteral("ha 13 campi invece di 12.");
    QTest::newRow("an empty-looking line")
        << QByteArray(" \r\n") << start + QStringLiteral("ha un solo campo invece di 12.");
    QTest::newRow("unreadable date")
        << QByteArray("05-03-2026 09:07:02;cassa/anna;12;LATTE1;Latte;Vendita;-3;9;1,20;1,80;;\r\n")
        << start + QStringLiteral("data e ora non leggibili (05-03-2026 09:07:02).");
    QTest::newRow("unknown reason")
        << QByteArray("05/03/2026 09:07:02;cassa/anna;12;LATTE1;Latte;Reso;-3;9;1,20;1,80;;\r\n")
        << start + QStringLiteral("causale sconosciuta (Reso).");
    QTest::newRow("quantity not whole")
        << QByteArray("05/03/2026 09:07:02;cassa/anna;12;LATTE1;Latte;Vendita;-3,5;9;1,20;1,80;;"
                      "\r\n")
        << start + QStringLiteral("quantit\u00E0 non valida (-3,5).");
    QTest::newRow("stock after not whole")
        << QByteArray("05/03/2026 09:07:02;cassa/anna;12;LATTE1;Latte;Vendita;-3;nove;1,20;1,80;;"
                      "\r\n")
        << start + QStringLiteral("giacenza dopo non valida (nove).");
    QTest::newRow("record number zero")
        << QByteArray("05/03/2026 09:07:02;cassa/anna;0;LATTE1;Latte;Vendita;-3;9;1,20;1,80;;\r\n")
        << start + QStringLiteral("numero di scheda non valido (0).");
}

void TestMovements::badLine()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, warning);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Movimenti.csv"));
    QVERIFY(writeFile(path, movementsFileStart() + kSaleLine + line + kSaleLine));

    const MovementLog log = readMovements(path);
    QCOMPARE(log.warnings, QStringList{warning});
    QCOMPARE(log.movements.size(), 2);
    compareMovements(log.movements.at(0), sale());
    compareMovements(log.movements.at(1), sale());
}

void TestMovements::lineNumbersCountBreaksInFields()
{
    // The warning names the line of the file where the bad line starts, as an editor shows it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Movimenti.csv"));
    Movement twoLines = sale();
    twoLines.note = QStringLiteral("prima\nseconda\r\nterza");
    QVERIFY(
        writeFile(path, movementsFileStart() + encodeMovement(twoLines) + "rotta\r\n" + kSaleLine));
    const MovementLog log = readMovements(path);
    QCOMPARE(log.warnings,
             QStringList{QStringLiteral(
                 "Riga 5 di Movimenti.csv ignorata: ha un solo campo invece di 12.")});
    QCOMPARE(log.movements.size(), 2);
    QCOMPARE(log.movements.first().note, twoLines.note);
}

void TestMovements::missingFile()
{
    QTemporaryDir dir;
    const MovementLog log = readMovements(dir.filePath(QStringLiteral("Movimenti.csv")));
    QVERIFY(log.movements.isEmpty());
    QVERIFY(log.warnings.isEmpty());
}

void TestMovements::unreadableFile()
{
    // A folder where the file should be fails for root too.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Movimenti.csv"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Movimenti.csv")));
    try {
        readMovements(path);
        QFAIL("no ArchiveError");
    } catch (const ArchiveError& e) {
        QCOMPARE(e.problem(), FileProblem::IsFolder);
    }
}

void TestMovements::pathInTheDataFolder()
{
    TempProgramFolder folder;
    QCOMPARE(movementsPath(), folder.file(QStringLiteral("Movimenti.csv")));
}

void TestMovements::workstation()
{
    const QByteArray user = qgetenv("USER");
    const QByteArray userName = qgetenv("USERNAME");
    const QString host = QSysInfo::machineHostName();
    qputenv("USER", "anna");
    qputenv("USERNAME", "altro");
    QCOMPARE(workstationName(), host + QStringLiteral("/anna"));
    qunsetenv("USER");
    QCOMPARE(workstationName(), host + QStringLiteral("/altro"));
    for (const auto& [name, value] : {std::pair{"USER", user}, std::pair{"USERNAME", userName}}) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
}

QTEST_GUILESS_MAIN(TestMovements)
#include "test_movements.moc"
