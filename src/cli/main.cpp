// ostrivel-report: the product lists of the program on the command line, for scripts and
// scheduled jobs. It only reads the archive (and, for codice, a photo).
#include "cli/desktop_notice.h"
#include "cli/photo_reader.h"
#include "cli/report_run.h"

#include <QCoreApplication>
#include <QFile>

#include <csignal>
#include <cstdio>

int main(int argc, char* argv[])
{
#ifdef SIGPIPE
    // A reader that stops early (a closed pipe) shows as a failing write, which ends the run
    // quietly, instead of a signal that kills it.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    QCoreApplication app(argc, argv);
    // The descriptors themselves, unbuffered (the lists are written in large pieces already):
    // every failing write is seen where it happens and reported with its cause, short outputs
    // included.
    QFile out;
    QFile err;
    if (!out.open(fileno(stdout), QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        !err.open(fileno(stderr), QIODevice::WriteOnly | QIODevice::Unbuffered))
        return kExitUnreadable;
    return runReport(QCoreApplication::arguments().mid(1), out, err, sendDesktopNotice,
                     readGreyPhoto);
}
