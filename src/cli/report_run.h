#pragma once

#include "archive/record.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

class QIODevice;

// The report tool's exit codes.
enum ReportExit {
    kExitOk = 0,         // the whole list (or the export) was written
    kExitUnreadable = 1, // the archive could not be read, or the output could not be written
    kExitUsage = 2,      // the command line is wrong; the usage text was printed
    kExitDamaged = 3,    // the list ended at a damaged record; what came before was written
};

// Runs the tool on the arguments after the program name, writing results to `out` and
// messages to `err`. Returns the exit code.
int runReport(const QStringList& arguments, QIODevice& out, QIODevice& err);

// The output forms of a list: record numbers and cards in list order.
QByteArray csvOf(const QList<int>& numbers, const QList<TSchedaProdotto>& cards);
QByteArray jsonOf(const QList<int>& numbers, const QList<TSchedaProdotto>& cards);
