#pragma once

#include "cli/report_run.h"

#include <QBuffer>
#include <QByteArray>
#include <QStringList>

// The report tool run in this process on `args`: its exit code and what it wrote.
struct Run
{
    int code = -1;
    QByteArray out;
    QByteArray err;
};

inline Run run(const QStringList& args)
{
    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    Run r;
    r.code = runReport(args, out, err);
    r.out = out.data();
    r.err = err.data();
    return r;
}
