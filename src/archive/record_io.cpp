#include "archive/record_io.h"

#include "archive/archive_error.h"
#include "archive/file_lock.h"
#include "archive/journal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <unistd.h>

namespace archive_io {

namespace {

// Held as qint64 so that offsets are computed in 64 bits: record 1,000,000 starts at byte
// 2,592,000,000, beyond a 32-bit int.
constexpr qint64 kRecord = TSchedaProdotto::Size;

// While this is empty, reach does nothing and writeAt writes in one piece.
std::function<void(Step)> g_hook;

// Writes the bytes at the current position; throws on a short or failing write. `before` is
// the number of bytes of the same transfer already written, for the message.
void writeAll(QFile& file, const char* data, qint64 size, qint64 before, qint64 expected)
{
    // Cleared first, so that a short write that sets no error is not reported with a stale code
    // from an earlier call.
    errno = 0;
    const qint64 written = file.write(data, size);
    if (written != size)
        failShort(file, "write failed", before + std::max<qint64>(written, 0), expected, errno);
}

} // namespace

const char* stepName(Step step)
{
    switch (step) {
    case Step::JournalOpened:
        return "journal opened";
    case Step::JournalHalf:
        return "journal half written";
    case Step::JournalWritten:
        return "journal written";
    case Step::JournalSynced:
        return "journal synced";
    case Step::FolderSynced:
        return "folder synced";
    case Step::RecordHalf:
        return "record half written";
    case Step::RecordWritten:
        return "record written";
    case Step::RecordSynced:
        return "record synced";
    case Step::JournalRemoved:
        return "journal removed";
    case Step::BatchRecordsHalf:
        return "batch records half written";
    case Step::BatchRecordsWritten:
        return "batch records written";
    case Step::BatchAppendHalf:
        return "batch append half written";
    case Step::BatchAppendWritten:
        return "batch append written";
    case Step::BatchSynced:
        return "batch synced";
    case Step::TextHalf:
        return "text half appended";
    case Step::TextWritten:
        return "text appended";
    case Step::TextSynced:
        return "text synced";
    case Step::RecoveryHalf:
        return "completion half written";
    case Step::RecoveryWritten:
        return "completion written";
    case Step::RecoverySynced:
        return "completion synced";
    case Step::RecoveryRemoved:
        return "completed journal removed";
    case Step::AppendHalf:
        return "append half written";
    case Step::AppendWritten:
        return "append written";
    case Step::AppendSynced:
        return "append synced";
    case Step::ArchiveClosed:
        return "archive closed";
    }
    return "?";
}

// Replaces the hook in use; an empty function switches it off.
void setStepHookForTesting(std::function<void(Step)> hook)
{
    g_hook = std::move(hook);
}

// The hook runs inside the call, so anything it throws leaves through the write in progress and
// ends it at exactly this step.
void reach(Step step)
{
    if (g_hook)
        g_hook(step);
}

std::string pathOf(const QFile& file)
{
    return QDir::toNativeSeparators(fileNameOf(file)).toStdString();
}

void fail(const QFile& file, const std::string& what)
{
    // Saved before the message is built, since the string and path calls below may change errno.
    const int error = errno;
    throw ArchiveError(what + " (" + pathOf(file) + "): " + file.errorString().toStdString(),
                       fileProblemOf(error));
}

// Takes cause and text from the OpenFailure instead of errno, which may have changed since the
// open.
void failOpen(const QString& path, const std::string& what, const OpenFailure& failure)
{
    throw ArchiveError(what + " (" + QDir::toNativeSeparators(path).toStdString() +
                           "): " + openFailureDetail(failure).toStdString(),
                       failure.problem);
}

void failOs(const QFile& file, const std::string& what, int error)
{
    throw ArchiveError(what + " (" + pathOf(file) + "): " + qt_error_string(error).toStdString(),
                       fileProblemOf(error));
}

void failShort(const QFile& file, const char* what, qint64 done, qint64 expected, int error)
{
    // A write that stops midway through a record reads "1296 of 2592 bytes"; a negative count is
    // shown as 0.
    std::string text = std::string(what) + " (" + pathOf(file) +
                       "): " + std::to_string(std::max<qint64>(done, 0)) + " of " +
                       std::to_string(expected) + " bytes";
    // The file's own error text wins; the errno text is used only when QFile reports none. The
    // cause comes from errno either way.
    if (file.error() != QFileDevice::NoError)
        text += ": " + file.errorString().toStdString();
    else if (error != 0)
        text += ": " + qt_error_string(error).toStdString();
    throw ArchiveError(text, fileProblemOf(error));
}

int cardCountOf(const QFile& file, qint64 size)
{
    // The division drops an incomplete record at the end: 6000 bytes count as 2 records, with 816
    // bytes left over. The limit is checked before the cast, which would otherwise cut the number.
    const qint64 cards = size / kRecord;
    if (cards > std::numeric_limits<int>::max()) {
        throw ArchiveError("archive too large (" + pathOf(file) + "): " + std::to_string(size) +
                               " bytes, " + std::to_string(cards) + " records",
                           FileProblem::TooLarge);
    }
    return int(cards);
}

qint64 readAt(const QFile& file, qint64 offset, char* out, qint64 size)
{
    qint64 done = 0;
    // pread leaves the file position alone and costs one call for a whole block.
    while (done < size) {
        // pread may return fewer bytes than asked, so each turn continues after the bytes already
        // in place.
        const ssize_t n =
            ::pread(file.handle(), out + done, std::size_t(size - done), off_t(offset + done));
        if (n < 0) {
            // A signal interrupted the call before it read anything: the same range is asked for
            // again.
            if (errno == EINTR)
                continue;
            failOs(file, "read failed", errno);
        }
        // Zero means the end of the file. The short count goes back to the caller, who decides
        // whether it is an error.
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

void writeAt(QFile& file, qint64 offset, const char* data, qint64 size, Step half, Step done)
{
    if (!g_hook) {
        writeWholeAt(file, offset, data, size);
    } else {
        const qint64 first = size / 2;
        writeWholeAt(file, offset, data, first);
        reach(half);
        writeWholeAt(file, offset + first, data + first, size - first);
    }
    reach(done);
}

void writeWholeAt(QFile& file, qint64 offset, const char* data, qint64 size)
{
    if (!file.seek(offset))
        fail(file, "seek failed");
    writeAll(file, data, size, 0, size);
}

void syncToDisk(QFile& file)
{
    // fsync covers only what the system has received, so QFile's own buffer must be emptied first.
    if (!file.flush())
        fail(file, "flush failed");
    if (::fsync(file.handle()) != 0)
        failOs(file, "sync failed", errno);
}

void syncFolderOf(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    int rc = 0;
    do {
        rc = ::fsync(fd);
    } while (rc == -1 && errno == EINTR);
    // Kept before close, which may overwrite errno.
    const int error = errno;
    ::close(fd);
    // Some file systems (network shares among them) refuse to sync a folder: nothing more can
    // be done there. A disk error is a failure like any other.
    if (rc != 0 && error == EIO) {
        throw ArchiveError("folder sync failed (" + QDir::toNativeSeparators(folder).toStdString() +
                           "): " + qt_error_string(error).toStdString());
    }
}

int readBlockUnlocked(const QFile& archive, qint64 size, const QString& journalPath, int first,
                      int count, char* out)
{
    if (first < 0 || count < 0) {
        throw ArchiveError("read of a negative range (" + pathOf(archive) + "): first " +
                           std::to_string(first) + ", count " + std::to_string(count));
    }
    const qint64 cards = size / kRecord;
    if (count == 0 || first >= cards)
        return 0;
    const int n = int(std::min<qint64>(count, cards - first));
    const qint64 bytes = qint64(n) * kRecord;
    errno = 0;
    const qint64 done = readAt(archive, qint64(first) * kRecord, out, bytes);
    if (done != bytes)
        failShort(archive, "read failed", done, bytes, errno);
    // Checked once for the whole block, after the read: a rewrite interrupted by a crash left
    // its records here, maybe torn, and the journal holds the whole new ones.
    archive_journal::layOver(journalPath, cards, first, n, out);
    return n;
}

void checkStillInPlace(const QFile& file)
{
    const std::optional<FileId> open = fileIdOf(file);
    if (open && open != fileIdOf(fileNameOf(file)))
        throw ArchiveError("archive replaced since it was opened (" + pathOf(file) + ")");
}

int readBlock(QFile& archive, const QString& journalPath, int first, int count, char* out)
{
    // The lock lasts until the return, so the size, the records and the journal are all read under
    // it. Taking the size before the lock could give a count that a writer has since changed.
    archive_lock::FileLock lock(archive, archive_lock::FileLock::Kind::Shared);
    return readBlockUnlocked(archive, archive.size(), journalPath, first, count, out);
}

} // namespace archive_io
