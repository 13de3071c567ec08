#include "backup/restore_io.h"

#include "archive/archive_error.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace restore_io {

void failWithErrno()
{
    throw StepFailure{fileProblemOf(errno)};
}

QString causeOfCurrent()
{
    try {
        throw;
    } catch (const StepFailure& failure) {
        return fileProblemText(failure.problem);
    } catch (const ArchiveError& error) {
        return fileProblemText(error.problem());
    } catch (...) {
        return fileProblemText(FileProblem::Other);
    }
}

void syncPath(const QString& path, bool folder)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0)
        failWithErrno();
    const int rc = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    // Some file systems refuse to sync a folder; a disk error is a failure like any other.
    if (rc != 0 && (!folder || error == EIO)) {
        errno = error;
        failWithErrno();
    }
}

void syncFileSystemOf(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        failWithErrno();
    const int rc = ::syncfs(fd);
    const int error = errno;
    ::close(fd);
    if (rc != 0) {
        errno = error;
        failWithErrno();
    }
}

void syncFoldersUnder(const QString& path)
{
    syncPath(path, true);
    QDirIterator it(path, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        syncPath(it.next(), true);
}

void writeSynced(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush())
        failWithErrno();
    file.close();
    syncPath(path, false);
}

bool exists(const QString& path)
{
    // One lstat: a link counts whatever it points to (QFileInfo would ask twice).
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

void removeAll(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink() ? !QDir(path).removeRecursively()
                                          : exists(path) && !QFile::remove(path))
        throw StepFailure{};
}

void renameOver(const QString& from, const QString& to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        failWithErrno();
}

} // namespace restore_io
