#include "archive/journal.h"

#include "archive/archive.h"
#include "archive/record_io.h"

#include <QFile>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace archive_journal {

namespace {

constexpr qint64 kRecord = TSchedaProdotto::Size;
constexpr char kMagic[8] = {'O', 'S', 'T', 'V', 'J', 'N', 'L', '1'};
constexpr int kIndexAt = 8;
constexpr int kNextAt = 12;
constexpr int kPreviousAt = kNextAt + int(kRecord);
constexpr int kCrcAt = kPreviousAt + int(kRecord);
static_assert(kCrcAt + 4 == kSize);

// CRC-32 with the IEEE polynomial, bit by bit: a journal is read only after a crash or by a
// reader that meets one, so a table buys nothing.
std::uint32_t crc32(const char* data, qsizetype size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i) {
        crc ^= std::uint8_t(data[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putU32(char* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = char((value >> (8 * i)) & 0xFFu);
}

std::uint32_t getU32(const char* at)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= std::uint32_t(std::uint8_t(at[i])) << (8 * i);
    return value;
}

} // namespace

QString journalPath(const QString& archivePath)
{
    return archivePath + QStringLiteral(".jnl");
}

QByteArray encode(const Entry& entry)
{
    QByteArray bytes(kSize, '\0');
    char* out = bytes.data();
    std::memcpy(out, kMagic, sizeof kMagic);
    putU32(out + kIndexAt, std::uint32_t(entry.index));
    std::memcpy(out + kNextAt, entry.next.data(), kRecord);
    std::memcpy(out + kPreviousAt, entry.previous.data(), kRecord);
    putU32(out + kCrcAt, crc32(out, kCrcAt));
    return bytes;
}

std::optional<Entry> decode(QByteArrayView bytes)
{
    if (bytes.size() != kSize)
        return std::nullopt;
    const char* in = bytes.data();
    if (std::memcmp(in, kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    if (getU32(in + kCrcAt) != crc32(in, kCrcAt))
        return std::nullopt;
    const std::uint32_t index = getU32(in + kIndexAt);
    if (index > std::uint32_t(INT32_MAX))
        return std::nullopt;
    Entry entry;
    entry.index = int(index);
    std::memcpy(entry.next.data(), in + kNextAt, kRecord);
    std::memcpy(entry.previous.data(), in + kPreviousAt, kRecord);
    return entry;
}

bool explains(const Entry& entry, const char* disk)
{
    for (qsizetype i = 0; i < kRecord; ++i) {
        if (disk[i] != entry.next[std::size_t(i)] && disk[i] != entry.previous[std::size_t(i)])
            return false;
    }
    return true;
}

std::optional<Entry> readValid(const QString& path)
{
    // Not a regular file (a pipe in its place): no journal a reader could use, and no wait.
    QFile file;
    if (openRegularFile(file, path, QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    // One byte more than a journal: a longer file is not one.
    QByteArray bytes(kSize + 1, '\0');
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.read(bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += n;
    }
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    bytes.truncate(done);
    return decode(bytes);
}

namespace {

void writeJournal(const QString& path, const Entry& entry)
{
    const QByteArray bytes = encode(entry);
    QFile file;
    if (const std::optional<OpenFailure> failure = openRegularFile(
            file, path, QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        archive_io::failOpen(path, "journal open failed", *failure);
    archive_io::reach(archive_io::Step::JournalOpened);
    archive_io::writeAt(file, 0, bytes.constData(), bytes.size(), archive_io::Step::JournalHalf,
                        archive_io::Step::JournalWritten);
    archive_io::syncToDisk(file);
    archive_io::reach(archive_io::Step::JournalSynced);
    file.close();
    if (file.error() != QFileDevice::NoError)
        archive_io::fail(file, "journal close failed");
    // The journal's name must be on disk before the record is touched, or a power loss could
    // keep a torn record and lose the journal that mends it.
    archive_io::syncFolderOf(path);
    archive_io::reach(archive_io::Step::FolderSynced);
}

} // namespace

void write(const QString& path, const Entry& entry)
{
    try {
        writeJournal(path, entry);
    } catch (const ArchiveError&) {
        // The record was not touched yet: a journal that could not be written whole (a full
        // disk) is only clutter, and is taken away if it can be.
        QFile::remove(path);
        throw;
    }
}

void remove(const QString& path)
{
    QFile file(path);
    if (!file.remove() && file.exists())
        archive_io::fail(file, "journal remove failed");
}

void complete(QFile& archive, const QString& path)
{
    if (!QFile::exists(path))
        return;
    // Anything but a regular file in the journal's place fails the action, without waiting.
    QFile file;
    if (const std::optional<OpenFailure> failure =
            openRegularFile(file, path, QIODevice::ReadOnly | QIODevice::Unbuffered))
        archive_io::failOpen(path, "journal open failed", *failure);
    QByteArray bytes(kSize + 1, '\0');
    const qint64 done = archive_io::readAt(file, 0, bytes.data(), bytes.size());
    file.close();
    bytes.truncate(done);

    // A half-written journal was never followed by a write in place: the record is as it was.
    if (const std::optional<Entry> entry = decode(bytes)) {
        const qint64 offset = qint64(entry->index) * kRecord;
        std::array<char, TSchedaProdotto::Size> disk{};
        if (offset + kRecord <= archive.size() &&
            archive_io::readAt(archive, offset, disk.data(), kRecord) == kRecord &&
            explains(*entry, disk.data()) && disk != entry->next) {
            archive_io::writeAt(archive, offset, entry->next.data(), kRecord,
                                archive_io::Step::RecoveryHalf, archive_io::Step::RecoveryWritten);
            archive_io::syncToDisk(archive);
        }
        archive_io::reach(archive_io::Step::RecoverySynced);
    }
    remove(path);
    archive_io::reach(archive_io::Step::RecoveryRemoved);
}

} // namespace archive_journal
