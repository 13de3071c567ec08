#include "archive/batch_journal.h"

#include "archive/archive_error.h"
#include "archive/journal.h"
#include "archive/record_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace archive_journal {

namespace {

constexpr qint64 kRecord = TSchedaProdotto::Size;
constexpr char kMagic[8] = {'O', 'S', 'T', 'V', 'J', 'N', 'L', '2'};
constexpr qint64 kHeader = 48;
constexpr qint64 kPerRewrite = 4 + 2 * kRecord;

// Where each part of the journal lies, from the counts of its header.
struct Sizes
{
    qint64 rewrites = 0, appends = 0, name = 0, text = 0;

    qint64 indexesAt() const { return kHeader; }
    qint64 nextAt() const { return indexesAt() + 4 * rewrites; }
    qint64 previousAt() const { return nextAt() + kRecord * rewrites; }
    qint64 appendedAt() const { return previousAt() + kRecord * rewrites; }
    qint64 nameAt() const { return appendedAt() + kRecord * appends; }
    qint64 textAt() const { return nameAt() + name; }
    qint64 crcAt() const { return textAt() + text; }
    qint64 total() const { return crcAt() + 4; }
};

} // namespace

QByteArray encodeBatch(const Batch& batch)
{
    const QByteArray name = batch.textName.toUtf8();
    const Sizes sizes{qint64(batch.indexes.size()), batch.appendCount(), name.size(),
                      batch.textBytes.size()};
    QByteArray bytes(sizes.total(), Qt::Uninitialized);
    char* out = bytes.data();
    std::memcpy(out, kMagic, sizeof kMagic);
    putU64(out + 8, std::uint64_t(sizes.total()));
    putU32(out + 16, std::uint32_t(sizes.rewrites));
    putU32(out + 20, std::uint32_t(sizes.appends));
    putU32(out + 24, std::uint32_t(batch.firstAppend));
    putU32(out + 28, std::uint32_t(sizes.name));
    putU64(out + 32, std::uint64_t(batch.textLength));
    putU64(out + 40, std::uint64_t(sizes.text));
    for (qint64 i = 0; i < sizes.rewrites; ++i)
        putU32(out + sizes.indexesAt() + 4 * i, std::uint32_t(batch.indexes[std::size_t(i)]));
    std::memcpy(out + sizes.nextAt(), batch.next.constData(), batch.next.size());
    std::memcpy(out + sizes.previousAt(), batch.previous.constData(), batch.previous.size());
    std::memcpy(out + sizes.appendedAt(), batch.appended.constData(), batch.appended.size());
    std::memcpy(out + sizes.nameAt(), name.constData(), name.size());
    std::memcpy(out + sizes.textAt(), batch.textBytes.constData(), batch.textBytes.size());
    putU32(out + sizes.crcAt(), crc32(out, sizes.crcAt()));
    return bytes;
}

std::optional<Batch> decodeBatch(QByteArrayView bytes)
{
    if (bytes.size() < kHeader + 4 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    const char* in = bytes.data();
    // Every count is at most 32 bits wide but the text's, which the journal's own size bounds:
    // the sum below cannot overflow.
    const std::uint64_t text = getU64(in + 40);
    if (getU64(in + 8) != std::uint64_t(bytes.size()) || text > std::uint64_t(bytes.size()))
        return std::nullopt;
    const Sizes sizes{getU32(in + 16), getU32(in + 20), getU32(in + 28), qint64(text)};
    if (sizes.total() != bytes.size() || getU32(in + sizes.crcAt()) != crc32(in, sizes.crcAt()))
        return std::nullopt;
    Batch batch;
    const std::uint64_t first = getU32(in + 24);
    const std::uint64_t length = getU64(in + 32);
    if (first + std::uint64_t(sizes.appends) > std::uint64_t(std::numeric_limits<int>::max()) ||
        length > std::uint64_t(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    batch.firstAppend = int(first);
    batch.textLength = qint64(length);
    for (qint64 i = 0; i < sizes.rewrites; ++i) {
        const std::uint32_t index = getU32(in + sizes.indexesAt() + 4 * i);
        if (index > std::uint32_t(std::numeric_limits<int>::max()))
            return std::nullopt;
        batch.indexes.push_back(int(index));
    }
    const auto part = [&](qint64 at, qint64 size) { return QByteArray(in + at, size); };
    batch.next = part(sizes.nextAt(), kRecord * sizes.rewrites);
    batch.previous = part(sizes.previousAt(), kRecord * sizes.rewrites);
    batch.appended = part(sizes.appendedAt(), kRecord * sizes.appends);
    batch.textName = QString::fromUtf8(in + sizes.nameAt(), sizes.name);
    batch.textBytes = part(sizes.textAt(), sizes.text);
    return batch;
}

QString textNameOf(const QString& journalPath, const QString& textPath)
{
    return QFileInfo(journalPath).absoluteDir().relativeFilePath(textPath);
}

QString textPathOf(const QString& journalPath, const QString& textName)
{
    return QDir::cleanPath(QFileInfo(journalPath).absoluteDir().absoluteFilePath(textName));
}

namespace {

// The text file opened for appending; created when missing.
void openText(QFile& file, const QString& path)
{
    if (const std::optional<OpenFailure> failure =
            openRegularFile(file, path, QIODevice::ReadWrite | QIODevice::Unbuffered))
        archive_io::failOpen(path, "text open failed", *failure);
}

void closeText(QFile& file)
{
    file.close();
    if (file.error() != QFileDevice::NoError)
        archive_io::fail(file, "text close failed");
}

} // namespace

qint64 prepareText(const QString& path)
{
    QFile file;
    openText(file, path);
    const qint64 size = file.size();
    closeText(file);
    return size;
}

void layBatchOver(const Batch& batch, qint64 cards, int first, int count, char* out)
{
    const qint64 end = qint64(first) + count;
    for (std::size_t i = 0; i < batch.indexes.size(); ++i) {
        const int index = batch.indexes[i];
        if (index < first || index >= end)
            continue;
        char* at = out + qint64(index - first) * kRecord;
        const char* next = batch.next.constData() + qint64(i) * kRecord;
        if (explains(next, batch.previous.constData() + qint64(i) * kRecord, at))
            std::memcpy(at, next, kRecord);
    }
    // The new records the file already reaches are this step's (nothing else writes there while
    // the journal is left), maybe torn: they are shown whole. Those it does not reach yet are not
    // shown: a reader's count is the file's own, which every other reader and writer counts
    // with, until the next writer completes the step.
    const qint64 appended = batch.appendCount();
    if (appended == 0 || cards < batch.firstAppend || cards > batch.firstAppend + appended)
        return;
    const qint64 from = std::max<qint64>(first, batch.firstAppend);
    const qint64 to = std::min<qint64>(end, cards);
    if (from < to) {
        std::memcpy(out + (from - first) * kRecord,
                    batch.appended.constData() + (from - batch.firstAppend) * kRecord,
                    (to - from) * kRecord);
    }
}

namespace {

// Rewrites the records marked in `wanted` among the batch's rewrites [from, to), each run of
// consecutive indexes in one write.
void writeRuns(QFile& archive, const Batch& batch, const std::vector<bool>& wanted,
               std::size_t from, std::size_t to)
{
    std::size_t i = from;
    while (i < to) {
        if (!wanted[i]) {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < to && wanted[j] && batch.indexes[j] == batch.indexes[j - 1] + 1)
            ++j;
        archive_io::writeWholeAt(archive, qint64(batch.indexes[i]) * kRecord,
                                 batch.next.constData() + qint64(i) * kRecord,
                                 qint64(j - i) * kRecord);
        i = j;
    }
}

// Which rewrites to write: all for the step's writer; those whose record on disk is their old or
// torn bytes for a completion.
std::vector<bool> rewritesToWrite(const QFile& archive, const Batch& batch, bool completing)
{
    std::vector<bool> wanted(batch.indexes.size(), !completing);
    if (!completing)
        return wanted;
    const qint64 size = archive.size();
    std::array<char, TSchedaProdotto::Size> disk{};
    for (std::size_t i = 0; i < batch.indexes.size(); ++i) {
        const qint64 offset = qint64(batch.indexes[i]) * kRecord;
        const char* next = batch.next.constData() + qint64(i) * kRecord;
        wanted[i] = offset + kRecord <= size &&
                    archive_io::readAt(archive, offset, disk.data(), kRecord) == kRecord &&
                    explains(next, batch.previous.constData() + qint64(i) * kRecord, disk.data()) &&
                    std::memcmp(disk.data(), next, kRecord) != 0;
    }
    return wanted;
}

void writeRewrites(QFile& archive, const Batch& batch, bool completing)
{
    if (batch.indexes.empty())
        return;
    const std::vector<bool> wanted = rewritesToWrite(archive, batch, completing);
    // Split where half of the records to write are written, for the step between the halves.
    const qint64 total = std::count(wanted.begin(), wanted.end(), true);
    std::size_t middle = 0;
    for (qint64 seen = 0; middle < wanted.size() && seen < total / 2; ++middle)
        seen += wanted[middle] ? 1 : 0;
    writeRuns(archive, batch, wanted, 0, middle);
    archive_io::reach(archive_io::Step::BatchRecordsHalf);
    writeRuns(archive, batch, wanted, middle, wanted.size());
    archive_io::reach(archive_io::Step::BatchRecordsWritten);
}

void writeAppends(QFile& archive, const Batch& batch)
{
    const qint64 count = batch.appendCount();
    if (count == 0)
        return;
    const qint64 cards = archive.size() / kRecord;
    const qint64 end = (batch.firstAppend + count) * kRecord;
    // A file whose whole records do not end between the step's first new record and its last
    // is not the one the step was written for: its records are left alone.
    if (cards < batch.firstAppend || cards > batch.firstAppend + count) {
        archive_io::reach(archive_io::Step::BatchAppendHalf);
        archive_io::reach(archive_io::Step::BatchAppendWritten);
        return;
    }
    archive_io::writeAt(archive, qint64(batch.firstAppend) * kRecord, batch.appended.constData(),
                        batch.appended.size(), archive_io::Step::BatchAppendHalf,
                        archive_io::Step::BatchAppendWritten);
    // Stray bytes an interrupted append left after the step's records were written over by its
    // first one or lie after its last: they go.
    if (archive.size() > end && !archive.resize(end))
        archive_io::fail(archive, "truncate failed");
}

void appendText(const QString& path, const Batch& batch)
{
    QFile file;
    openText(file, path);
    // Nothing appends to the file without the archive's lock: bytes after the length the step
    // began with are a torn append of this step.
    const qint64 at = std::min(file.size(), batch.textLength);
    if (file.size() > at && !file.resize(at))
        archive_io::fail(file, "truncate failed");
    archive_io::writeAt(file, at, batch.textBytes.constData(), batch.textBytes.size(),
                        archive_io::Step::TextHalf, archive_io::Step::TextWritten);
    archive_io::syncToDisk(file);
    // An empty file at the step's start may have just been created for it: its name must last.
    if (batch.textLength == 0)
        archive_io::syncFolderOf(path);
    closeText(file);
    archive_io::reach(archive_io::Step::TextSynced);
}

} // namespace

void applyBatch(QFile& archive, const Batch& batch, const QString& journalPath, bool completing)
{
    writeRewrites(archive, batch, completing);
    writeAppends(archive, batch);
    archive_io::syncToDisk(archive);
    archive_io::reach(archive_io::Step::BatchSynced);
    if (!batch.textBytes.isEmpty())
        appendText(textPathOf(journalPath, batch.textName), batch);
}

void undoBatch(QFile& archive, const Batch& batch, const QString& journalPath)
{
    for (std::size_t i = 0; i < batch.indexes.size(); ++i) {
        const qint64 offset = qint64(batch.indexes[i]) * kRecord;
        const char* previous = batch.previous.constData() + qint64(i) * kRecord;
        archive_io::writeWholeAt(archive, offset, previous, kRecord);
    }
    const qint64 before = qint64(batch.firstAppend) * kRecord;
    if (batch.appendCount() > 0 && archive.size() > before && !archive.resize(before))
        archive_io::fail(archive, "truncate failed");
    archive_io::syncToDisk(archive);
    if (batch.textName.isEmpty())
        return;
    const QString path = textPathOf(journalPath, batch.textName);
    QFile text;
    if (QFileInfo(path).size() > batch.textLength) {
        openText(text, path);
        if (!text.resize(batch.textLength))
            archive_io::fail(text, "truncate failed");
        archive_io::syncToDisk(text);
        closeText(text);
    }
}

} // namespace archive_journal
