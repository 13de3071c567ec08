#pragma once

#include <QString>
#include <QStringList>

// The command line of the window program.
struct ProgramOptions
{
    bool help = false;
    bool version = false;
    QString folder;      // --cartella; empty when not given
    QStringList unknown; // arguments that are not the program's (Qt's own come first)
    QString error;       // a usage error of the program's own options
};

// Reads the arguments after the program name: -h/--help, --version, --cartella CARTELLA or
// --cartella=CARTELLA. Other arguments go to `unknown`, so that start-up can read the command
// line once before Qt takes its own options out of it and once after.
ProgramOptions parseProgramOptions(const QStringList& arguments);

// The Italian help text and the version line.
QString programUsage();
QString programVersion();
