#include "archive/archive.h"

#include "archive/file_lock.h"
#include "archive/journal.h"
#include "archive/record_io.h"
#include "common/program_folder.h"

#include <QFile>

#include <thread>

#include <cerrno>
#include <cstdio>
#include <optional>

#include <limits>
#include <string>
#include <utility>

namespace {

constexpr qint64 kRecord = TSchedaProdotto::Size;

} // namespace

QString archivePath()
{
    return programFile(kArchiveFileName);
}

Archive Archive::OpenArchive(const QString& path)
{
    auto file = std::make_unique<QFile>();
    if (const std::optional<OpenFailure> failure =
            openRegularFile(*file, path, QIODevice::ReadWrite | QIODevice::Unbuffered))
        archive_io::failOpen(path, "open failed", *failure);
    Archive archive(std::move(file), archive_journal::journalPath(path));
    // A rewrite interrupted by a crash is completed before anything else reads or writes.
    if (QFile::exists(archive.m_journal)) {
        archive_lock::FileLock lock(*archive.m_file, archive_lock::FileLock::Kind::Exclusive);
        archive_journal::complete(*archive.m_file, archive.m_journal);
    }
    return archive;
}

void ReplaceArchive(const QString& path, const QString& replacement)
{
    // Declared before the lock, so that the lock is released before the file it refers to is
    // destroyed.
    auto file = std::make_unique<QFile>();
    const std::optional<OpenFailure> failure =
        openRegularFile(*file, path, QIODevice::ReadOnly | QIODevice::Unbuffered);
    // A missing archive is no error: there is nothing to lock, and the replacement is simply moved
    // into place.
    if (failure && failure->problem != FileProblem::NotFound)
        archive_io::failOpen(path, "open failed", *failure);
    // Held on the old file until it is replaced: copies wait for it, as for any save.
    std::optional<archive_lock::FileLock> lock;
    if (!failure)
        lock.emplace(*file, archive_lock::FileLock::Kind::Exclusive);
    const QByteArray target = QFile::encodeName(path);
    // An empty replacement means that the restored state has no archive, so the present one is
    // removed. ENOENT is accepted because the file being gone is the result wanted.
    if (replacement.isEmpty()) {
        if (!failure && std::remove(target.constData()) != 0 && errno != ENOENT)
            archive_io::failOs(*file, "remove failed", errno);
    } else if (std::rename(QFile::encodeName(replacement).constData(), target.constData()) != 0) {
        throw ArchiveError("replace failed (" + path.toStdString() + ")", fileProblemOf(errno));
    }
    archive_io::syncFolderOf(path);
    // The journal belongs to the file just replaced. Left here, it would be picked up by the next
    // OpenArchive and completed on the new archive.
    const QString journal = archive_journal::journalPath(path);
    if (QFile::exists(journal))
        archive_journal::remove(journal);
}

Archive::Archive(std::unique_ptr<QFile> file, QString journal)
    : m_file(std::move(file)), m_journal(std::move(journal))
{
}
Archive::Archive(Archive&&) noexcept = default;
Archive& Archive::operator=(Archive&&) noexcept = default;
Archive::~Archive() = default;

// Every path to the file has to pass through here once before m_file is dereferenced: it is null
// after CloseArchive or after a move, and this turns that into an exception.
QFile& Archive::file() const
{
    if (!m_file)
        throw ArchiveError("archive closed");
    return *m_file;
}

int Archive::CardCount() const
{
    return archive_io::cardCountOf(file(), file().size());
}

TSchedaProdotto Archive::ReadCard(int index)
{
    // Goes through file() as well, so m_file is known to be set in the lines below.
    checkIndex(index, "read");
    TSchedaProdotto card;
    if (archive_io::readBlock(*m_file, m_journal, index, 1, card.bytes.data()) != 1)
        archive_io::failShort(*m_file, "read failed", 0, kRecord, 0);
    return card;
}

int Archive::readBlock(int first, int count, char* out)
{
    return archive_io::readBlock(file(), m_journal, first, count, out);
}

void Archive::WriteCard(int index, const TSchedaProdotto& card)
{
    checkIndex(index, "write");
    archive_lock::FileLock lock(*m_file, archive_lock::FileLock::Kind::Exclusive);
    archive_io::checkStillInPlace(*m_file);
    archive_journal::complete(*m_file, m_journal);

    archive_journal::Entry entry;
    entry.index = index;
    entry.next = card.bytes;
    const qint64 offset = index * kRecord;
    if (archive_io::readAt(*m_file, offset, entry.previous.data(), kRecord) != kRecord)
        archive_io::failShort(*m_file, "read failed", 0, kRecord, 0);

    archive_journal::write(m_journal, entry);
    archive_io::writeAt(*m_file, offset, card.bytes.data(), kRecord, archive_io::Step::RecordHalf,
                        archive_io::Step::RecordWritten);
    archive_io::syncToDisk(*m_file);
    archive_io::reach(archive_io::Step::RecordSynced);
    archive_journal::remove(m_journal);
    archive_io::reach(archive_io::Step::JournalRemoved);
}

int Archive::AppendCard(const TSchedaProdotto& card)
{
    return AppendCards(&card, 1);
}

int Archive::AppendCards(const TSchedaProdotto* cards, int count)
{
    if (count < 1)
        throw ArchiveError("append of " + std::to_string(count) + " cards");
    archive_lock::FileLock lock(file(), archive_lock::FileLock::Kind::Exclusive);
    archive_io::checkStillInPlace(*m_file);
    archive_journal::complete(*m_file, m_journal);
    // The count is taken under the lock, so two instances never write the same record. Stray bytes
    // of an interrupted append are shorter than a record: this write covers them all.
    const int existing = CardCount();
    if (existing > std::numeric_limits<int>::max() - count) {
        throw ArchiveError("append beyond the last record number (" + archive_io::pathOf(*m_file) +
                               "): " + std::to_string(existing) + " cards",
                           FileProblem::TooLarge);
    }
    static_assert(sizeof(TSchedaProdotto) == kRecord, "cards lie back to back as records");
    archive_io::writeAt(*m_file, qint64(existing) * kRecord, reinterpret_cast<const char*>(cards),
                        qint64(count) * kRecord, archive_io::Step::AppendHalf,
                        archive_io::Step::AppendWritten);
    archive_io::syncToDisk(*m_file);
    archive_io::reach(archive_io::Step::AppendSynced);
    return existing + 1;
}

void Archive::checkIndex(int index, const char* what) const
{
    // Counted from the file's present size at each call, so cards appended by another copy are
    // accepted. With 48 cards, index 47 passes and 48 throws.
    const int count = CardCount();
    if (index < 0 || index >= count) {
        throw ArchiveError(std::string(what) + " beyond the last record (" +
                           archive_io::pathOf(*m_file) + "): index " + std::to_string(index) +
                           ", " + std::to_string(count) + " cards");
    }
}

void Archive::CloseArchive()
{
    if (!m_file)
        return;
    // Taken out of the member first, so the archive counts as closed even if closing fails; a
    // second call then returns quietly.
    std::unique_ptr<QFile> file = std::move(m_file);
    file->close();
    archive_io::reach(archive_io::Step::ArchiveClosed);
    if (file->error() != QFileDevice::NoError)
        archive_io::fail(*file, "close failed");
}

void WritePacer::betweenWrites()
{
    static_assert(kPause > 2 * archive_lock::kPause, "the other instance tries at least twice");
    const auto now = std::chrono::steady_clock::now();
    if (now - m_since < kWriting)
        return;
    std::this_thread::sleep_for(kPause);
    m_since = std::chrono::steady_clock::now();
}
