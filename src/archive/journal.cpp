#include "archive/journal.h"

#include "archive/archive.h"
#include "archive/batch_journal.h"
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

// The tables of a CRC-32 that takes eight bytes a step (slicing by eight): a batch's journal
// may hold tens of megabytes, checked once when written and once when read.
struct CrcTables
{
    std::uint32_t t[8][256]{};
    constexpr CrcTables()
    {
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t crc = n;
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
            t[0][n] = crc;
        }
        for (std::uint32_t n = 0; n < 256; ++n) {
            for (int k = 1; k < 8; ++k)
                t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFFu];
        }
    }
};
constexpr CrcTables kCrc;

} // namespace

std::uint32_t crc32(const char* data, qsizetype size)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    const auto& t = kCrc.t;
    std::uint32_t crc = 0xFFFFFFFFu;
    for (; size >= 8; size -= 8, p += 8) {
        const std::uint32_t low = crc ^ (std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                         std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
        crc = t[7][low & 0xFFu] ^ t[6][(low >> 8) & 0xFFu] ^ t[5][(low >> 16) & 0xFFu] ^
              t[4][low >> 24] ^ t[3][p[4]] ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    }
    for (; size > 0; --size, ++p)
        crc = (crc >> 8) ^ t[0][(crc ^ *p) & 0xFFu];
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

void putU64(char* at, std::uint64_t value)
{
    putU32(at, std::uint32_t(value));
    putU32(at + 4, std::uint32_t(value >> 32));
}

std::uint64_t getU64(const char* at)
{
    return std::uint64_t(getU32(at)) | std::uint64_t(getU32(at + 4)) << 32;
}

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

bool explains(const char* next, const char* previous, const char* disk)
{
    for (qsizetype i = 0; i < kRecord; ++i) {
        if (disk[i] != next[i] && disk[i] != previous[i])
            return false;
    }
    return true;
}

bool explains(const Entry& entry, const char* disk)
{
    return explains(entry.next.data(), entry.previous.data(), disk);
}

namespace {

// The whole journal file; empty when it is missing or cannot be read. Never waits: anything
// but a regular file in its place reads as empty.
QByteArray readForReader(const QString& path)
{
    QFile file;
    if (openRegularFile(file, path, QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    QByteArray bytes;
    try {
        bytes.resize(file.size());
        bytes.truncate(archive_io::readAt(file, 0, bytes.data(), bytes.size()));
    } catch (const ArchiveError&) {
        return {};
    }
    return bytes;
}

} // namespace

void layOver(const QString& path, qint64 cards, int first, int count, char* out)
{
    const QByteArray bytes = readForReader(path);
    if (bytes.isEmpty())
        return;
    if (const std::optional<Entry> entry = decode(bytes)) {
        if (entry->index >= first && entry->index - first < count) {
            char* at = out + qint64(entry->index - first) * kRecord;
            if (explains(*entry, at))
                std::memcpy(at, entry->next.data(), kRecord);
        }
    } else if (const std::optional<Batch> batch = decodeBatch(bytes)) {
        layBatchOver(*batch, cards, first, count, out);
    }
}

namespace {

void writeJournal(const QString& path, const QByteArray& bytes)
{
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
    writeBytes(path, encode(entry));
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    try {
        writeJournal(path, bytes);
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
    QByteArray bytes(file.size(), Qt::Uninitialized);
    bytes.truncate(archive_io::readAt(file, 0, bytes.data(), bytes.size()));
    file.close();

    // A half-written journal was never followed by a write in place: the records are as they
    // were.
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
    } else if (const std::optional<Batch> batch = decodeBatch(bytes)) {
        applyBatch(archive, *batch, path, true);
    }
    remove(path);
    archive_io::reach(archive_io::Step::RecoveryRemoved);
}

} // namespace archive_journal
