#include "cli/report_args.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// The report tool's command line: what each one is read as, or its usage error, word for word.

namespace {

// The words of a command line written with single spaces; '' stands for an empty argument.
QStringList words(const QString& line)
{
    QStringList list = line.split(u' ', Qt::SkipEmptyParts);
    for (QString& word : list) {
        if (word == u"''")
            word.clear();
    }
    return list;
}

// What the parser made of a command line: "! " and the usage error, or the command and every
// option that differs from its default.
QString outcome(const ParsedArguments& parsed)
{
    if (!parsed.options)
        return u"! "_s + parsed.error;
    static const std::array<QString, 14> commands = {
        u"scadenze"_s,  u"sottoscorta"_s, u"da-saldare"_s, u"cerca"_s,    u"esporta"_s,
        u"riepilogo"_s, u"avvisi"_s,      u"copia"_s,      u"verifica"_s, u"importa"_s,
        u"movimenti"_s, u"codice"_s,      u"da-vendere"_s, u"scarti"_s};
    static const std::array<QString, 5> formats = {u"testo"_s, u"csv"_s, u"json"_s, u"xlsx"_s,
                                                   u"ods"_s};
    static const std::array<QString, 10> search = {
        u"codice"_s,       u"costo"_s, u"nome"_s,   u"categoria"_s, u"caratteristiche"_s,
        u"collocazione"_s, u"ditta"_s, u"agente"_s, u"documento"_s, u"note"_s};
    const ReportOptions& o = *parsed.options;
    QStringList parts{commands.at(std::size_t(o.command))};
    if (!parsed.error.isEmpty())
        parts << u"error="_s + parsed.error;
    if (o.help)
        parts << u"help"_s;
    if (!o.folder.isEmpty())
        parts << u"folder="_s + o.folder;
    if (o.today)
        parts << u"today="_s + o.today->toString(Qt::ISODate);
    if (o.format != ReportFormat::Testo)
        parts << u"format="_s + formats.at(std::size_t(o.format));
    if (o.days != 0)
        parts << u"days="_s + QString::number(o.days);
    if (o.notify)
        parts << u"notify"_s;
    if (!o.category.isEmpty())
        parts << u"category="_s + o.category;
    for (std::size_t k = 0; k < search.size(); ++k) {
        if (!o.search.at(k).isEmpty())
            parts << search.at(k) + u'=' + o.search.at(k);
    }
    if (o.file)
        parts << u"file="_s + *o.file;
    if (!o.destination.isEmpty())
        parts << u"destination="_s + o.destination;
    if (!o.zip.isEmpty())
        parts << u"zip="_s + o.zip;
    if (!o.sheet.isEmpty())
        parts << u"sheet="_s + o.sheet;
    if (o.preview)
        parts << u"preview"_s;
    if (!o.photo.isEmpty())
        parts << u"photo="_s + o.photo;
    if (o.from)
        parts << u"from="_s + o.from->toString(Qt::ISODate);
    if (o.to)
        parts << u"to="_s + o.to->toString(Qt::ISODate);
    if (!o.movementCode.isEmpty())
        parts << u"code="_s + o.movementCode;
    if (o.reason)
        parts << u"reason="_s + reasonText(*o.reason);
    return parts.join(u' ');
}

void addRow(const QString& line, const QString& expected)
{
    QTest::newRow(qPrintable(line.isEmpty() ? u"(nothing)"_s : line)) << line << expected;
}

} // namespace

class TestReportArgs : public QObject
{
    Q_OBJECT
private slots:
    void commandLines_data();
    void commandLines();
};

void TestReportArgs::commandLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");

    // Each command with its options, global options before or after it, both value forms.
    addRow(u"sottoscorta"_s, u"sottoscorta"_s);
    addRow(u"da-saldare"_s, u"da-saldare"_s);
    addRow(u"scadenze --giorni 0"_s, u"scadenze"_s);
    addRow(u"scadenze --giorni 7"_s, u"scadenze days=7"_s);
    addRow(u"scadenze --giorni 007"_s, u"scadenze days=7"_s);
    addRow(u"scadenze --giorni 2147483647"_s, u"scadenze days=2147483647"_s);
    addRow(u"scadenze --giorni=30 --categoria Latticini"_s,
           u"scadenze days=30 category=Latticini"_s);
    addRow(u"scadenze --categoria= --giorni 1"_s, u"scadenze days=1"_s);
    addRow(u"--oggi 10/06/2025 scadenze --giorni 3"_s, u"scadenze today=2025-06-10 days=3"_s);
    addRow(u"scadenze --giorni 3 --oggi=01/01/2024 --cartella /dati --formato csv"_s,
           u"scadenze folder=/dati today=2024-01-01 format=csv days=3"_s);
    addRow(u"riepilogo"_s, u"riepilogo days=7"_s);
    addRow(u"riepilogo --giorni 0"_s, u"riepilogo"_s);
    addRow(u"riepilogo --giorni 14 --formato json"_s, u"riepilogo format=json days=14"_s);
    addRow(u"avvisi"_s, u"avvisi days=7"_s);
    addRow(u"avvisi --notifica"_s, u"avvisi days=7 notify"_s);
    addRow(u"avvisi --giorni=3 --notifica --formato csv"_s, u"avvisi format=csv days=3 notify"_s);
    addRow(u"cerca"_s, u"cerca"_s);
    addRow(u"cerca --codice A1 --costo 1,50 --nome latte --categoria LATT --caratteristiche bio "
           u"--collocazione S1 --ditta Rossi --agente Bianchi --documento F12 --note x"_s,
           u"cerca codice=A1 costo=1,50 nome=latte categoria=LATT caratteristiche=bio "
           u"collocazione=S1 ditta=Rossi agente=Bianchi documento=F12 note=x"_s);
    addRow(u"cerca --note=a=b"_s, u"cerca note=a=b"_s);
    addRow(u"cerca --nome ''"_s, u"cerca"_s);
    addRow(u"cerca --nome --codice"_s, u"cerca nome=--codice"_s);
    addRow(u"cerca --nome -h"_s, u"cerca nome=-h"_s);
    addRow(u"esporta"_s, u"esporta"_s);
    addRow(u"esporta --file out.csv --formato csv"_s, u"esporta format=csv file=out.csv"_s);
    addRow(u"--formato json esporta"_s, u"esporta format=json"_s);
    addRow(u"esporta --formato xlsx --file a.xlsx"_s, u"esporta format=xlsx file=a.xlsx"_s);
    addRow(u"--formato=ods esporta --file=a.ods"_s, u"esporta format=ods file=a.ods"_s);
    addRow(u"copia"_s, u"copia"_s);
    addRow(u"copia --destinazione /mnt/usb"_s, u"copia destination=/mnt/usb"_s);
    addRow(u"verifica COPIA.zip"_s, u"verifica zip=COPIA.zip"_s);
    addRow(u"verifica --cartella x COPIA.zip"_s, u"verifica folder=x zip=COPIA.zip"_s);
    addRow(u"--oggi 01/02/2024 verifica c.zip"_s, u"verifica today=2024-02-01 zip=c.zip"_s);
    addRow(u"verifica -x"_s, u"verifica zip=-x"_s);
    addRow(u"codice foto.jpg"_s, u"codice photo=foto.jpg"_s);
    addRow(u"--formato json codice foto.jpg --oggi 01/01/2080"_s,
           u"codice today=2080-01-01 format=json photo=foto.jpg"_s);
    addRow(u"importa foglio.csv --anteprima"_s, u"importa sheet=foglio.csv preview"_s);
    addRow(u"movimenti"_s, u"movimenti"_s);
    addRow(u"movimenti --dal 01/03/2026 --al=31/03/2026"_s,
           u"movimenti from=2026-03-01 to=2026-03-31"_s);
    addRow(u"movimenti --al 05/03/2026 --dal 05/03/2026"_s,
           u"movimenti from=2026-03-05 to=2026-03-05"_s);
    addRow(u"movimenti --codice LATTE1 --causale vendita --formato csv"_s,
           u"movimenti format=csv code=LATTE1 reason=Vendita"_s);
    addRow(u"--formato json movimenti --causale ANNULLAMENTO"_s,
           u"movimenti format=json reason=Annullamento"_s);
    addRow(u"movimenti --codice= --causale=Rettifica"_s, u"movimenti reason=Rettifica"_s);
    addRow(u"da-vendere"_s, u"da-vendere"_s);
    addRow(u"--oggi 10/06/2026 da-vendere --formato csv"_s,
           u"da-vendere today=2026-06-10 format=csv"_s);
    addRow(u"scarti"_s, u"scarti"_s);
    addRow(u"scarti --dal 01/03/2026 --al=30/04/2026 --formato json"_s,
           u"scarti format=json from=2026-03-01 to=2026-04-30"_s);
    addRow(u"scarti --al 05/03/2026 --dal 05/03/2026"_s, u"scarti from=2026-03-05 to=2026-03-05"_s);
    addRow(u"importa --anteprima foglio.xlsx --formato json"_s,
           u"importa format=json sheet=foglio.xlsx preview"_s);
    addRow(u"--formato testo sottoscorta"_s, u"sottoscorta"_s);
    addRow(u"da-saldare --formato testo"_s, u"da-saldare"_s);

    // The help, wherever it stands, unless an error comes before it.
    addRow(u"-h"_s, u"scadenze help"_s);
    addRow(u"--help"_s, u"scadenze help"_s);
    addRow(u"sottoscorta --help"_s, u"scadenze help"_s);
    addRow(u"--cartella /d riepilogo -h"_s, u"scadenze help folder=/d"_s);
    addRow(u"--help stampa"_s, u"scadenze help"_s);
    addRow(u"stampa --help"_s, u"! comando sconosciuto: stampa"_s);
    addRow(u"--colore -h"_s, u"! opzione non valida: --colore"_s);
    addRow(u"--help=1"_s, u"! opzione non valida: --help"_s);

    // The command and its argument.
    addRow(QString(), u"! manca il comando"_s);
    addRow(u"--cartella /d"_s, u"! manca il comando"_s);
    addRow(u"stampa"_s, u"! comando sconosciuto: stampa"_s);
    addRow(u"''"_s, u"! comando sconosciuto: "_s);
    addRow(u"-x"_s, u"! comando sconosciuto: -x"_s);
    addRow(u"Scadenze --giorni 1"_s, u"! comando sconosciuto: Scadenze"_s);
    addRow(u"sottoscorta da-saldare"_s, u"! argomento inatteso: da-saldare"_s);
    addRow(u"verifica a.zip b.zip"_s, u"! argomento inatteso: b.zip"_s);
    addRow(u"importa a.csv b.csv --anteprima"_s, u"! argomento inatteso: b.csv"_s);
    addRow(u"copia /mnt"_s, u"! argomento inatteso: /mnt"_s);
    addRow(u"verifica ''"_s, u"! il percorso della copia di sicurezza \u00E8 vuoto"_s);
    addRow(u"importa '' --anteprima"_s, u"! il percorso del foglio \u00E8 vuoto"_s);
    addRow(u"codice a.jpg b.jpg"_s, u"! argomento inatteso: b.jpg"_s);
    addRow(u"codice ''"_s, u"! il percorso della foto \u00E8 vuoto"_s);
    addRow(u"codice"_s,
           u"! il comando codice vuole il file della foto: ostrivel-report codice FOTO.jpg"_s);
    addRow(u"codice a.jpg --giorni 3"_s, u"! opzione non valida: --giorni"_s);
    addRow(u"codice a.jpg --formato xlsx"_s,
           u"! il formato xlsx \u00E8 solo del comando esporta"_s);

    // Options that are not the tool's or not the command's.
    addRow(u"--colore blu sottoscorta"_s, u"! opzione non valida: --colore"_s);
    addRow(u"sottoscorta --giorni 3"_s, u"! opzione non valida: --giorni"_s);
    addRow(u"--giorni 3 scadenze"_s, u"! opzione non valida: --giorni"_s);
    addRow(u"da-saldare --file x"_s, u"! opzione non valida: --file"_s);
    addRow(u"esporta --destinazione x"_s, u"! opzione non valida: --destinazione"_s);
    addRow(u"copia --file x"_s, u"! opzione non valida: --file"_s);
    addRow(u"verifica a.zip --anteprima"_s, u"! opzione non valida: --anteprima"_s);
    addRow(u"importa a.csv --notifica"_s, u"! opzione non valida: --notifica"_s);
    addRow(u"riepilogo --notifica"_s, u"! opzione non valida: --notifica"_s);
    addRow(u"scadenze --giorni 1 --nome x"_s, u"! opzione non valida: --nome"_s);
    addRow(u"cerca --giorni 1"_s, u"! opzione non valida: --giorni"_s);
    addRow(u"--"_s, u"! opzione non valida: --"_s);
    addRow(u"--=x sottoscorta"_s, u"! opzione non valida: --"_s);

    // Repeated options, switches with a value, values missing.
    addRow(u"cerca --nome a --nome b"_s, u"! opzione ripetuta: --nome"_s);
    addRow(u"--formato csv sottoscorta --formato=json"_s, u"! opzione ripetuta: --formato"_s);
    addRow(u"--oggi 01/01/2024 --oggi=02/01/2024 sottoscorta"_s, u"! opzione ripetuta: --oggi"_s);
    addRow(u"avvisi --notifica --notifica"_s, u"! opzione ripetuta: --notifica"_s);
    addRow(u"scadenze --giorni 1 --giorni=2"_s, u"! opzione ripetuta: --giorni"_s);
    addRow(u"avvisi --notifica=s\u00EC"_s, u"! l'opzione --notifica non vuole un valore"_s);
    addRow(u"importa a.csv --anteprima=1"_s, u"! l'opzione --anteprima non vuole un valore"_s);
    addRow(u"scadenze --giorni"_s, u"! manca il valore dell'opzione --giorni"_s);
    addRow(u"sottoscorta --cartella"_s, u"! manca il valore dell'opzione --cartella"_s);
    addRow(u"--oggi"_s, u"! manca il valore dell'opzione --oggi"_s);
    addRow(u"esporta --file"_s, u"! manca il valore dell'opzione --file"_s);
    addRow(u"cerca --nome"_s, u"! manca il valore dell'opzione --nome"_s);

    // Values that are wrong.
    addRow(u"--cartella '' sottoscorta"_s, u"! la cartella indicata \u00E8 vuota"_s);
    addRow(u"--cartella= sottoscorta"_s, u"! la cartella indicata \u00E8 vuota"_s);
    addRow(u"verifica a.zip --cartella="_s, u"! la cartella indicata \u00E8 vuota"_s);
    addRow(u"--oggi 31/02/2025 sottoscorta"_s,
           u"! data non valida per --oggi (GG/MM/AAAA): 31/02/2025"_s);
    addRow(u"--oggi 10/06/25 sottoscorta"_s,
           u"! data non valida per --oggi (GG/MM/AAAA): 10/06/25"_s);
    addRow(u"--oggi= sottoscorta"_s, u"! data non valida per --oggi (GG/MM/AAAA): "_s);
    addRow(u"--formato xml sottoscorta"_s, u"! formato sconosciuto: xml"_s);
    addRow(u"--formato CSV sottoscorta"_s, u"! formato sconosciuto: CSV"_s);
    addRow(u"sottoscorta --formato="_s, u"! formato sconosciuto: "_s);
    addRow(u"scadenze --giorni -1"_s, u"! --giorni vuole un numero intero da 0 in su: -1"_s);
    addRow(u"scadenze --giorni +3"_s, u"! --giorni vuole un numero intero da 0 in su: +3"_s);
    addRow(u"scadenze --giorni 7gg"_s, u"! --giorni vuole un numero intero da 0 in su: 7gg"_s);
    addRow(u"scadenze --giorni=99999999999"_s,
           u"! --giorni vuole un numero intero da 0 in su: 99999999999"_s);
    addRow(u"scadenze --giorni 2147483648"_s,
           u"! --giorni vuole un numero intero da 0 in su: 2147483648"_s);
    addRow(u"scadenze --giorni="_s, u"! --giorni vuole un numero intero da 0 in su: "_s);
    addRow(u"riepilogo --giorni x"_s, u"! --giorni vuole un numero intero da 0 in su: x"_s);
    addRow(u"esporta --file ''"_s, u"! il percorso di --file \u00E8 vuoto"_s);
    addRow(u"copia --destinazione="_s, u"! la cartella di --destinazione \u00E8 vuota"_s);

    // What a command needs once the whole line is read, in the order it is checked.
    const QString noText = u"! il comando esporta non ha il formato testo: senza --formato scrive "
                           u"il foglio di calcolo, con --formato csv o json tutte le schede in "
                           u"quel formato"_s;
    const QString noCopyFormat =
        u"! il comando copia non ha --formato: scrive sempre un file .zip"_s;
    const QString noZip = u"! il comando verifica vuole il file della copia di sicurezza: "
                          u"ostrivel-report verifica COPIA.zip"_s;
    const QString noVerifyFormat =
        u"! il comando verifica non ha --formato: scrive sempre una riga di testo"_s;
    const QString importUsage = u"! il comando importa mostra l'anteprima di un foglio e non "
                                u"importa nulla: ostrivel-report importa FOGLIO --anteprima"_s;
    addRow(u"scadenze"_s, u"! il comando scadenze vuole --giorni N"_s);
    addRow(u"scadenze --categoria x"_s, u"! il comando scadenze vuole --giorni N"_s);
    addRow(u"scadenze --formato xlsx"_s, u"! il comando scadenze vuole --giorni N"_s);
    addRow(u"esporta --formato testo"_s, noText);
    addRow(u"--formato=testo esporta --file a"_s, noText);
    addRow(u"--formato xlsx sottoscorta"_s, u"! il formato xlsx \u00E8 solo del comando esporta"_s);
    addRow(u"riepilogo --formato ods"_s, u"! il formato ods \u00E8 solo del comando esporta"_s);
    addRow(u"scadenze --giorni 1 --formato xlsx"_s,
           u"! il formato xlsx \u00E8 solo del comando esporta"_s);
    addRow(u"copia --formato xlsx"_s, u"! il formato xlsx \u00E8 solo del comando esporta"_s);
    addRow(u"verifica --formato ods"_s, u"! il formato ods \u00E8 solo del comando esporta"_s);
    addRow(u"importa a.csv --formato xlsx"_s,
           u"! il formato xlsx \u00E8 solo del comando esporta"_s);
    addRow(u"esporta --formato xlsx"_s,
           u"! il formato xlsx scrive un file: indicare --file PERCORSO"_s);
    addRow(u"esporta --formato ods"_s,
           u"! il formato ods scrive un file: indicare --file PERCORSO"_s);
    addRow(u"copia --formato csv"_s, noCopyFormat);
    addRow(u"--formato testo copia"_s, noCopyFormat);
    addRow(u"verifica"_s, noZip);
    addRow(u"verifica --formato csv"_s, noZip);
    addRow(u"verifica a.zip --formato testo"_s, noVerifyFormat);
    addRow(u"--formato json verifica a.zip"_s, noVerifyFormat);
    addRow(u"importa"_s, importUsage);
    addRow(u"importa a.csv"_s, importUsage);
    addRow(u"importa --anteprima"_s, importUsage);
    addRow(u"movimenti --dal 31/03/2026 --al 01/03/2026"_s,
           u"! il giorno di --dal viene dopo quello di --al"_s);
    addRow(u"movimenti --dal 2026-03-01"_s,
           u"! data non valida per --dal (GG/MM/AAAA): 2026-03-01"_s);
    addRow(u"movimenti --al 32/03/2026"_s,
           u"! data non valida per --al (GG/MM/AAAA): 32/03/2026"_s);
    addRow(u"movimenti --dal"_s, u"! manca il valore dell'opzione --dal"_s);
    addRow(u"movimenti --causale reso"_s,
           u"! causale sconosciuta: reso (le causali sono: Carico, Vendita, Scarto scaduto, "
           u"Scarto danneggiato, Scarto altro, Rettifica, Importazione, Annullamento)"_s);
    addRow(u"movimenti --giorni 3"_s, u"! opzione non valida: --giorni"_s);
    addRow(u"movimenti --formato ods"_s, u"! il formato ods \u00E8 solo del comando esporta"_s);
    addRow(u"cerca --dal 01/03/2026"_s, u"! opzione non valida: --dal"_s);
    addRow(u"da-vendere --giorni 3"_s, u"! opzione non valida: --giorni"_s);
    addRow(u"da-vendere --dal 01/03/2026"_s, u"! opzione non valida: --dal"_s);
    addRow(u"da-vendere --formato xlsx"_s, u"! il formato xlsx \u00E8 solo del comando esporta"_s);
    addRow(u"scarti --dal 31/03/2026 --al 01/03/2026"_s,
           u"! il giorno di --dal viene dopo quello di --al"_s);
    addRow(u"scarti --al 31/02/2026"_s, u"! data non valida per --al (GG/MM/AAAA): 31/02/2026"_s);
    addRow(u"scarti --codice A1"_s, u"! opzione non valida: --codice"_s);
    addRow(u"scarti --formato ods"_s, u"! il formato ods \u00E8 solo del comando esporta"_s);
}

void TestReportArgs::commandLines()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);

    QCOMPARE(outcome(parseReportArguments(words(line))), expected);
}

QTEST_GUILESS_MAIN(TestReportArgs)
#include "test_report_args.moc"
