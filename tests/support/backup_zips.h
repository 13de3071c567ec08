#pragma once

#include "access/password_store.h"

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QString>

#include <zip.h>

#include <sys/stat.h>
#include <vector>

// Zips made by hand for the backup tests: hostile, damaged or foreign ones, built in the test.

// One entry of a zip made by hand; `link` stores it as a symbolic link to its bytes.
struct Crafted
{
    QString name;
    QByteArray bytes;
    bool link = false;
};

// The description of a backup of an empty archive.
inline const QByteArray kManifest =
    "[Ostrivel-copia]\nformato=1\nschede=0\ndata=2026-03-01T10:00:00\nfoto=0\nallegati=0\n";

// Writes the zip of `entries` at `path`; its path, or an empty one when libzip failed.
inline QString craftZip(const QString& path, const std::vector<Crafted>& entries)
{
    int code = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip)
        return {};
    std::vector<QByteArray> kept; // the buffers live until the zip is closed
    kept.reserve(entries.size());
    for (const Crafted& entry : entries) {
        kept.push_back(entry.bytes);
        zip_source_t* source =
            zip_source_buffer(zip, kept.back().constData(), zip_uint64_t(kept.back().size()), 0);
        const zip_int64_t index = zip_file_add(zip, entry.name.toUtf8().constData(), source, 0);
        if (index < 0) {
            zip_source_free(source);
            zip_discard(zip);
            return {};
        }
        if (entry.link)
            zip_file_set_external_attributes(zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(S_IFLNK | 0777) << 16);
    }
    if (zip_close(zip) != 0) {
        zip_discard(zip);
        return {};
    }
    return path;
}

// The text of a password store that lets `password` in (hashed once per run: hashing is slow).
inline QByteArray storeText(const char* password)
{
    static QMap<QByteArray, QByteArray> made;
    QByteArray& text = made[password];
    if (text.isEmpty())
        text = "[Accesso]\r\nValore=" + storedValueFor(QString::fromLatin1(password)).toLatin1() +
               "\r\n";
    return text;
}
