#pragma once

#include <QFile>
#include <QString>

// A stand-in for the window program at `path`: a shell script that writes its arguments, on
// one line, into `record` (whole or not at all).
inline bool writeFakeProgram(const QString& path, const QString& record)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray to = record.toUtf8();
    file.write("#!/bin/sh\necho \"$*\" > '" + to + ".part' && mv '" + to + ".part' '" + to + "'\n");
    file.close();
    return file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}
