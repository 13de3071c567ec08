#include "cli/report_args.h"

#include "common/formats.h"
#include "lists/summary_counts.h"

#include <QSet>

#include <algorithm>
#include <limits>

namespace {

// The search options, in the order of the search fields.
const std::array<QString, 10> kSearchOptions = {
    QStringLiteral("--codice"),
    QStringLiteral("--costo"),
    QStringLiteral("--nome"),
    QStringLiteral("--categoria"),
    QStringLiteral("--caratteristiche"),
    QStringLiteral("--collocazione"),
    QStringLiteral("--ditta"),
    QStringLiteral("--agente"),
    QStringLiteral("--documento"),
    QStringLiteral("--note"),
};

std::optional<ReportCommand> commandNamed(const QString& name)
{
    if (name == u"scadenze")
        return ReportCommand::Scadenze;
    if (name == u"sottoscorta")
        return ReportCommand::Sottoscorta;
    if (name == u"da-saldare")
        return ReportCommand::DaSaldare;
    if (name == u"cerca")
        return ReportCommand::Cerca;
    if (name == u"esporta")
        return ReportCommand::Esporta;
    if (name == u"riepilogo")
        return ReportCommand::Riepilogo;
    if (name == u"avvisi")
        return ReportCommand::Avvisi;
    if (name == u"copia")
        return ReportCommand::Copia;
    if (name == u"verifica")
        return ReportCommand::Verifica;
    if (name == u"importa")
        return ReportCommand::Importa;
    return std::nullopt;
}

// A count of days: ASCII digits only, within the int range.
std::optional<int> dayCount(const QString& text)
{
    if (text.isEmpty() || text.size() > 10)
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

ParsedArguments usageError(const QString& text)
{
    return {std::nullopt, text};
}

} // namespace

ParsedArguments parseReportArguments(const QStringList& arguments)
{
    ReportOptions options;
    std::optional<ReportCommand> command;
    bool daysGiven = false;
    QSet<QString> seen;

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (arg == u"-h" || arg == u"--help") {
            options.help = true;
            return {options, {}};
        }
        if (!arg.startsWith(u"--")) {
            // The one argument of a command: the backup verifica checks.
            if (command == ReportCommand::Verifica && options.zip.isEmpty()) {
                if (arg.isEmpty())
                    return usageError(
                        QStringLiteral("il percorso della copia di sicurezza \u00E8 vuoto"));
                options.zip = arg;
                continue;
            }
            // ... and the sheet importa previews.
            if (command == ReportCommand::Importa && options.sheet.isEmpty()) {
                if (arg.isEmpty())
                    return usageError(QStringLiteral("il percorso del foglio \u00E8 vuoto"));
                options.sheet = arg;
                continue;
            }
            if (command)
                return usageError(QStringLiteral("argomento inatteso: %1").arg(arg));
            command = commandNamed(arg);
            if (!command)
                return usageError(QStringLiteral("comando sconosciuto: %1").arg(arg));
            continue;
        }
        QString name = arg;
        std::optional<QString> value;
        if (const qsizetype eq = arg.indexOf(u'='); eq > 0) {
            name = arg.left(eq);
            value = arg.mid(eq + 1);
        }
        auto takeValue = [&]() -> std::optional<QString> {
            if (value)
                return value;
            if (i + 1 >= arguments.size())
                return std::nullopt;
            return arguments.at(++i);
        };

        // The option must belong to the tool or to the command given before it.
        const bool global = name == u"--cartella" || name == u"--oggi" || name == u"--formato";
        const qsizetype searchIndex =
            std::find(kSearchOptions.begin(), kSearchOptions.end(), name) - kSearchOptions.begin();
        bool known = global;
        if (!global && command) {
            switch (*command) {
            case ReportCommand::Scadenze:
                known = name == u"--giorni" || name == u"--categoria";
                break;
            case ReportCommand::Cerca:
                known = searchIndex < qsizetype(kSearchOptions.size());
                break;
            case ReportCommand::Esporta:
                known = name == u"--file";
                break;
            case ReportCommand::Riepilogo:
                known = name == u"--giorni";
                break;
            case ReportCommand::Avvisi:
                known = name == u"--giorni" || name == u"--notifica";
                break;
            case ReportCommand::Copia:
                known = name == u"--destinazione";
                break;
            case ReportCommand::Importa:
                known = name == u"--anteprima";
                break;
            case ReportCommand::Sottoscorta:
            case ReportCommand::DaSaldare:
            case ReportCommand::Verifica:
                break;
            }
        }
        if (!known)
            return usageError(QStringLiteral("opzione non valida: %1").arg(name));
        if (seen.contains(name))
            return usageError(QStringLiteral("opzione ripetuta: %1").arg(name));
        seen.insert(name);
        // The options that are a switch, with no value.
        if (name == u"--notifica" || name == u"--anteprima") {
            if (value)
                return usageError(QStringLiteral("l'opzione %1 non vuole un valore").arg(name));
            (name == u"--notifica" ? options.notify : options.preview) = true;
            continue;
        }
        const std::optional<QString> text = takeValue();
        if (!text)
            return usageError(QStringLiteral("manca il valore dell'opzione %1").arg(name));

        if (name == u"--cartella") {
            if (text->isEmpty())
                return usageError(QStringLiteral("la cartella indicata \u00E8 vuota"));
            options.folder = *text;
        } else if (name == u"--oggi") {
            options.today = readDate(*text);
            if (!options.today)
                return usageError(
                    QStringLiteral("data non valida per --oggi (GG/MM/AAAA): %1").arg(*text));
        } else if (name == u"--formato") {
            if (*text == u"testo")
                options.format = ReportFormat::Testo;
            else if (*text == u"csv")
                options.format = ReportFormat::Csv;
            else if (*text == u"json")
                options.format = ReportFormat::Json;
            else if (*text == u"xlsx")
                options.format = ReportFormat::Xlsx;
            else if (*text == u"ods")
                options.format = ReportFormat::Ods;
            else
                return usageError(QStringLiteral("formato sconosciuto: %1").arg(*text));
        } else if (name == u"--giorni") {
            const std::optional<int> days = dayCount(*text);
            if (!days)
                return usageError(
                    QStringLiteral("--giorni vuole un numero intero da 0 in su: %1").arg(*text));
            options.days = *days;
            daysGiven = true;
        } else if (name == u"--file") {
            if (text->isEmpty())
                return usageError(QStringLiteral("il percorso di --file \u00E8 vuoto"));
            options.file = *text;
        } else if (name == u"--destinazione") {
            if (text->isEmpty())
                return usageError(QStringLiteral("la cartella di --destinazione \u00E8 vuota"));
            options.destination = *text;
        } else if (*command == ReportCommand::Scadenze) {
            options.category = *text; // --categoria
        } else {
            options.search[std::size_t(searchIndex)] = *text;
        }
    }

    if (!command)
        return usageError(QStringLiteral("manca il comando"));
    if (*command == ReportCommand::Scadenze && !daysGiven)
        return usageError(QStringLiteral("il comando scadenze vuole --giorni N"));
    if ((*command == ReportCommand::Riepilogo || *command == ReportCommand::Avvisi) && !daysGiven)
        options.days = kSummaryDays;
    // The export is the spreadsheet, or the cards in csv or json: never another format than
    // the one asked for.
    if (*command == ReportCommand::Esporta && seen.contains(QStringLiteral("--formato")) &&
        options.format == ReportFormat::Testo)
        return usageError(QStringLiteral("il comando esporta non ha il formato testo: senza "
                                         "--formato scrive il foglio di calcolo, con --formato "
                                         "csv o json tutte le schede in quel formato"));
    // A workbook is a file of its own: only the export writes one, and only into a file.
    if (options.format == ReportFormat::Xlsx || options.format == ReportFormat::Ods) {
        const QString format =
            options.format == ReportFormat::Xlsx ? QStringLiteral("xlsx") : QStringLiteral("ods");
        if (*command != ReportCommand::Esporta)
            return usageError(
                QStringLiteral("il formato %1 \u00E8 solo del comando esporta").arg(format));
        if (!options.file)
            return usageError(QStringLiteral("il formato %1 scrive un file: indicare --file "
                                             "PERCORSO")
                                  .arg(format));
    }
    if (*command == ReportCommand::Copia && seen.contains(QStringLiteral("--formato")))
        return usageError(QStringLiteral("il comando copia non ha --formato: scrive sempre un "
                                         "file .zip"));
    if (*command == ReportCommand::Verifica && options.zip.isEmpty())
        return usageError(QStringLiteral("il comando verifica vuole il file della copia di "
                                         "sicurezza: ostrivel-report verifica COPIA.zip"));
    if (*command == ReportCommand::Verifica && seen.contains(QStringLiteral("--formato")))
        return usageError(QStringLiteral("il comando verifica non ha --formato: scrive sempre "
                                         "una riga di testo"));
    if (*command == ReportCommand::Importa && (options.sheet.isEmpty() || !options.preview))
        return usageError(QStringLiteral("il comando importa mostra l'anteprima di un foglio e "
                                         "non importa nulla: ostrivel-report importa FOGLIO "
                                         "--anteprima"));
    options.command = *command;
    return {options, {}};
}

QString reportUsage()
{
    return QStringLiteral(
        "Uso: ostrivel-report [--cartella CARTELLA] [--oggi GG/MM/AAAA]\n"
        "                     [--formato testo|csv|json|xlsx|ods] COMANDO [OPZIONI]\n"
        "\n"
        "Elenca le schede dell'archivio dei prodotti come le finestre di riepilogo del\n"
        "programma, e ne fa copie di sicurezza. Non scrive e non crea nulla nella cartella\n"
        "dei dati.\n"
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
        "      copia di sicurezza della cartella dei dati (archivio, foto, allegati e password)\n"
        "      in un file Ostrivel-copia-AAAA-MM-GG-hhmmss.zip nella cartella indicata oppure,\n"
        "      senza --destinazione, nella cartella corrente; stampa il percorso del file. La\n"
        "      cartella non pu\u00F2 trovarsi nella cartella dei dati. Il ripristino si fa dalla\n"
        "      finestra iniziale del programma.\n"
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
        "                       poi le schede); xlsx o ods: solo per esporta --file\n"
        "  -h, --help           mostra questo aiuto\n"
        "\n"
        "Codici di uscita:\n"
        "  0  elenco completo (anche quando chi legge l'uscita smette prima della fine, e\n"
        "     quando la notifica di avvisi --notifica non \u00E8 stata inviata); per verifica,\n"
        "     copia di sicurezza integra\n"
        "  1  cartella o archivio illeggibile, oppure uscita o file non scrivibile (anche la\n"
        "     copia di sicurezza), oppure copia da verificare illeggibile, oppure foglio da\n"
        "     importare illeggibile o rifiutato\n"
        "  2  uso errato del comando, oppure --file o --destinazione indicano un file o una\n"
        "     cartella nella cartella dell'archivio\n"
        "  3  elenco interrotto a una scheda danneggiata (sono stampate le schede precedenti),\n"
        "     oppure copia di sicurezza che il ripristino rifiuterebbe (danneggiata, non di\n"
        "     Ostrivel, con percorsi non sicuri o una password inutilizzabile)\n"
        "\n"
        "I messaggi dicono la causa di un errore; i dettagli del sistema si ottengono con\n"
        "QT_LOGGING_RULES=\"ostrivel.report.debug=true\".\n");
}
