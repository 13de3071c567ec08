#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The lists --apri opens after the login (the daily reminder's notice asks for them).
enum class OpenList {
    Scadenze,    // the expired products
    Sottoscorta, // the stock alert list
    DaSaldare,   // the unpaid list
    DaVendere,   // the lots to sell first
};

// The list of an --apri value, if it names one.
std::optional<OpenList> openListNamed(const QString& name);

// The command line of the window program.
struct ProgramOptions
{
    bool help = false;
    bool version = false;
    QString folder;               // --cartella; empty when not given
    std::optional<OpenList> open; // --apri
    QStringList unknown;          // arguments that are not the program's (Qt's own come first)
    QString error;                // a usage error of the program's own options
};

// Reads the arguments after the program name: -h/--help, --version, --cartella CARTELLA or
// --cartella=CARTELLA, --apri LISTA or --apri=LISTA. Other arguments go to `unknown`, so that
// start-up can read the command line once before Qt takes its own options out of it and once after.
ProgramOptions parseProgramOptions(const QStringList& arguments);

// Whether Qt can be expected to open windows: on Linux it aborts when no display server is
// named and no platform is chosen, so start-up answers on the terminal instead.
// `environment` gives QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY.
bool windowsCanOpen(const QStringList& arguments,
                    const std::function<QString(const char*)>& environment);

// The Italian message when no display can be reached.
QString noDisplayMessage();

// The Italian help text and the version line.
QString programUsage();
QString programVersion();
