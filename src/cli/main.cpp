// ostrivel-report: the product lists of the program on the command line, for scripts and
// scheduled jobs. It only reads the archive.
#include "cli/report_run.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QFile out;
    QFile err;
    if (!out.open(stdout, QIODevice::WriteOnly) || !err.open(stderr, QIODevice::WriteOnly))
        return kExitUnreadable;
    int code = runReport(QCoreApplication::arguments().mid(1), out, err);
    // A full disk or a closed pipe shows only when the buffered output is flushed.
    if (!out.flush() && code == kExitOk)
        code = kExitUnreadable;
    out.close();
    err.close();
    return code;
}
