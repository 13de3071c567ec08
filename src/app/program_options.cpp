#include "app/program_options.h"

std::optional<OpenList> openListNamed(const QString& name)
{
    if (name == u"scadenze")
        return OpenList::Scadenze;
    if (name == u"sottoscorta")
        return OpenList::Sottoscorta;
    if (name == u"da-saldare")
        return OpenList::DaSaldare;
    if (name == u"da-vendere")
        return OpenList::DaVendere;
    return std::nullopt;
}

namespace {

// The value of option `name` at argument `i`, which is "--name" or "--name=VALUE": the value
// after "=" or the next argument (`i` moved past it); nothing, with the error set, when missing.
std::optional<QString> optionValue(const QStringList& arguments, qsizetype& i, QStringView name,
                                   QString& error)
{
    const QString& arg = arguments.at(i);
    if (arg != name)
        return arg.mid(name.size() + 1);
    if (i + 1 < arguments.size())
        return arguments.at(++i);
    error = QStringLiteral("manca il valore dell'opzione %1").arg(name);
    return std::nullopt;
}

} // namespace

ProgramOptions parseProgramOptions(const QStringList& arguments)
{
    ProgramOptions options;
    bool folderGiven = false;
    bool openGiven = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (arg == u"-h" || arg == u"--help") {
            options.help = true;
        } else if (arg == u"--version") {
            options.version = true;
        } else if (arg == u"--apri" || arg.startsWith(u"--apri=")) {
            const std::optional<QString> value =
                optionValue(arguments, i, u"--apri", options.error);
            if (!value)
                continue;
            options.open = openListNamed(*value);
            if (openGiven)
                options.error = QStringLiteral("opzione ripetuta: --apri");
            else if (!options.open)
                options.error = QStringLiteral("elenco sconosciuto per --apri: \"%1\" (si pu\u00F2 "
                                               "indicare scadenze, sottoscorta, da-saldare o "
                                               "da-vendere)")
                                    .arg(*value);
            openGiven = true;
        } else if (arg == u"--cartella" || arg.startsWith(u"--cartella=")) {
            const std::optional<QString> value =
                optionValue(arguments, i, u"--cartella", options.error);
            if (!value)
                continue;
            if (folderGiven)
                options.error = QStringLiteral("opzione ripetuta: --cartella");
            else if (value->isEmpty())
                options.error = QStringLiteral("la cartella indicata \u00E8 vuota");
            folderGiven = true;
            options.folder = *value;
        } else {
            options.unknown.append(arg);
        }
    }
    return options;
}

bool windowsCanOpen(const QStringList& arguments,
                    const std::function<QString(const char*)>& environment)
{
#ifdef Q_OS_LINUX
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        // A variable that is set but empty counts as missing.
        if (!environment(name).isEmpty())
            return true;
    }
    // Qt takes -platform with one dash or two, its value apart or after '='.
    for (const QString& arg : arguments) {
        if (arg == u"-platform" || arg == u"--platform" || arg.startsWith(u"-platform=") ||
            arg.startsWith(u"--platform="))
            return true;
    }
    return false;
#else
    Q_UNUSED(arguments);
    Q_UNUSED(environment);
    return true;
#endif
}

QString noDisplayMessage()
{
    return QStringLiteral("nessuno schermo disponibile: il programma ha bisogno di una sessione "
                          "grafica (la variabile DISPLAY o WAYLAND_DISPLAY non \u00E8 impostata)");
}

QString programUsage()
{
    return QStringLiteral(
        "Uso: ostrivel [--cartella CARTELLA] [--apri LISTA]\n"
        "\n"
        "Ostrivel tiene le schede dei prodotti in magazzino, con le scadenze, la merce in\n"
        "esaurimento e i pagamenti da saldare. Si entra con la password; la prima \u00E8\n"
        "\"girasolebianco\" e si pu\u00F2 cambiare con \"Cambia password\".\n"
        "\n"
        "Opzioni:\n"
        "  --cartella CARTELLA  cartella dei dati: archivio, foto, allegati e password\n"
        "  --apri LISTA         dopo l'accesso apre un elenco: scadenze, sottoscorta,\n"
        "                       da-saldare o da-vendere (lo usa il promemoria quotidiano)\n"
        "  -h, --help           mostra questo aiuto\n"
        "  --version            mostra la versione\n"
        "\n"
        "La cartella dei dati \u00E8, nell'ordine:\n"
        "  1. quella indicata con --cartella;\n"
        "  2. quella indicata dalla variabile d'ambiente OSTRIVEL_CARTELLA;\n"
        "  3. la cartella del programma, se \u00E8 possibile scriverci (una copia portatile,\n"
        "     una chiavetta USB, una cartella condivisa in rete);\n"
        "  4. altrimenti $XDG_DATA_HOME/Ostrivel (di solito ~/.local/share/Ostrivel),\n"
        "     creata al primo avvio con la password iniziale.\n"
        "Una cartella indicata con --cartella o con OSTRIVEL_CARTELLA deve esistere e deve\n"
        "essere possibile scriverci. ostrivel-report legge la stessa cartella.\n");
}

QString programVersion()
{
    return QStringLiteral(
        "Ostrivel " OSTRIVEL_VERSION "\n"
        "Licenza GPL-3.0-or-later: GNU General Public License, versione 3 o successiva\n"
        "<https://www.gnu.org/licenses/gpl-3.0.html>.\n"
        "Questo programma \u00E8 software libero: \u00E8 possibile modificarlo e ridistribuirlo.\n"
        "Non c'\u00E8 alcuna garanzia, nei limiti consentiti dalla legge.\n");
}
