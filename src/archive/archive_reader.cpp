#include "archive/archive_reader.h"

#include "archive/journal.h"
#include "archive/record_io.h"
#include "archive/write_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>
#include <utility>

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
    return ArchiveReader(std::move(file), archive_journal::journalPath(path));
}

namespace {

using Clock = std::chrono::steady_clock;

// Reads back to back, above all from several threads, would keep the shared lock nearly all the
// time, and a copy waiting to save tries the lock every 10 ms for about 2 s: it could miss every
// time. So a run of reads with no real pause between them is ended after a while, and the file
// is then left unlocked for a moment. The while is drawn afresh each time between these bounds,
// so that the writer's tries cannot keep falling in the held part of a steady rhythm.
constexpr int kShortestRunUs = 15000;
constexpr int kLongestRunUs = 25000;
constexpr std::chrono::milliseconds kGap{3};

} // namespace

// A process holds one lock per file, which the first unlock among its threads would end, so
// threads reading at once share one: the first reader in takes it and notes the file's size,
// the last one out releases it.
struct ArchiveReader::Shared
{
    std::mutex mutex;
    std::condition_variable released;
    int readers = 0;
    std::optional<archive_lock::ReadLock> lock;
    qint64 size = 0;
    // The present run of reads: when it began and how long it may last.
    Clock::time_point runSince;
    std::chrono::microseconds runFor{kShortestRunUs};
    // When the last reader let go; the clock's start, long past, before any read.
    Clock::time_point releasedAt;
    std::minstd_rand random{unsigned(Clock::now().time_since_epoch().count())};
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
    return archive_io::cardCountOf(*m_file, m_file->size());
}

int ArchiveReader::ReadBlock(int first, int count, char* out)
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
            shared.lock.emplace(*m_file);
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
