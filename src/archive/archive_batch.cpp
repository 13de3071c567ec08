#include "archive/archive.h"

#include "archive/batch_journal.h"
#include "archive/file_lock.h"
#include "archive/journal.h"
#include "archive/record_io.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr qint64 kRecord = TSchedaProdotto::Size;

// The archive as the plan sees it: read straight from the file through the descriptor that holds
// the exclusive lock. A shared lock taken now (on this descriptor or another of this process)
// would change or wait for that lock, and none is needed: nothing else writes while it is held,
// and any journal was completed before the plan was called.
class HeldArchive final : public LockedArchive
{
public:
    explicit HeldArchive(const QFile& file) : m_file(file) {}

    int CardCount() const override { return archive_io::cardCountOf(m_file, m_file.size()); }

    TSchedaProdotto ReadCard(int index) const override
    {
        const int count = CardCount();
        if (index < 0 || index >= count) {
            throw ArchiveError("read beyond the last record (" + archive_io::pathOf(m_file) +
                               "): index " + std::to_string(index) + ", " + std::to_string(count) +
                               " cards");
        }
        TSchedaProdotto card;
        if (archive_io::readAt(m_file, index * kRecord, card.bytes.data(), kRecord) != kRecord)
            archive_io::failShort(m_file, "read failed", 0, kRecord, 0);
        return card;
    }

private:
    const QFile& m_file;
};

void refuse(const QFile& file, const std::string& why)
{
    throw ArchiveError("batch refused (" + archive_io::pathOf(file) + "): " + why);
}

// Indexes within the archive and distinct, new cards that a record number can count, text bytes
// with a file to go to.
void checkBatch(const QFile& file, const ArchiveBatch& batch, int count)
{
    std::vector<int> indexes;
    indexes.reserve(batch.rewrites.size());
    for (const ArchiveBatch::Rewrite& rewrite : batch.rewrites) {
        if (rewrite.index < 0 || rewrite.index >= count) {
            refuse(file, "index " + std::to_string(rewrite.index) + " of " + std::to_string(count) +
                             " cards");
        }
        indexes.push_back(rewrite.index);
    }
    std::sort(indexes.begin(), indexes.end());
    const auto twice = std::adjacent_find(indexes.begin(), indexes.end());
    if (twice != indexes.end())
        refuse(file, "index " + std::to_string(*twice) + " rewritten twice");
    if (qint64(batch.appends.size()) > std::numeric_limits<int>::max() - qint64(count))
        refuse(file,
               std::to_string(batch.appends.size()) + " new cards after " + std::to_string(count));
    if (!batch.appendBytes.isEmpty() && batch.appendPath.isEmpty())
        refuse(file, "text bytes without a file");
}

// The journal of the batch: the rewrites in the order of their indexes, each with the record on
// disk now.
archive_journal::Batch journalOf(const QFile& file, const QString& journal,
                                 const ArchiveBatch& batch, int count)
{
    std::vector<const ArchiveBatch::Rewrite*> rewrites;
    for (const ArchiveBatch::Rewrite& rewrite : batch.rewrites)
        rewrites.push_back(&rewrite);
    std::sort(rewrites.begin(), rewrites.end(),
              [](const auto* a, const auto* b) { return a->index < b->index; });
    archive_journal::Batch out;
    out.next.resize(qsizetype(rewrites.size()) * kRecord);
    out.previous.resize(out.next.size());
    for (std::size_t i = 0; i < rewrites.size(); ++i) {
        out.indexes.push_back(rewrites[i]->index);
        std::memcpy(out.next.data() + qint64(i) * kRecord, rewrites[i]->card.bytes.data(), kRecord);
        char* previous = out.previous.data() + qint64(i) * kRecord;
        if (archive_io::readAt(file, rewrites[i]->index * kRecord, previous, kRecord) != kRecord)
            archive_io::failShort(file, "read failed", 0, kRecord, 0);
    }
    out.firstAppend = count;
    static_assert(sizeof(TSchedaProdotto) == kRecord, "cards lie back to back as records");
    out.appended = QByteArray(reinterpret_cast<const char*>(batch.appends.data()),
                              qsizetype(batch.appends.size()) * kRecord);
    if (!batch.appendBytes.isEmpty()) {
        out.textName = archive_journal::textNameOf(journal, batch.appendPath);
        out.textLength = archive_journal::prepareText(batch.appendPath);
        out.textBytes = batch.appendBytes;
    }
    return out;
}

} // namespace

int Archive::WriteBatch(const std::function<ArchiveBatch(const LockedArchive&)>& plan)
{
    archive_lock::FileLock lock(file(), archive_lock::FileLock::Kind::Exclusive);
    archive_io::checkStillInPlace(*m_file);
    archive_journal::complete(*m_file, m_journal);

    const ArchiveBatch batch = plan(HeldArchive(*m_file));
    if (batch.empty())
        return 0;
    const int count = CardCount();
    checkBatch(*m_file, batch, count);
    const archive_journal::Batch journal = journalOf(*m_file, m_journal, batch, count);

    archive_journal::writeBytes(m_journal, archive_journal::encodeBatch(journal));
    try {
        archive_journal::applyBatch(*m_file, journal, m_journal, false);
    } catch (const ArchiveError&) {
        // Reported as failed, so taken back; where that fails too, the journal stays and the
        // next writer finishes the step (the files are never left half-way).
        try {
            archive_journal::undoBatch(*m_file, journal, m_journal);
            archive_journal::remove(m_journal);
        } catch (const ArchiveError&) {
        }
        throw;
    }
    archive_journal::remove(m_journal);
    archive_io::reach(archive_io::Step::JournalRemoved);
    return batch.appends.empty() ? 0 : count + 1;
}
