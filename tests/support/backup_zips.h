#pragma once

#include "access/password_store.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QMap>
#include <QString>

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <vector>

// Zips made by hand for the backup tests: hostile, damaged or foreign ones, built in the test.

// One entry of a zip made by hand; `link` stores it as a symbolic link to its bytes. With
// `zeros`, the entry is that many zero bytes instead, made as libzip reads them: a huge entry
// needs no memory.
struct Crafted
{
    QString name;
    QByteArray bytes;
    bool link = false;
    qint64 zeros = 0;
};

// The libzip source of `left` zero bytes.
inline zip_int64_t zeroSource(void* state, void* data, zip_uint64_t length,
                              zip_source_cmd_t command)
{
    auto* left = static_cast<qint64*>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_FREE:
        delete left;
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_READ: {
        const zip_uint64_t n = std::min<zip_uint64_t>(length, zip_uint64_t(*left));
        std::memset(data, 0, n);
        *left -= qint64(n);
        return zip_int64_t(n);
    }
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_FREE, ZIP_SOURCE_SUPPORTS,
                                              -1);
    default:
        return -1;
    }
}

// The description of a backup of an empty archive.
inline const QByteArray kManifest =
    "[Ostrivel-copia]\nformato=1\nschede=0\ndata=2026-03-01T10:00:00\nfoto=0\nallegati=0\n";

// Writes the zip of `entries` at `path`; its path, or an empty one when libzip failed.
// The declared size of the entry `name` set to `size` in the zip's bytes, in its local and its
// central header alike (as a zip lying about its sizes has it, consistently); false when the
// entry is not found twice.
inline bool setDeclaredSize(QByteArray& zip, const QByteArray& name, quint32 size)
{
    const auto put = [&zip, size](qsizetype at) {
        for (int i = 0; i < 4; ++i)
            zip[at + i] = char((size >> (8 * i)) & 0xFF);
    };
    const auto nameAt = [&zip](qsizetype at) {
        return int(uchar(zip[at])) | int(uchar(zip[at + 1])) << 8;
    };
    int found = 0;
    for (qsizetype at = 0; at + 46 <= zip.size(); ++at) {
        if (zip.mid(at, 4) == QByteArray("PK\x03\x04", 4) && nameAt(at + 26) == name.size() &&
            zip.mid(at + 30, name.size()) == name) {
            put(at + 22);
            ++found;
        } else if (zip.mid(at, 4) == QByteArray("PK\x01\x02", 4) &&
                   nameAt(at + 28) == name.size() && zip.mid(at + 46, name.size()) == name) {
            put(at + 24);
            ++found;
        }
    }
    return found == 2;
}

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
        zip_source_t* source = entry.zeros > 0
                                   ? zip_source_function(zip, zeroSource, new qint64(entry.zeros))
                                   : zip_source_buffer(zip, kept.back().constData(),
                                                       zip_uint64_t(kept.back().size()), 0);
        const zip_int64_t index = zip_file_add(zip, entry.name.toUtf8().constData(), source, 0);
        if (index < 0) {
            zip_source_free(source);
            zip_discard(zip);
            return {};
        }
        // Zeros in the fastest deflate: large entries are quick to make and to read.
        if (entry.zeros > 0)
            zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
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

// True when the file holds `size` zero bytes, read a block at a time.
inline bool holdsZeros(const QString& path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() != size)
        return false;
    QByteArray block(1 << 20, '\0');
    while (qint64 n = file.read(block.data(), block.size())) {
        if (n < 0 || std::any_of(block.cbegin(), block.cbegin() + n, [](char c) { return c; }))
            return false;
    }
    return true;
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
