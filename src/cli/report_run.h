#pragma once

#include "archive/record.h"
#include "cli/desktop_notice.h"
#include "cli/photo_reader.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

class QIODevice;

// The report tool's exit codes.
enum ReportExit {
    // the whole list (or the export, or the counts) was written; for avvisi --notifica, also
    // when the notice could not be sent (said on stderr): the reminder's list is its result
    kExitOk = 0,
    kExitUnreadable = 1, // the archive could not be read, or the output could not be written
    kExitUsage = 2,      // the command line is wrong; the usage text was printed
    kExitDamaged = 3,    // the list ended at a damaged record; what came before was written
};

// Runs the tool on the arguments after the program name, writing results to `out` and
// messages to `err`; avvisi --notifica hands its notice to `sendNotice` (the desktop's
// notification service in the executable), codice reads its photo with `readPhoto` (Qt's
// image formats in the executable). Returns the exit code.
int runReport(const QStringList& arguments, QIODevice& out, QIODevice& err,
              const NoticeSender& sendNotice = {}, const PhotoReader& readPhoto = {});

// The output forms of a list: record numbers and cards in list order.
QByteArray csvOf(const QList<int>& numbers, const QList<TSchedaProdotto>& cards);
QByteArray jsonOf(const QList<int>& numbers, const QList<TSchedaProdotto>& cards);
