#include "archive/archive_reader.h"

#include "archive/file_lock.h"
#include "archive/journal.h"
#include "archive/record_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>
#include <utility>
#include <vector>

std::optional<ArchiveReader> ArchiveReader::open(const QString& path)
{
    auto file = std::make_unique<QFile>();
    if (const std::optional<OpenFailure> failure =
            openRegularFile(*file, path, QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        // Missing in a folder that is there and may be entered: an archive not made yet.
        const QString folder = QFileInfo(path).absolutePath();
        const std::optional<FileProblem> folderFailure = folderProblem(folder);
        if (failure->problem == FileProblem::NotFound && !folderFailure)
            return std::nullopt;
        if (folderFailure) {
            throw ArchiveError("folder unusable (" +
                                   QDir::toNativeSeparators(folder).toStdString() +
                                   "): " + openFailureDetail(*failure).toStdString(),
                               *folderFailure);
        }
        archive_io::failOpen(path, "open failed", *failure);
    }
    QFile& opened = *file;
    return ArchiveReader(std::move(file), opened, archive_journal::journalPath(path));
}

ArchiveReader ArchiveReader::over(Archive& archive)
{
    return ArchiveReader(nullptr, archive.file(), archive.m_journal);
}

namespace {

using Clock = std::chrono::steady_clock;

// The writer's pauses (why: lists/scan/list_scan.h): a run of reads with no real pause between them
// ends after a while drawn afresh between these bounds, so that a writer's tries cannot keep
// falling in the held part of a steady rhythm, and the file is then left unlocked for kGap.
constexpr int kShortestRunUs = 15000;
constexpr int kLongestRunUs = 25000;
constexpr std::chrono::milliseconds kGap{3};

} // namespace

// The shared lock of the threads reading at once (why: lists/scan/list_scan.h): the first reader in
// takes it and notes the file's size, the last one out releases it.
struct ArchiveReader::Shared
{
    std::mutex mutex;
    std::condition_variable released;
    int readers = 0;
    std::optional<archive_lock::FileLock> lock;
    qint64 size = 0;
    // The present run of reads: when it began and how long it may last.
    Clock::time_point runSince;
    std::chrono::microseconds runFor{kShortestRunUs};
    // When the last reader let go; the clock's start, long past, before any read.
    Clock::time_point releasedAt;
    std::minstd_rand random{unsigned(Clock::now().time_since_epoch().count())};
};

ArchiveReader::ArchiveReader(std::unique_ptr<QFile> owned, QFile& file, QString journal)
    : m_owned(std::move(owned)), m_file(&file), m_journal(std::move(journal)),
      m_shared(std::make_unique<Shared>())
{
}
ArchiveReader::ArchiveReader(ArchiveReader&&) noexcept = default;
ArchiveReader& ArchiveReader::operator=(ArchiveReader&&) noexcept = default;
ArchiveReader::~ArchiveReader() = default;

int ArchiveReader::CardCount() const
{
    const std::lock_guard<std::mutex> guard(m_shared->mutex);
    return archive_io::cardCountOf(*m_file, m_file->size());
}

int ArchiveReader::readBlock(int first, int count, char* out)
{
    Shared& shared = *m_shared;
    qint64 size = 0;
    {
        std::unique_lock<std::mutex> guard(shared.mutex);
        for (;;) {
            const Clock::time_point now = Clock::now();
            const bool runOver = now - shared.runSince >= shared.runFor;
            if (shared.readers > 0) {
                if (!runOver)
                    break;
                shared.released.wait(guard);
                continue;
            }
            const bool paused = now - shared.releasedAt >= kGap;
            if (runOver && !paused) {
                const Clock::time_point until = shared.releasedAt + kGap;
                guard.unlock();
                std::this_thread::sleep_until(until);
                guard.lock();
                continue;
            }
            shared.lock.emplace(*m_file, archive_lock::FileLock::Kind::Shared);
            shared.size = m_file->size();
            if (paused) {
                shared.runSince = Clock::now();
                shared.runFor = std::chrono::microseconds(std::uniform_int_distribution<int>(
                    kShortestRunUs, kLongestRunUs)(shared.random));
            }
            break;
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
            if (--shared.readers > 0)
                return;
            shared.lock.reset();
            shared.releasedAt = Clock::now();
            shared.released.notify_all();
        }
    } leave{shared};
    return archive_io::readBlockUnlocked(*m_file, size, m_journal, first, count, out);
}

QByteArray ArchiveReader::readAll()
{
    const std::lock_guard<std::mutex> guard(m_shared->mutex);
    const archive_lock::FileLock lock(*m_file, archive_lock::FileLock::Kind::Shared);
    const qint64 size = m_file->size();
    const int count = archive_io::cardCountOf(*m_file, size);
    QByteArray bytes(qsizetype(count) * TSchedaProdotto::Size, Qt::Uninitialized);
    const int read =
        archive_io::readBlockUnlocked(*m_file, size, m_journal, 0, count, bytes.data());
    if (read != count)
        archive_io::failShort(*m_file, "read failed", qint64(read) * TSchedaProdotto::Size,
                              bytes.size(), 0);
    return bytes;
}

qint64 ArchiveReader::copyAll(const std::function<void(const char* bytes, qsizetype size)>& sink)
{
    constexpr int kBlockCards = 1024; // about 2.5 MB
    const std::lock_guard<std::mutex> guard(m_shared->mutex);
    const archive_lock::FileLock lock(*m_file, archive_lock::FileLock::Kind::Shared);
    const qint64 size = m_file->size();
    const int count = archive_io::cardCountOf(*m_file, size);
    std::vector<char> block(std::size_t(kBlockCards) * TSchedaProdotto::Size);
    for (int first = 0; first < count; first += kBlockCards) {
        const int wanted = std::min(kBlockCards, count - first);
        const int read =
            archive_io::readBlockUnlocked(*m_file, size, m_journal, first, wanted, block.data());
        if (read != wanted)
            archive_io::failShort(*m_file, "read failed", qint64(read) * TSchedaProdotto::Size,
                                  qint64(wanted) * TSchedaProdotto::Size, 0);
        sink(block.data(), qsizetype(read) * TSchedaProdotto::Size);
    }
    return count;
}
