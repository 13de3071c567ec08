#include "archive/archive_stamp.h"

#include "archive/journal.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace {

// A modification this close to the reading may not show in the time a file system keeps.
constexpr qint64 kCoarsestTimeNs = 3'000'000'000;

// The stamp of one file; false when it is there but cannot be looked at.
bool stampOf(const QString& path, ArchiveStamp::File& file)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT;
    file.exists = true;
    file.size = qint64(st.st_size);
    file.modifiedNs = qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    file.device = quint64(st.st_dev);
    file.inode = quint64(st.st_ino);
    return true;
}

} // namespace

ArchiveStamp archiveStampOf(const QString& path)
{
    ArchiveStamp stamp;
    stamp.readable =
        stampOf(path, stamp.archive) && stampOf(archive_journal::journalPath(path), stamp.journal);
    return stamp;
}

bool archiveUnchangedSince(const ArchiveStamp& before, const QDateTime& takenAt,
                           const ArchiveStamp& after)
{
    if (!before.readable || !(before == after))
        return false;
    const qint64 taken = takenAt.toMSecsSinceEpoch() * 1'000'000;
    for (const ArchiveStamp::File& file : {before.archive, before.journal}) {
        if (file.exists && file.modifiedNs > taken - kCoarsestTimeNs)
            return false;
    }
    return true;
}
