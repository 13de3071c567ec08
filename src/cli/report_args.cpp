#include "cli/report_args.h"

#include "common/formats.h"
#include "common/text.h"
#include "lists/summary_counts.h"

#include <QList>
#include <QSet>
#include <QStringView>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// A usage error, when there is one.
using Complaint = std::optional<QString>;

// An option and what it sets: a switch sets `flag`; an option with a value hands the value to
// `take`, which stores it or says why it is wrong.
struct OptionRule
{
    QStringView name;
    Complaint (*take)(ReportOptions&, const QString&) = nullptr;
    bool ReportOptions::*flag = nullptr;
};

// The one argument a command takes beside its options, and the complaint when it is empty.
struct ArgumentRule
{
    QString ReportOptions::*member = nullptr; // none: the command takes no argument
    QString emptyText;
};

// A rule on the whole command line, checked once it is read.
struct FinalRule
{
    enum Kind {
        OptionGiven,    // `option` is given
        ArgumentGiven,  // the command's argument is given
        NoFormat,       // --formato is not given
        NoTextFormat,   // --formato, when given, is not testo
        NoWorkbook,     // not xlsx nor ods: they are the export's alone
        WorkbookToFile, // xlsx and ods go into a --file
        DaysInOrder,    // --dal, when given with --al, is not after it
    };
    Kind kind;
    QString text = {}; // the complaint; the workbook rules say their own
    QStringView option = {};
};

// A command: its name, its options, its argument, its final rules in the order they are
// checked, and its days when --giorni is not given.
struct CommandRule
{
    QStringView name;
    ReportCommand command;
    QList<OptionRule> options;
    ArgumentRule argument;
    QList<FinalRule> rules;
    int days = 0;
};

constexpr std::array<std::pair<QStringView, ReportFormat>, 5> kFormats = {{
    {u"testo", ReportFormat::Testo},
    {u"csv", ReportFormat::Csv},
    {u"json", ReportFormat::Json},
    {u"xlsx", ReportFormat::Xlsx},
    {u"ods", ReportFormat::Ods},
}};

QString formatName(ReportFormat format)
{
    for (const auto& [name, value] : kFormats) {
        if (value == format)
            return name.toString();
    }
    return {};
}

// A count of days: ASCII digits only, within the int range.
std::optional<int> dayCount(const QString& text)
{
    // Ten characters are enough for the largest int, 2147483647, and keep the sum below far from
    // overflowing its 64 bits. Leading zeros count towards the ten: "0000000007" gives 7, one more
    // zero is refused.
    if (text.isEmpty() || text.size() > 10)
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : text) {
        // Comparing with the ASCII digits refuses signs, spaces and the digits of other scripts,
        // so "-1" fails at its first character.
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    // "2147483648" has ten digits and gets through the loop, so the range must be tested before
    // the narrowing cast.
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

Complaint takeFolder(ReportOptions& options, const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral("la cartella indicata \u00E8 vuota");
    options.folder = text;
    return std::nullopt;
}

Complaint takeToday(ReportOptions& options, const QString& text)
{
    options.today = readDate(text);
    if (!options.today)
        return QStringLiteral("data non valida per --oggi (GG/MM/AAAA): %1").arg(text);
    return std::nullopt;
}

Complaint takeFormat(ReportOptions& options, const QString& text)
{
    for (const auto& [name, format] : kFormats) {
        if (text == name) {
            options.format = format;
            return std::nullopt;
        }
    }
    return QStringLiteral("formato sconosciuto: %1").arg(text);
}

Complaint takeDays(ReportOptions& options, const QString& text)
{
    const std::optional<int> days = dayCount(text);
    if (!days)
        return QStringLiteral("--giorni vuole un numero intero da 0 in su: %1").arg(text);
    options.days = *days;
    return std::nullopt;
}

Complaint takeFile(ReportOptions& options, const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral("il percorso di --file \u00E8 vuoto");
    options.file = text;
    return std::nullopt;
}

Complaint takeDestination(ReportOptions& options, const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral("la cartella di --destinazione \u00E8 vuota");
    options.destination = text;
    return std::nullopt;
}

Complaint takeCategory(ReportOptions& options, const QString& text)
{
    options.category = text;
    return std::nullopt;
}

// A day of movimenti's --dal or --al.
template <std::optional<QDate> ReportOptions::*Day>
Complaint takeDay(ReportOptions& options, const QString& text)
{
    options.*Day = readDate(text);
    if (!(options.*Day))
        return QStringLiteral("data non valida per %1 (GG/MM/AAAA): %2")
            .arg(Day == &ReportOptions::from ? u"--dal" : u"--al", text);
    return std::nullopt;
}

Complaint takeMovementCode(ReportOptions& options, const QString& text)
{
    options.movementCode = trimText(text);
    return std::nullopt;
}

// A reason by its journal text, letters a-z folded.
Complaint takeReason(ReportOptions& options, const QString& text)
{
    QStringList names;
    for (int r = 0; r <= int(MovementReason::Annullamento); ++r) {
        const QString name = reasonText(MovementReason(r));
        if (upperAZ(name) == upperAZ(trimText(text))) {
            options.reason = MovementReason(r);
            return std::nullopt;
        }
        names << name;
    }
    return QStringLiteral("causale sconosciuta: %1 (le causali sono: %2)")
        .arg(text, names.join(QStringLiteral(", ")));
}

template <std::size_t Field> Complaint takeSearch(ReportOptions& options, const QString& text)
{
    options.search[Field] = text;
    return std::nullopt;
}

// The options of every command, before or after it.
const QList<OptionRule> kGlobalOptions = {
    {u"--cartella", takeFolder},
    {u"--oggi", takeToday},
    {u"--formato", takeFormat},
};

// One entry a command. Its final rules are checked in the order listed, so the complaint
// said is the first that holds: scadenze's missing --giorni before a workbook it cannot
// write, verifica's missing backup after it.
QList<CommandRule> makeCommandRules()
{
    const OptionRule days{u"--giorni", takeDays};
    const FinalRule noWorkbook{FinalRule::NoWorkbook};
    const OptionRule from{u"--dal", takeDay<&ReportOptions::from>};
    const OptionRule to{u"--al", takeDay<&ReportOptions::to>};
    const FinalRule daysInOrder{FinalRule::DaysInOrder,
                                QStringLiteral("il giorno di --dal viene dopo quello di --al")};
    const QString importUsage =
        QStringLiteral("il comando importa mostra l'anteprima di un foglio e non importa nulla: "
                       "ostrivel-report importa FOGLIO --anteprima");
    // The search options, in the order of the search fields.
    static_assert(std::tuple_size_v<decltype(ReportOptions::search)> == 10);
    const QList<OptionRule> search = {
        {u"--codice", takeSearch<0>},
        {u"--costo", takeSearch<1>},
        {u"--nome", takeSearch<2>},
        {u"--categoria", takeSearch<3>},
        {u"--caratteristiche", takeSearch<4>},
        {u"--collocazione", takeSearch<5>},
        {u"--ditta", takeSearch<6>},
        {u"--agente", takeSearch<7>},
        {u"--documento", takeSearch<8>},
        {u"--note", takeSearch<9>},
    };
    return {
        {u"scadenze",
         ReportCommand::Scadenze,
         {days, {u"--categoria", takeCategory}},
         {},
         {{FinalRule::OptionGiven, QStringLiteral("il comando scadenze vuole --giorni N"),
           u"--giorni"},
          noWorkbook}},
        {u"sottoscorta", ReportCommand::Sottoscorta, {}, {}, {noWorkbook}},
        {u"da-saldare", ReportCommand::DaSaldare, {}, {}, {noWorkbook}},
        {u"cerca", ReportCommand::Cerca, search, {}, {noWorkbook}},
        // The export is the spreadsheet, or the cards in csv or json: never another format
        // than the one asked for. A workbook is a file of its own.
        {u"esporta",
         ReportCommand::Esporta,
         {{u"--file", takeFile}},
         {},
         {{FinalRule::NoTextFormat,
           QStringLiteral("il comando esporta non ha il formato testo: senza --formato scrive il "
                          "foglio di calcolo, con --formato csv o json tutte le schede in quel "
                          "formato")},
          {FinalRule::WorkbookToFile}}},
        {u"riepilogo", ReportCommand::Riepilogo, {days}, {}, {noWorkbook}, kSummaryDays},
        {u"avvisi",
         ReportCommand::Avvisi,
         {days, {u"--notifica", nullptr, &ReportOptions::notify}},
         {},
         {noWorkbook},
         kSummaryDays},
        {u"copia",
         ReportCommand::Copia,
         {{u"--destinazione", takeDestination}},
         {},
         {noWorkbook,
          {FinalRule::NoFormat,
           QStringLiteral("il comando copia non ha --formato: scrive sempre un file .zip")}}},
        {u"verifica",
         ReportCommand::Verifica,
         {},
         {&ReportOptions::zip, QStringLiteral("il percorso della copia di sicurezza \u00E8 vuoto")},
         {noWorkbook,
          {FinalRule::ArgumentGiven,
           QStringLiteral("il comando verifica vuole il file della copia di sicurezza: "
                          "ostrivel-report verifica COPIA.zip")},
          {FinalRule::NoFormat, QStringLiteral("il comando verifica non ha --formato: scrive "
                                               "sempre una riga di testo")}}},
        {u"importa",
         ReportCommand::Importa,
         {{u"--anteprima", nullptr, &ReportOptions::preview}},
         {&ReportOptions::sheet, QStringLiteral("il percorso del foglio \u00E8 vuoto")},
         {noWorkbook,
          {FinalRule::ArgumentGiven, importUsage},
          {FinalRule::OptionGiven, importUsage, u"--anteprima"}}},
        {u"movimenti",
         ReportCommand::Movimenti,
         {from, to, {u"--codice", takeMovementCode}, {u"--causale", takeReason}},
         {},
         {noWorkbook, daysInOrder}},
        {u"codice",
         ReportCommand::Codice,
         {},
         {&ReportOptions::photo, QStringLiteral("il percorso della foto \u00E8 vuoto")},
         {noWorkbook,
          {FinalRule::ArgumentGiven,
           QStringLiteral("il comando codice vuole il file della foto: ostrivel-report codice "
                          "FOTO.jpg")}}},
        {u"da-vendere", ReportCommand::DaVendere, {}, {}, {noWorkbook}},
        {u"scarti", ReportCommand::Scarti, {from, to}, {}, {noWorkbook, daysInOrder}},
    };
}

const QList<CommandRule>& commandRules()
{
    static const QList<CommandRule> rules = makeCommandRules();
    return rules;
}

template <typename Rule> const Rule* ruleNamed(const QList<Rule>& rules, const QString& name)
{
    const auto found =
        std::find_if(rules.begin(), rules.end(), [&](const Rule& r) { return r.name == name; });
    return found == rules.end() ? nullptr : &*found;
}

// The command line as read so far.
struct Reading
{
    ReportOptions options;
    const CommandRule* command = nullptr;
    QSet<QString> seen; // the options given
};

// An argument that is no option: the command, then its argument if it takes one.
Complaint readWord(Reading& r, const QString& arg)
{
    if (r.command && r.command->argument.member &&
        (r.options.*r.command->argument.member).isEmpty()) {
        if (arg.isEmpty())
            return r.command->argument.emptyText;
        r.options.*r.command->argument.member = arg;
        return std::nullopt;
    }
    if (r.command)
        return QStringLiteral("argomento inatteso: %1").arg(arg);
    r.command = ruleNamed(commandRules(), arg);
    if (!r.command)
        return QStringLiteral("comando sconosciuto: %1").arg(arg);
    return std::nullopt;
}

// The option at `i`, "--opzione valore" (moving `i` on to the value) or "--opzione=valore".
Complaint readOption(Reading& r, const QStringList& arguments, qsizetype& i)
{
    const QString& arg = arguments.at(i);
    QString name = arg;
    std::optional<QString> value;
    if (const qsizetype eq = arg.indexOf(u'='); eq > 0) {
        name = arg.left(eq);
        value = arg.mid(eq + 1);
    }
    // The option must belong to the tool or to the command given before it.
    const OptionRule* rule = ruleNamed(kGlobalOptions, name);
    if (!rule && r.command)
        rule = ruleNamed(r.command->options, name);
    if (!rule)
        return QStringLiteral("opzione non valida: %1").arg(name);
    if (r.seen.contains(name))
        return QStringLiteral("opzione ripetuta: %1").arg(name);
    r.seen.insert(name);
    if (rule->flag) {
        if (value)
            return QStringLiteral("l'opzione %1 non vuole un valore").arg(name);
        r.options.*rule->flag = true;
        return std::nullopt;
    }
    if (!value && i + 1 < arguments.size())
        value = arguments.at(++i);
    if (!value)
        return QStringLiteral("manca il valore dell'opzione %1").arg(name);
    return rule->take(r.options, *value);
}

Complaint broken(const FinalRule& rule, const Reading& r)
{
    const bool workbook =
        r.options.format == ReportFormat::Xlsx || r.options.format == ReportFormat::Ods;
    switch (rule.kind) {
    case FinalRule::OptionGiven:
        if (!r.seen.contains(rule.option.toString()))
            return rule.text;
        break;
    case FinalRule::ArgumentGiven:
        if ((r.options.*r.command->argument.member).isEmpty())
            return rule.text;
        break;
    case FinalRule::NoFormat:
        if (r.seen.contains(QStringLiteral("--formato")))
            return rule.text;
        break;
    case FinalRule::NoTextFormat:
        if (r.seen.contains(QStringLiteral("--formato")) && r.options.format == ReportFormat::Testo)
            return rule.text;
        break;
    case FinalRule::NoWorkbook:
        if (workbook)
            return QStringLiteral("il formato %1 \u00E8 solo del comando esporta")
                .arg(formatName(r.options.format));
        break;
    case FinalRule::DaysInOrder:
        if (r.options.from && r.options.to && *r.options.from > *r.options.to)
            return rule.text;
        break;
    case FinalRule::WorkbookToFile:
        if (workbook && !r.options.file)
            return QStringLiteral("il formato %1 scrive un file: indicare --file PERCORSO")
                .arg(formatName(r.options.format));
        break;
    }
    return std::nullopt;
}

// The missing options are what mark a failure for the caller; the text only says why.
ParsedArguments usageError(const QString& text)
{
    return {std::nullopt, text};
}

} // namespace

ParsedArguments parseReportArguments(const QStringList& arguments)
{
    Reading r;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (arg == u"-h" || arg == u"--help") {
            r.options.help = true;
            return {r.options, {}};
        }
        const Complaint complaint =
            arg.startsWith(u"--") ? readOption(r, arguments, i) : readWord(r, arg);
        if (complaint)
            return usageError(*complaint);
    }
    if (!r.command)
        return usageError(QStringLiteral("manca il comando"));
    for (const FinalRule& rule : r.command->rules) {
        if (const Complaint complaint = broken(rule, r))
            return usageError(*complaint);
    }
    r.options.command = r.command->command;
    if (!r.seen.contains(QStringLiteral("--giorni")))
        r.options.days = r.command->days;
    return {r.options, {}};
}

QString reportUsage()
{
    return QStringLiteral(
        "Uso: ostrivel-report [--cartella CARTELLA] [--oggi GG/MM/AAAA]\n"
        "                     [--formato testo|csv|json|xlsx|ods] COMANDO [OPZIONI]\n"
        "\n"
        "Elenca le schede dell'archivio dei prodotti come le finestre di riepilogo del\n"
        "programma e i movimenti di magazzino, fa copie di sicurezza dei dati e legge i\n"
        "codici a barre delle foto. Non scrive e non crea nulla nella cartella dei dati.\n"
        "\n"
        "Comandi:\n"
        "  scadenze --giorni N [--categoria TESTO]\n"
        "      prodotti scaduti o in scadenza entro N giorni da oggi (N da 0 in su); senza\n"
        "      categoria tutte le schede che ne hanno una, con una categoria solo quella\n"
        "      (testo intero, lettere a-z senza distinzione tra maiuscole e minuscole)\n"
        "  sottoscorta\n"
        "      merce in esaurimento: giacenza non superiore alla soglia di avviso\n"
        "  da-saldare\n"
        "      pagamenti non saldati\n"
        "  riepilogo [--giorni N]\n"
        "      quanti sono i prodotti scaduti o in scadenza oggi, quelli scaduti o in scadenza\n"
        "      entro N giorni (predefinito 7), quelli sotto la scorta minima e quelli da saldare:\n"
        "      ciascun numero \u00E8 quello delle righe del riepilogo corrispondente\n"
        "  avvisi [--giorni N] [--notifica]\n"
        "      il riepilogo e le righe dei prodotti scaduti o in scadenza entro N giorni\n"
        "      (predefinito 7); con --notifica anche una notifica sul desktop, se c'\u00E8 "
        "qualcosa\n"
        "      da segnalare. Se la notifica non pu\u00F2 essere inviata lo dice sullo standard\n"
        "      error e il codice di uscita resta quello dell'elenco\n"
        "  cerca [--codice T] [--costo T] [--nome T] [--categoria T] [--caratteristiche T]\n"
        "        [--collocazione T] [--ditta T] [--agente T] [--documento T] [--note T]\n"
        "      ricerca come nella finestra di ricerca: testo parziale, lettere a-z senza\n"
        "      distinzione tra maiuscole e minuscole\n"
        "  esporta [--file PERCORSO]\n"
        "      tutte le schede dell'archivio: il foglio di calcolo oppure, con --formato csv o\n"
        "      json, le schede in quel formato; scritte nel file indicato oppure, senza --file,\n"
        "      sullo standard output. Con --formato xlsx o ods, e --file, un foglio di calcolo\n"
        "      Excel o OpenDocument con le colonne del foglio di calcolo, in cui codici e testi\n"
        "      restano testi, costi, prezzi e giacenze sono numeri e la scadenza \u00E8 una data.\n"
        "      Il file non pu\u00F2 trovarsi nella cartella dell'archivio.\n"
        "  copia [--destinazione CARTELLA]\n"
        "      copia di sicurezza della cartella dei dati (archivio, foto, allegati, password,\n"
        "      movimenti e impostazioni) in un file Ostrivel-copia-AAAA-MM-GG-hhmmss.zip nella\n"
        "      cartella indicata oppure, senza --destinazione, nella cartella corrente; stampa il\n"
        "      percorso del file. La cartella non pu\u00F2 trovarsi nella cartella dei dati. Il\n"
        "      ripristino si fa dalla finestra iniziale del programma.\n"
        "  verifica COPIA.zip\n"
        "      controlla una copia di sicurezza senza ripristinarla e senza scrivere nulla:\n"
        "      fa tutti i controlli del ripristino (file integri, nomi, dimensioni e limiti,\n"
        "      file della password di accesso) tranne quello dello spazio libero sul disco, e\n"
        "      dice se il ripristino la accetterebbe, con il numero di schede, foto e allegati\n"
        "      e la data della copia\n"
        "  importa FOGLIO --anteprima\n"
        "      mostra che cosa farebbe l'importazione del foglio (CSV, .xlsx, .ods o il file\n"
        "      Magazzino.xls) nell'archivio, come l'anteprima della finestra Importa, senza\n"
        "      scrivere nulla: la riga delle intestazioni, il campo di ogni colonna, poi ogni\n"
        "      riga del foglio con il suo numero e l'esito (nuova, aggiornata, invariata,\n"
        "      ambigua, scartata) con il motivo o le modifiche, infine i conteggi\n"
        "  movimenti [--dal GG/MM/AAAA] [--al GG/MM/AAAA] [--codice CODICE] [--causale C]\n"
        "      i movimenti di magazzino del file Movimenti.csv, nell'ordine del file: dal\n"
        "      giorno --dal al giorno --al (compresi), di un codice (intero, esatto) e di una\n"
        "      causale (Carico, Vendita, Scarto scaduto, Scarto danneggiato, Scarto altro,\n"
        "      Rettifica, Importazione, Annullamento; lettere a-z senza distinzione tra\n"
        "      maiuscole e minuscole); in testo, alla fine, i totali delle entrate e delle\n"
        "      uscite. Le righe del file che non si possono leggere sono saltate e segnalate\n"
        "      sullo standard error\n"
        "  codice FOTO\n"
        "      i codici a barre che si leggono nella foto (JPEG, PNG, BMP...; fino a 64\n"
        "      milioni di pixel): il formato e il testo di ciascuno e, per un codice GS1, il\n"
        "      GTIN, la scadenza e il lotto. Legge solo la foto, non la cartella dei dati\n"
        "  da-vendere\n"
        "      i lotti da vendere subito: con giacenza e in scadenza da oggi entro i giorni di\n"
        "      anticipo della loro categoria (file Impostazioni.ini, sezione [Anticipo];\n"
        "      predefiniti 7 giorni), dal primo che scade; per ciascuno il valore al costo e al\n"
        "      prezzo, il ribasso consigliato (sezione [Ribassi]; predefiniti 20% entro 7\n"
        "      giorni, 40% entro 3, 60% l'ultimo giorno) e il prezzo ribassato. I lotti gi\u00E0\n"
        "      scaduti non sono elencati\n"
        "  scarti [--dal GG/MM/AAAA] [--al GG/MM/AAAA]\n"
        "      la merce scartata (causali Scarto scaduto, Scarto danneggiato, Scarto altro;\n"
        "      senza gli scarti annullati) per mese e categoria, dal giorno --dal al giorno --al\n"
        "      (compresi): i pezzi, il loro costo e la quota sui pezzi ricevuti (Carico) nello\n"
        "      stesso mese e categoria. La categoria \u00E8 quella della scheda del movimento, se\n"
        "      ha ancora lo stesso codice, altrimenti \"(senza categoria)\"\n"
        "\n"
        "Opzioni:\n"
        "  --cartella CARTELLA  cartella dell'archivio; senza questa opzione, la cartella\n"
        "                       indicata dalla variabile OSTRIVEL_CARTELLA, altrimenti la\n"
        "                       cartella del programma se \u00E8 possibile scriverci,\n"
        "                       altrimenti $XDG_DATA_HOME/Ostrivel (~/.local/share/Ostrivel):\n"
        "                       la stessa cartella dei dati del programma ostrivel\n"
        "  --oggi GG/MM/AAAA    data da considerare come oggi (predefinita: la data di oggi)\n"
        "  --formato FORMATO    testo: le righe di riepilogo della finestra (predefinito);\n"
        "                       csv o json: numero di scheda e campi di ogni scheda elencata\n"
        "                       (riepilogo: i conteggi con i loro nomi; avvisi: i conteggi,\n"
        "                       poi le schede; movimenti: i campi di ogni movimento; codice:\n"
        "                       i campi di ogni codice letto; da-vendere: i lotti con i loro\n"
        "                       valori; scarti: le righe per mese e categoria);\n"
        "                       xlsx o ods: solo per esporta --file\n"
        "  -h, --help           mostra questo aiuto\n"
        "\n"
        "Codici di uscita:\n"
        "  0  elenco completo (anche quando chi legge l'uscita smette prima della fine, e\n"
        "     quando la notifica di avvisi --notifica non \u00E8 stata inviata); per verifica,\n"
        "     copia di sicurezza integra; per codice, foto letta, anche senza alcun codice\n"
        "  1  cartella, archivio o file dei movimenti illeggibile, oppure uscita o file non\n"
        "     scrivibile (anche la copia di sicurezza), oppure copia da verificare\n"
        "     illeggibile, oppure foglio da importare illeggibile o rifiutato, oppure foto\n"
        "     illeggibile o troppo grande\n"
        "  2  uso errato del comando, oppure --file o --destinazione indicano un file o una\n"
        "     cartella nella cartella dell'archivio\n"
        "  3  elenco interrotto a una scheda danneggiata (sono stampate le schede precedenti),\n"
        "     oppure copia di sicurezza che il ripristino rifiuterebbe (danneggiata, non di\n"
        "     Ostrivel, con percorsi non sicuri o una password inutilizzabile)\n"
        "\n"
        "I messaggi dicono la causa di un errore; i dettagli del sistema si ottengono con\n"
        "QT_LOGGING_RULES=\"ostrivel.report.debug=true\".\n");
}
