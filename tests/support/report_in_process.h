#pragma once

#include "cli/report_run.h"

#include <QBuffer>
#include <QByteArray>
#include <QStringList>

// The report tool run in this process on `args`: its exit code and what it wrote. codice reads
// its photo with `readPhoto` (readGreyPhoto, as the executable does).
struct Run
{
    int code = -1;
    QByteArray out;
    QByteArray err;
};

inline Run run(const QStringList& args, const PhotoReader& readPhoto = {})
{
    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    Run r;
    r.code = runReport(args, out, err, {}, readPhoto);
    r.out = out.data();
    r.err = err.data();
    return r;
}
