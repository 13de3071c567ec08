#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <zip.h>

#include <algorithm>
#include <utility>
#include <vector>

// A zip file of the given entries (name, bytes), written with libzip into a temporary folder
// and returned as bytes: the workbooks of the import tests are made in the test itself.
inline QByteArray zipBytes(const QList<std::pair<QString, QByteArray>>& entries)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.zip"));
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        return {};
    for (const auto& [name, bytes] : entries) {
        zip_source_t* source =
            zip_source_buffer(zip, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (!source || zip_file_add(zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            zip_discard(zip);
            return {};
        }
    }
    if (zip_close(zip) != 0) {
        zip_discard(zip);
        return {};
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The entries of a zip and one more, `name`, of `size` bytes: `head`, then blanks, then `tail`.
// The large entry is handed to libzip as a stream, so a test never holds it whole: a workbook
// part that inflates to many megabytes from a zip of a few hundred kilobytes.
struct LargeEntry
{
    QString name;
    QByteArray head;
    qint64 size = 0;
    QByteArray tail;
};

namespace zip_writer_detail {

struct Stream
{
    const LargeEntry* entry = nullptr;
    qint64 at = 0;
};

inline zip_int64_t streamRead(void* state, void* data, zip_uint64_t length, zip_source_cmd_t cmd)
{
    auto* stream = static_cast<Stream*>(state);
    const LargeEntry& entry = *stream->entry;
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        stream->at = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        const qint64 n = std::min<qint64>(qint64(length), entry.size - stream->at);
        char* out = static_cast<char*>(data);
        for (qint64 i = 0; i < n; ++i) {
            const qint64 at = stream->at + i;
            const qint64 fromTail = at - (entry.size - entry.tail.size());
            out[i] = at < entry.head.size() ? entry.head[at]
                     : fromTail >= 0        ? entry.tail[fromTail]
                                            : ' ';
        }
        stream->at += n;
        return n;
    }
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* stat = static_cast<zip_stat_t*>(data);
        zip_stat_init(stat);
        stat->size = zip_uint64_t(entry.size);
        stat->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: {
        int* codes = static_cast<int*>(data);
        codes[0] = codes[1] = 0;
        return 2 * sizeof(int);
    }
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              -1);
    default:
        return -1;
    }
}

} // namespace zip_writer_detail

inline QByteArray zipBytes(const QList<std::pair<QString, QByteArray>>& entries,
                           const QList<LargeEntry>& large)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.zip"));
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        return {};
    // The streams stay where they are until the zip is written.
    std::vector<zip_writer_detail::Stream> streams(std::size_t(large.size()));
    bool added = true;
    for (const auto& [name, bytes] : entries) {
        zip_source_t* source =
            zip_source_buffer(zip, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        added = added && source &&
                zip_file_add(zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) >= 0;
    }
    for (qsizetype i = 0; i < large.size(); ++i) {
        const LargeEntry& entry = large.at(i);
        streams[std::size_t(i)].entry = &entry;
        zip_source_t* source =
            zip_source_function(zip, zip_writer_detail::streamRead, &streams[std::size_t(i)]);
        added = added && source &&
                zip_file_add(zip, entry.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) >= 0;
    }
    if (!added || zip_close(zip) != 0) {
        zip_discard(zip);
        return {};
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A field of an entry's headers, as both the central directory and the entry's own header
// state it: its uncompressed size or its checksum. A zip written by libzip has both headers and
// no data descriptor, so the result states `value` wherever the zip states the field.
enum class EntryField { Size, Checksum };
inline QByteArray withEntryField(QByteArray zip, const QString& name, EntryField field,
                                 quint32 value)
{
    const auto put = [&](qsizetype at) {
        for (int i = 0; i < 4; ++i)
            zip[at + i] = char((value >> (8 * i)) & 0xFF);
    };
    const auto get16 = [&](qsizetype at) {
        return qsizetype(quint8(zip[at])) | (qsizetype(quint8(zip[at + 1])) << 8);
    };
    const auto get32 = [&](qsizetype at) { return get16(at) | (get16(at + 2) << 16); };
    const QByteArray wanted = name.toUtf8();
    for (qsizetype at = zip.indexOf("PK\x01\x02"); at >= 0;
         at = zip.indexOf("PK\x01\x02", at + 4)) {
        if (zip.mid(at + 46, get16(at + 28)) != wanted)
            continue;
        const qsizetype local = get32(at + 42);
        put(at + (field == EntryField::Size ? 24 : 16));
        put(local + (field == EntryField::Size ? 22 : 14));
    }
    return zip;
}
