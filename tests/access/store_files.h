#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Raw file helpers for the password store tests: what is on disk, byte for byte.

inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<unreadable>");
    return f.readAll();
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A store as an older installation wrote it: CRLF lines, one section, one key.
inline bool writeStoreValue(const QString& path, const QString& value)
{
    return writeBytes(path, "[Accesso]\r\nValore=" + value.toUtf8() + "\r\n");
}
