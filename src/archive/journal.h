#pragma once

// Internal to the archive: the redo journal that makes a rewrite in place atomic.
//
// A rewrite first writes the journal beside the archive ("<archive>.jnl") and syncs it, then
// rewrites the record in place and syncs it, then removes the journal. A crash at any point
// leaves either no journal (the record is untouched or already complete), a half-written
// journal (the record is untouched) or a whole journal (the record may be torn). The next
// writer completes a whole journal by writing its record again and removes any journal; a
// reader lays the journal's record over the one on disk instead, since readers never write.
//
// Layout, 5200 bytes, integers little-endian:
//   0    8 bytes  magic "OSTVJNL1"
//   8    4 bytes  0-based index of the record
//   12   2592     the new record
//   2604 2592     the record as it was before the rewrite
//   5196 4 bytes  CRC-32 (IEEE) of bytes 0 to 5195
// Any other size, magic or checksum is a half-written journal. The old record lets a journal
// prove that it belongs to the record on disk: it is applied only while every byte of that
// record is the old or the new byte (untouched, torn or complete), never over a record that
// something else wrote since, nor over another archive restored in place of this one.
//
// A batch (Archive::WriteBatch) writes a journal of a second kind, "OSTVJNL2", under the same
// name: several rewrites, new records and bytes for a text file at once (archive/batch_journal.h).
// Completing and reading a journal go by its magic; a file of either kind that is not whole and
// valid is a half-written journal of a step that has touched nothing yet.

#include "archive/record.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class QFile;

namespace archive_journal {

inline constexpr int kSize = 8 + 4 + 2 * TSchedaProdotto::Size + 4;

struct Entry
{
    int index = 0;
    std::array<char, TSchedaProdotto::Size> next{};
    std::array<char, TSchedaProdotto::Size> previous{};
};

// The journal's name for an archive file.
QString journalPath(const QString& archivePath);

QByteArray encode(const Entry& entry);
// The entry of a whole, valid journal; nothing for any other bytes.
std::optional<Entry> decode(QByteArrayView bytes);

// True when every byte of the record on disk is the entry's old or new byte.
bool explains(const Entry& entry, const char* disk);
// The same for a record's new and old bytes.
bool explains(const char* next, const char* previous, const char* disk);

// CRC-32 (IEEE) of the bytes, and the little-endian integers of both kinds of journal.
std::uint32_t crc32(const char* data, qsizetype size);
void putU32(char* at, std::uint32_t value);
std::uint32_t getU32(const char* at);
void putU64(char* at, std::uint64_t value);
std::uint64_t getU64(const char* at);

// For readers: lays the new records of a valid journal at the path (of either kind) over the
// `count` records from the 0-based `first` in `out`, where they belong to the records there,
// in an archive of `cards` whole records. Nothing when the journal is missing, half-written or
// cannot be read. Never writes.
void layOver(const QString& path, qint64 cards, int first, int count, char* out);

// The writer's steps; each runs under the archive's exclusive lock.
// Creates or replaces the journal with the entry, synced together with its folder.
void write(const QString& path, const Entry& entry);
// The same for the bytes of a journal of any kind.
void writeBytes(const QString& path, const QByteArray& bytes);
// Removes the journal; throws ArchiveError when it stays.
void remove(const QString& path);
// Completes or discards a journal (of either kind) left by an interrupted step, then removes it.
// Nothing to do when there is none; throws ArchiveError when it cannot be read, applied or removed.
void complete(QFile& archive, const QString& path);

} // namespace archive_journal
