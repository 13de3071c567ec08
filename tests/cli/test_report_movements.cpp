#include "folder_snapshot.h"
#include "report_in_process.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// ostrivel-report movimenti on a small journal written here by hand: each filter, each format.

namespace {

// The journal: a header, five movements and, on line 5, a line that is none.
const QByteArray kJournal =
    "\xEF\xBB\xBF"
    "Data e ora;Postazione;Scheda;Codice;Nome;Causale;Quantit\xC3\xA0;Giacenza dopo;"
    "Costo unitario;Prezzo;Scadenza;Note\r\n"
    "28/02/2026 18:00:00;cassa/anna;3;LATTE1;Latte intero;Carico;+24;24;1,20;1,80;20/03/2026;"
    "DDT 7\r\n"
    "01/03/2026 08:30:00;cassa/anna;3;LATTE1;Latte intero;Vendita;-3;21;1,20;1,80;20/03/2026;\r\n"
    "05/03/2026 12:00:00;retro/marco;7;PANE;Pane;Scarto danneggiato;-2;4;0,90;1,50;06/03/2026;"
    "\"caduto; \"\"a terra\"\"\"\r\n"
    "questa riga non \xC3\xA8 un movimento\r\n"
    "31/03/2026 23:59:59;cassa/anna;9;LATTE10;Latte scremato;Vendita;-1;5;1,10;1,70;25/04/2026;"
    "\r\n"
    "01/04/2026 00:00:00;cassa/anna;3;LATTE1;Latte intero;Annullamento;+3;24;1,20;1,80;"
    "20/03/2026;\"annulla la vendita\ndel 01/03\"\r\n";

const QByteArray kSkipped =
    "ostrivel-report: Riga 5 di Movimenti.csv ignorata: ha un solo campo invece di 12.\n";

// The lines of the movements in text, by their line in the journal.
const QString kCarico = u"28/02/2026 18:00:00 \u00B7 Carico \u00B7 +24 \u00B7 giacenza 24 \u00B7 "
                        u"LATTE1 \u00B7 Latte intero \u00B7 scheda n. 3 \u00B7 cassa/anna \u00B7 "
                        u"DDT 7\n"_s;
const QString kVendita = u"01/03/2026 08:30:00 \u00B7 Vendita \u00B7 -3 \u00B7 giacenza 21 \u00B7 "
                         u"LATTE1 \u00B7 Latte intero \u00B7 scheda n. 3 \u00B7 cassa/anna\n"_s;
const QString kScarto = u"05/03/2026 12:00:00 \u00B7 Scarto danneggiato \u00B7 -2 \u00B7 "
                        u"giacenza 4 \u00B7 PANE \u00B7 Pane \u00B7 scheda n. 7 \u00B7 "
                        u"retro/marco \u00B7 caduto; \"a terra\"\n"_s;
const QString kScremato = u"31/03/2026 23:59:59 \u00B7 Vendita \u00B7 -1 \u00B7 giacenza 5 \u00B7 "
                          u"LATTE10 \u00B7 Latte scremato \u00B7 scheda n. 9 \u00B7 cassa/anna\n"_s;
const QString kAnnullo = u"01/04/2026 00:00:00 \u00B7 Annullamento \u00B7 +3 \u00B7 giacenza 24 "
                         u"\u00B7 LATTE1 \u00B7 Latte intero \u00B7 scheda n. 3 \u00B7 "
                         u"cassa/anna \u00B7 annulla la vendita del 01/03\n"_s;

QByteArray totals(const QString& count, const QString& in, const QString& out)
{
    return (u"Totale: "_s + count + u" \u00B7 entrate "_s + in + u" \u00B7 uscite "_s + out + u'\n')
        .toUtf8();
}

QByteArray lines(const QStringList& movements)
{
    return (movements.join(QString()) + u'\n').toUtf8();
}

const QByteArray kCsvHeader =
    "DataOra,Postazione,Scheda,Codice,Nome,Causale,Quantita,GiacenzaDopo,Costo,Prezzo,DataSca,"
    "Note\r\n";

[[nodiscard]] bool writeJournal(const QTemporaryDir& dir, const QByteArray& bytes)
{
    QFile f(dir.filePath(u"Movimenti.csv"_s));
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TestReportMovements : public QObject
{
    Q_OBJECT
private slots:
    void listed_data();
    void listed();
    void missingJournal();
    void unreadableJournal();
};

void TestReportMovements::listed_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("out");

    QTest::newRow("all") << QStringList{}
                         << lines({kCarico, kVendita, kScarto, kScremato, kAnnullo}) +
                                totals(u"5 movimenti"_s, u"+27"_s, u"-6"_s);
    QTest::newRow("March, both ends included")
        << QStringList{u"--dal"_s, u"01/03/2026"_s, u"--al"_s, u"31/03/2026"_s}
        << lines({kVendita, kScarto, kScremato}) + totals(u"3 movimenti"_s, u"0"_s, u"-6"_s);
    QTest::newRow("from a day on")
        << QStringList{u"--dal=31/03/2026"_s}
        << lines({kScremato, kAnnullo}) + totals(u"2 movimenti"_s, u"+3"_s, u"-1"_s);
    QTest::newRow("up to a day") << QStringList{u"--al"_s, u"28/02/2026"_s}
                                 << lines({kCarico}) + totals(u"1 movimento"_s, u"+24"_s, u"0"_s);
    QTest::newRow("code trimmed, exact")
        << QStringList{u"--codice"_s, u" LATTE1 "_s}
        << lines({kCarico, kVendita, kAnnullo}) + totals(u"3 movimenti"_s, u"+27"_s, u"-3"_s);
    QTest::newRow("reason, any case")
        << QStringList{u"--causale"_s, u"scarto DANNEGGIATO"_s}
        << lines({kScarto}) + totals(u"1 movimento"_s, u"0"_s, u"-2"_s);
    QTest::newRow("reason and code")
        << QStringList{u"--causale"_s, u"Vendita"_s, u"--codice"_s, u"LATTE10"_s}
        << lines({kScremato}) + totals(u"1 movimento"_s, u"0"_s, u"-1"_s);
    QTest::newRow("nothing listed")
        << QStringList{u"--codice"_s, u"LATTE"_s} << totals(u"0 movimenti"_s, u"0"_s, u"0"_s);

    QTest::newRow("csv")
        << QStringList{u"--formato"_s, u"csv"_s, u"--codice"_s, u"PANE"_s}
        << kCsvHeader + "05/03/2026 12:00:00,retro/marco,7,PANE,Pane,Scarto danneggiato,-2,4,"
                        "\"0,90\",\"1,50\",06/03/2026,\"caduto; \"\"a terra\"\"\"\r\n";
    QTest::newRow("csv, a line break kept in its quotes")
        << QStringList{u"--formato"_s, u"csv"_s, u"--causale"_s, u"annullamento"_s}
        << kCsvHeader + "01/04/2026 00:00:00,cassa/anna,3,LATTE1,Latte intero,Annullamento,3,24,"
                        "\"1,20\",\"1,80\",20/03/2026,\"annulla la vendita\ndel 01/03\"\r\n";
    QTest::newRow("csv, nothing listed")
        << QStringList{u"--formato"_s, u"csv"_s, u"--al"_s, u"01/01/2026"_s} << kCsvHeader;
    QTest::newRow("json")
        << QStringList{u"--formato"_s,  u"json"_s, u"--dal"_s,
                       u"05/03/2026"_s, u"--al"_s, u"31/03/2026"_s}
        << QByteArray("[\n"
                      "  {\"DataOra\": \"05/03/2026 12:00:00\", \"Postazione\": \"retro/marco\", "
                      "\"Scheda\": 7, \"Codice\": \"PANE\", \"Nome\": \"Pane\", \"Causale\": "
                      "\"Scarto danneggiato\", \"Quantita\": -2, \"GiacenzaDopo\": 4, \"Costo\": "
                      "\"0,90\", \"Prezzo\": \"1,50\", \"DataSca\": \"06/03/2026\", \"Note\": "
                      "\"caduto; \\\"a terra\\\"\"},\n"
                      "  {\"DataOra\": \"31/03/2026 23:59:59\", \"Postazione\": \"cassa/anna\", "
                      "\"Scheda\": 9, \"Codice\": \"LATTE10\", \"Nome\": \"Latte scremato\", "
                      "\"Causale\": \"Vendita\", \"Quantita\": -1, \"GiacenzaDopo\": 5, \"Costo\": "
                      "\"1,10\", \"Prezzo\": \"1,70\", \"DataSca\": \"25/04/2026\", \"Note\": "
                      "\"\"}\n"
                      "]\n");
    QTest::newRow("json, a line break escaped")
        << QStringList{u"--formato"_s, u"json"_s, u"--causale"_s, u"Annullamento"_s}
        << QByteArray("[\n"
                      "  {\"DataOra\": \"01/04/2026 00:00:00\", \"Postazione\": \"cassa/anna\", "
                      "\"Scheda\": 3, \"Codice\": \"LATTE1\", \"Nome\": \"Latte intero\", "
                      "\"Causale\": \"Annullamento\", \"Quantita\": 3, \"GiacenzaDopo\": 24, "
                      "\"Costo\": \"1,20\", \"Prezzo\": \"1,80\", \"DataSca\": \"20/03/2026\", "
                      "\"Note\": \"annulla la vendita\\u000adel 01/03\"}\n"
                      "]\n");
    QTest::newRow("json, nothing listed")
        << QStringList{u"--formato"_s, u"json"_s, u"--codice"_s, u"X"_s} << QByteArray("[]\n");
}

void TestReportMovements::listed()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, out);
    QTemporaryDir dir;
    QVERIFY(writeJournal(dir, kJournal));
    const QMap<QString, QByteArray> before = folderSnapshot(dir.path());

    const Run r = run(QStringList{u"--cartella"_s, dir.path(), u"movimenti"_s} + args);
    QCOMPARE(r.out, out);
    QCOMPARE(r.err, kSkipped);
    QCOMPARE(r.code, int(kExitOk));
    QCOMPARE(folderSnapshot(dir.path()), before); // read, never written
}

void TestReportMovements::missingJournal()
{
    QTemporaryDir dir;
    const Run r = run({u"--cartella"_s, dir.path(), u"movimenti"_s});
    QCOMPARE(r.out, totals(u"0 movimenti"_s, u"0"_s, u"0"_s));
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.code, int(kExitOk));
    QVERIFY(folderSnapshot(dir.path()).isEmpty()); // nothing made
}

void TestReportMovements::unreadableJournal()
{
    // A folder in the journal's place fails for root too.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(u"Movimenti.csv"_s));
    const Run r = run({u"--cartella"_s, dir.path(), u"movimenti"_s});
    QCOMPARE(r.out, QByteArray());
    QCOMPARE(QString::fromUtf8(r.err),
             u"ostrivel-report: impossibile leggere il file "_s +
                 QDir::toNativeSeparators(dir.filePath(u"Movimenti.csv"_s)) +
                 u": \u00E8 una cartella, non un file\n"_s);
    QCOMPARE(r.code, int(kExitUnreadable));
}

QTEST_GUILESS_MAIN(TestReportMovements)
#include "test_report_movements.moc"
