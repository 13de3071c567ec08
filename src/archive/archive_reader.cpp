#include "archive/archive_reader.h"

#include "archive/journal.h"
#include "archive/record_io.h"
#include "archive/write_lock.h"

#include <QFile>
#include <QFileInfo>

#include <mutex>
#include <utility>

std::optional<ArchiveReader> ArchiveReader::open(const QString& path)
{
    // Checked first, so that a missing file is never created: a QFile opened read-only would
    // not create it either, but this tells "missing" from "cannot be opened".
    if (!QFileInfo::exists(path))
        return std::nullopt;
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        archive_io::fail(*file, "open failed");
    return ArchiveReader(std::move(file), archive_journal::journalPath(path));
}

// A process holds one lock per file, which the first unlock among its threads would end, so
// threads reading at once share one: the first reader in takes it and notes the file's size,
// the last one out releases it.
struct ArchiveReader::Shared
{
    std::mutex mutex;
    int readers = 0;
    std::optional<archive_lock::ReadLock> lock;
    qint64 size = 0;
};

ArchiveReader::ArchiveReader(std::unique_ptr<QFile> file, QString journal)
    : m_file(std::move(file)), m_journal(std::move(journal)), m_shared(std::make_unique<Shared>())
{
}
ArchiveReader::ArchiveReader(ArchiveReader&&) noexcept = default;
ArchiveReader& ArchiveReader::operator=(ArchiveReader&&) noexcept = default;
ArchiveReader::~ArchiveReader() = default;

int ArchiveReader::CardCount() const
{
    const std::lock_guard<std::mutex> guard(m_shared->mutex);
    return static_cast<int>(m_file->size() / TSchedaProdotto::Size);
}

int ArchiveReader::ReadBlock(int first, int count, char* out)
{
    Shared& shared = *m_shared;
    qint64 size = 0;
    {
        const std::lock_guard<std::mutex> guard(shared.mutex);
        if (shared.readers == 0) {
            shared.lock.emplace(*m_file);
            shared.size = m_file->size();
        }
        ++shared.readers;
        size = shared.size;
    }
    struct Leave
    {
        Shared& shared;
        ~Leave()
        {
            const std::lock_guard<std::mutex> guard(shared.mutex);
            if (--shared.readers == 0)
                shared.lock.reset();
        }
    } leave{shared};
    return archive_io::readBlockUnlocked(*m_file, size, m_journal, first, count, out);
}
