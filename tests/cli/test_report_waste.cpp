#include "archive_cards.h"
#include "file_bytes.h"
#include "folder_snapshot.h"
#include "lot_cards.h"
#include "report_in_process.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// ostrivel-report da-vendere over the shelf of lot_cards.h and its settings, and scarti over a
// small journal written here by hand: each format, the settings missing or damaged, the files
// that cannot be read. Both only read.

namespace {

// The journal: a header, seven movements (an undone scarto among them) and, on line 7, a line
// that is none. Record 9 of the shelf now carries another code; records 1 and 7 are Latticini,
// record 3 Forno.
const QByteArray kJournal =
    "\xEF\xBB\xBF"
    "Data e ora;Postazione;Scheda;Codice;Nome;Causale;Quantit\xC3\xA0;Giacenza dopo;"
    "Costo unitario;Prezzo;Scadenza;Note\r\n"
    "02/03/2026 08:00:00;cassa/anna;1;A1;Yogurt;Carico;+40;40;0,45;0,99;12/06/2026;\r\n"
    "15/03/2026 18:00:00;cassa/anna;1;A1;Yogurt;Scarto scaduto;-4;36;0,45;0,99;12/06/2026;\r\n"
    "20/03/2026 09:00:00;retro/marco;3;B2;Pane;Scarto danneggiato;-3;0;1,20;1,80;17/06/2026;"
    "caduto\r\n"
    "20/03/2026 09:05:00;retro/marco;3;B2;Pane;Scarto altro;-2;0;1,20;1,80;17/06/2026;\r\n"
    "20/03/2026 09:06:00;retro/marco;3;B2;Pane;Annullamento;+2;2;1,20;1,80;17/06/2026;"
    "Annulla il movimento n. 4\r\n"
    "questa riga non \xC3\xA8 un movimento\r\n"
    "05/04/2026 12:00:00;cassa/anna;9;X9;Miele;Scarto altro;-1;5;1,00;2,00;15/06/2026;\r\n"
    "06/04/2026 12:00:00;cassa/anna;7;E5;Latte;Carico;+10;12;0,80;1,25;10/06/2026;\r\n"
    "07/04/2026 12:00:00;cassa/anna;7;E5;Latte;Scarto scaduto;-1;11;0,80;1,25;10/06/2026;\r\n";

const QByteArray kSkipped =
    "ostrivel-report: Riga 7 di Movimenti.csv ignorata: ha un solo campo invece di 12.\n";

const QString kDot = u" \u00B7 "_s;

QByteArray utf8(const QStringList& lines)
{
    return (lines.join(u'\n') + u'\n').toUtf8();
}

// The shelf's lots to sell first on 10/06/2026, in text.
const QStringList kShelfLines{
    u"10/06/2026 \u00B7 scade oggi \u00B7 E5 \u00B7 Latte \u00B7 Latticini \u00B7 giacenza 2 "
    u"\u00B7 valore al costo \u20AC 1,60, al prezzo \u20AC 2,50 \u00B7 ribasso del 60%: "
    u"\u20AC 0,50 al pezzo \u00B7 scheda n. 7"_s,
    u"12/06/2026 \u00B7 mancano 2 giorni \u00B7 A0 \u00B7 Panna \u00B7 Forno \u00B7 giacenza 1 "
    u"\u00B7 valore al costo \u20AC 0,10, al prezzo \u20AC 1,00 \u00B7 ribasso del 40%: "
    u"\u20AC 0,60 al pezzo \u00B7 scheda n. 12"_s,
    u"12/06/2026 \u00B7 mancano 2 giorni \u00B7 A1 \u00B7 Yogurt \u00B7 Latticini \u00B7 "
    u"giacenza 10 \u00B7 valore al costo \u20AC 4,50, al prezzo \u20AC 9,90 \u00B7 ribasso del "
    u"40%: \u20AC 0,59 al pezzo \u00B7 scheda n. 1"_s,
    u"12/06/2026 \u00B7 mancano 2 giorni \u00B7 A1 \u00B7 Yogurt \u00B7 Latticini \u00B7 "
    u"giacenza 4 \u00B7 valore al costo \u20AC 2,00, al prezzo \u20AC 4,40 \u00B7 ribasso del "
    u"40%: \u20AC 0,66 al pezzo \u00B7 scheda n. 13"_s,
    u"13/06/2026 \u00B7 mancano 3 giorni \u00B7 F6 \u00B7 Burro \u00B7 latticini \u00B7 "
    u"giacenza 1 \u00B7 valore al costo \u20AC 2,00, al prezzo \u20AC 3,33 \u00B7 ribasso del "
    u"40%: \u20AC 2,00 al pezzo \u00B7 scheda n. 8"_s,
    u"15/06/2026 \u00B7 mancano 5 giorni \u00B7 G7 \u00B7 Miele \u00B7 (senza categoria) \u00B7 "
    u"giacenza 6 \u00B7 valore al costo \u20AC 6,00, al prezzo \u20AC 12,00 \u00B7 ribasso del "
    u"20%: \u20AC 1,60 al pezzo \u00B7 scheda n. 9"_s,
    u"17/06/2026 \u00B7 mancano 7 giorni \u00B7 B2 \u00B7 Pane \u00B7 Forno \u00B7 giacenza 3 "
    u"\u00B7 valore al costo \u20AC 3,60, al prezzo \u20AC 5,40 \u00B7 ribasso del 20%: "
    u"\u20AC 1,44 al pezzo \u00B7 scheda n. 3"_s,
    u"30/06/2026 \u00B7 mancano 20 giorni \u00B7 S1 \u00B7 Piselli \u00B7 Surgelati \u00B7 "
    u"giacenza 2 \u00B7 valore al costo \u20AC 6,00, al prezzo \u20AC 10,00 \u00B7 nessun "
    u"ribasso \u00B7 scheda n. 14"_s,
    u""_s,
    u"Totale: 8 lotti \u00B7 valore al costo \u20AC 25,80, al prezzo \u20AC 48,53"_s,
};

const QByteArray kSellCsvHeader = "Scheda,Codice,Nome,Tipologia,DataSca,GiorniRimasti,Giacenza,"
                                  "ValoreCosto,ValorePrezzo,Ribasso,PrezzoRibassato\r\n";
const QByteArray kWasteCsvHeader = "Mese,Categoria,Scartati,Costo,Ricevuti,QuotaScarti\r\n";

// The waste report's lines in text, by month and category.
const QString kMarchForno = u"2026-03 \u00B7 Forno \u00B7 scartati 3 pezzi \u00B7 costo \u20AC "
                            u"3,60 \u00B7 ricevuti 0 pezzi \u00B7 \u2014"_s;
const QString kMarchLatticini = u"2026-03 \u00B7 Latticini \u00B7 scartati 4 pezzi \u00B7 costo "
                                u"\u20AC 1,80 \u00B7 ricevuti 40 pezzi \u00B7 10,0% dei ricevuti"_s;
const QString kAprilNone = u"2026-04 \u00B7 (senza categoria) \u00B7 scartati 1 pezzo \u00B7 "
                           u"costo \u20AC 1,00 \u00B7 ricevuti 0 pezzi \u00B7 \u2014"_s;
const QString kAprilLatticini = u"2026-04 \u00B7 Latticini \u00B7 scartati 1 pezzo \u00B7 costo "
                                u"\u20AC 0,80 \u00B7 ricevuti 10 pezzi \u00B7 10,0% dei ricevuti"_s;

// The folder of the cases: the shelf, and the settings and journal when given.
[[nodiscard]] bool fillFolder(const QTemporaryDir& dir, const QByteArray& settings,
                              const QByteArray& journal)
{
    if (!writeArchiveFile(dir.filePath(kArchiveFileName), lotShelf()))
        return false;
    const auto write = [&dir](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        return bytes.isNull() || (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    };
    return write(u"Impostazioni.ini"_s, settings) && write(u"Movimenti.csv"_s, journal);
}

} // namespace

class TestReportWaste : public QObject
{
    Q_OBJECT
private slots:
    void listed_data();
    void listed();
    void settingsDecideTheList_data();
    void settingsDecideTheList();
    void unreadableFiles_data();
    void unreadableFiles();
};

void TestReportWaste::listed_data()
{
    QTest::addColumn<QByteArray>("settings"); // null: no file
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");

    const QStringList sell{u"--oggi"_s, u"10/06/2026"_s, u"da-vendere"_s};
    QTest::newRow("da-vendere") << kLotSettingsText << sell << utf8(kShelfLines) << QByteArray();
    QTest::newRow("da-vendere, csv, near the end of June")
        << kLotSettingsText
        << QStringList{u"--oggi"_s, u"28/06/2026"_s, u"--formato"_s, u"csv"_s, u"da-vendere"_s}
        << kSellCsvHeader +
               "14,S1,Piselli,Surgelati,30/06/2026,2,2,\"6,00\",\"10,00\",40,\"3,00\"\r\n"
        << QByteArray();
    QTest::newRow("da-vendere, json, near the end of June")
        << kLotSettingsText
        << QStringList{u"--oggi=28/06/2026"_s, u"da-vendere"_s, u"--formato=json"_s}
        << QByteArray("[\n  {\"Scheda\": 14, \"Codice\": \"S1\", \"Nome\": \"Piselli\", "
                      "\"Tipologia\": \"Surgelati\", \"DataSca\": \"30/06/2026\", "
                      "\"GiorniRimasti\": 2, \"Giacenza\": 2, \"ValoreCosto\": \"6,00\", "
                      "\"ValorePrezzo\": \"10,00\", \"Ribasso\": 40, \"PrezzoRibassato\": "
                      "\"3,00\"}\n]\n")
        << QByteArray();
    QTest::newRow("da-vendere, json, a lot no tier covers")
        << QByteArray("[Anticipo]\nSurgelati=30\n[Ribassi]\nGiorni1=50\n")
        << QStringList{u"--oggi=28/06/2026"_s, u"da-vendere"_s, u"--formato=json"_s}
        << QByteArray("[\n  {\"Scheda\": 14, \"Codice\": \"S1\", \"Nome\": \"Piselli\", "
                      "\"Tipologia\": \"Surgelati\", \"DataSca\": \"30/06/2026\", "
                      "\"GiorniRimasti\": 2, \"Giacenza\": 2, \"ValoreCosto\": \"6,00\", "
                      "\"ValorePrezzo\": \"10,00\", \"Ribasso\": null, \"PrezzoRibassato\": "
                      "\"5,00\"}\n]\n")
        << QByteArray();
    QTest::newRow("da-vendere, nothing: every lot expired")
        << kLotSettingsText << QStringList{u"--oggi"_s, u"01/07/2026"_s, u"da-vendere"_s}
        << utf8({u"Totale: 0 lotti \u00B7 valore al costo \u20AC 0,00, al prezzo \u20AC 0,00"_s})
        << QByteArray();
    QTest::newRow("da-vendere, csv, nothing")
        << kLotSettingsText
        << QStringList{u"--oggi"_s, u"01/07/2026"_s, u"--formato"_s, u"csv"_s, u"da-vendere"_s}
        << kSellCsvHeader << QByteArray();
    // Without settings every category gets 7 days: the Surgelati of 30/06 are not listed.
    QTest::newRow("da-vendere, csv, no settings file")
        << QByteArray()
        << QStringList{u"--oggi"_s, u"17/06/2026"_s, u"--formato"_s, u"csv"_s, u"da-vendere"_s}
        << kSellCsvHeader + "3,B2,Pane,Forno,17/06/2026,0,3,\"3,60\",\"5,40\",60,\"0,72\"\r\n"
                            "4,B2,Pane,Forno,18/06/2026,1,3,\"3,60\",\"5,40\",40,\"1,08\"\r\n"
        << QByteArray();

    QTest::newRow("scarti")
        << QByteArray() << QStringList{u"scarti"_s}
        << utf8({kMarchForno, kMarchLatticini, kAprilNone, kAprilLatticini, u""_s,
                 u"Totale: scartati 9 pezzi \u00B7 costo \u20AC 7,20 \u00B7 ricevuti 50 pezzi "
                 u"\u00B7 18,0% dei ricevuti"_s})
        << kSkipped;
    QTest::newRow("scarti from a day on")
        << QByteArray() << QStringList{u"scarti"_s, u"--dal"_s, u"01/04/2026"_s}
        << utf8({kAprilNone, kAprilLatticini, u""_s,
                 u"Totale: scartati 2 pezzi \u00B7 costo \u20AC 1,80 \u00B7 ricevuti 10 pezzi "
                 u"\u00B7 20,0% dei ricevuti"_s})
        << kSkipped;
    QTest::newRow("scarti, nothing in the range")
        << QByteArray() << QStringList{u"scarti"_s, u"--al=01/03/2026"_s}
        << utf8({u"Totale: scartati 0 pezzi \u00B7 costo \u20AC 0,00 \u00B7 ricevuti 0 pezzi "
                 u"\u00B7 \u2014"_s})
        << kSkipped;
    QTest::newRow("scarti, csv, up to a day")
        << QByteArray()
        << QStringList{u"--formato"_s, u"csv"_s, u"scarti"_s, u"--al"_s, u"31/03/2026"_s}
        << kWasteCsvHeader + "2026-03,Forno,3,\"3,60\",0,\r\n"
                             "2026-03,Latticini,4,\"1,80\",40,\"10,0\"\r\n"
        << kSkipped;
    QTest::newRow("scarti, json, from a day on")
        << QByteArray()
        << QStringList{u"scarti"_s, u"--formato"_s, u"json"_s, u"--dal"_s, u"01/04/2026"_s}
        << QByteArray("[\n"
                      "  {\"Mese\": \"2026-04\", \"Categoria\": \"(senza categoria)\", "
                      "\"Scartati\": 1, \"Costo\": \"1,00\", \"Ricevuti\": 0, \"QuotaScarti\": "
                      "null},\n"
                      "  {\"Mese\": \"2026-04\", \"Categoria\": \"Latticini\", \"Scartati\": 1, "
                      "\"Costo\": \"0,80\", \"Ricevuti\": 10, \"QuotaScarti\": \"10,0\"}\n"
                      "]\n")
        << kSkipped;
    QTest::newRow("scarti, json, nothing")
        << QByteArray() << QStringList{u"--formato=json"_s, u"scarti"_s, u"--al=01/03/2026"_s}
        << QByteArray("[]\n") << kSkipped;
}

void TestReportWaste::listed()
{
    QFETCH(QByteArray, settings);
    QFETCH(QStringList, args);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QTemporaryDir dir;
    QVERIFY(fillFolder(dir, settings, kJournal));
    const QMap<QString, QByteArray> before = folderSnapshot(dir.path());

    const Run r = run(QStringList{u"--cartella"_s, dir.path()} + args);
    QCOMPARE(r.out, out);
    QCOMPARE(r.err, err);
    QCOMPARE(r.code, int(kExitOk));
    QCOMPARE(folderSnapshot(dir.path()), before); // read, never written
}

void TestReportWaste::settingsDecideTheList_data()
{
    QTest::addColumn<QByteArray>("settings"); // null: no file
    QTest::addColumn<QStringList>("records"); // in the list's order
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("the shelf's settings")
        << kLotSettingsText
        << QStringList{u"7"_s, u"12"_s, u"1"_s, u"13"_s, u"8"_s, u"9"_s, u"3"_s, u"14"_s}
        << QByteArray();
    QTest::newRow("no settings file: 7 days for every category")
        << QByteArray()
        << QStringList{u"7"_s, u"12"_s, u"1"_s, u"13"_s, u"8"_s, u"2"_s, u"9"_s, u"3"_s}
        << QByteArray();
    QTest::newRow("a category key in capitals, no lead days")
        << QByteArray("[Anticipo]\nLATTICINI=0\n") << QStringList{u"7"_s, u"12"_s, u"9"_s, u"3"_s}
        << QByteArray();
    QTest::newRow("other categories' days")
        << QByteArray("[Anticipo]\n*=2\n") << QStringList{u"7"_s, u"12"_s, u"1"_s, u"13"_s}
        << QByteArray();
    QTest::newRow("a value the settings cannot use: the default days")
        << QByteArray("[Anticipo]\nLatticini=mille\nSurgelati=30\n")
        << QStringList{u"7"_s, u"12"_s, u"1"_s, u"13"_s, u"8"_s, u"2"_s, u"9"_s, u"3"_s, u"14"_s}
        << QByteArray("ostrivel-report: Impostazioni: l'anticipo \xC2\xABmille\xC2\xBB della "
                      "categoria \xC2\xABLatticini\xC2\xBB non \xC3\xA8 valido (da 0 a 365 "
                      "giorni): si usano 7 giorni.\n");
}

// da-vendere on 10/06/2026 with settings of each kind: the records listed, by their csv column.
void TestReportWaste::settingsDecideTheList()
{
    QFETCH(QByteArray, settings);
    QFETCH(QStringList, records);
    QFETCH(QByteArray, err);
    QTemporaryDir dir;
    QVERIFY(fillFolder(dir, settings, kJournal));
    const Run r = run({u"--cartella"_s, dir.path(), u"--oggi"_s, u"10/06/2026"_s, u"--formato"_s,
                       u"csv"_s, u"da-vendere"_s});
    QStringList found;
    for (const QByteArray& line : r.out.split('\n').mid(1)) {
        if (!line.isEmpty())
            found << QString::fromUtf8(line.left(line.indexOf(',')));
    }
    QCOMPARE(found, records);
    QCOMPARE(r.err, err);
    QCOMPARE(r.code, int(kExitOk));
}

void TestReportWaste::unreadableFiles_data()
{
    QTest::addColumn<QString>("folderFor"); // the file a folder stands in place of
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("err");
    QTest::newRow("da-vendere, the archive")
        << kArchiveFileName << u"da-vendere"_s << int(kExitUnreadable)
        << u"impossibile leggere l'archivio %1"_s;
    // The settings fall back to their defaults, and the list is made.
    QTest::newRow("da-vendere, the settings")
        << u"Impostazioni.ini"_s << u"da-vendere"_s << int(kExitOk)
        << u"Impossibile leggere il file delle impostazioni Impostazioni.ini: si usano le "
           u"impostazioni predefinite."_s;
    QTest::newRow("scarti, the journal")
        << u"Movimenti.csv"_s << u"scarti"_s << int(kExitUnreadable)
        << u"impossibile leggere il file %1"_s;
    QTest::newRow("scarti, the archive") << kArchiveFileName << u"scarti"_s << int(kExitUnreadable)
                                         << u"impossibile leggere l'archivio %1"_s;
}

// A folder in a file's place fails for root too.
void TestReportWaste::unreadableFiles()
{
    QFETCH(QString, folderFor);
    QFETCH(QString, command);
    QFETCH(int, code);
    QFETCH(QString, err);
    QTemporaryDir dir;
    const QByteArray journal = folderFor == u"Movimenti.csv" ? QByteArray() : kJournal;
    QVERIFY(fillFolder(dir, QByteArray(), journal));
    if (folderFor == kArchiveFileName)
        QVERIFY(QFile::remove(dir.filePath(kArchiveFileName)));
    QVERIFY(QDir(dir.path()).mkdir(folderFor));

    const Run r = run({u"--cartella"_s, dir.path(), u"--oggi"_s, u"10/06/2026"_s, command});
    QCOMPARE(r.code, code);
    const QString path = QDir::toNativeSeparators(dir.filePath(folderFor));
    QString expected = u"ostrivel-report: "_s + (err.contains(u"%1") ? err.arg(path) : err);
    if (code != int(kExitOk))
        expected += u": \u00E8 una cartella, non un file"_s;
    QVERIFY2(QString::fromUtf8(r.err).contains(expected), r.err.constData());
    if (code != int(kExitOk))
        QCOMPARE(r.out, QByteArray());
    else
        QVERIFY(r.out.startsWith("10/06/2026"));
}

QTEST_GUILESS_MAIN(TestReportWaste)
#include "test_report_waste.moc"
