#pragma once

#include <QByteArray>
#include <QDir>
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

// A store that cannot be used: "bad pair" (a pair that is not hexadecimal), "damaged hash",
// or "folder" (a directory where the file should be, which fails for root too).
inline bool writeUnusableStore(const QString& path, const QString& kind)
{
    if (kind == QStringLiteral("bad pair"))
        return writeStoreValue(path, QStringLiteral("0A01G535"));
    if (kind == QStringLiteral("damaged hash"))
        return writeStoreValue(path, QStringLiteral("$argon2id$v=19$broken"));
    if (kind == QStringLiteral("folder"))
        return QDir().mkdir(path);
    return false;
}
