#include "common/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileProblem problemOfMode(bool isFolder)
{
    return isFolder ? FileProblem::IsFolder : FileProblem::NotRegular;
}

} // namespace

std::optional<OpenFailure> openRegularFile(QFile& file, const QString& path,
                                           QIODevice::OpenMode mode)
{
    // O_NONBLOCK lets the open of a pipe return at once, and O_NOCTTY keeps a terminal from
    // becoming the program's controlling one; what does open is then refused below as not regular.
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    // ReadWrite is ReadOnly and WriteOnly together, so both bits are tested first; the WriteOnly
    // test alone would also match it and give a descriptor that cannot read.
    if ((mode & QIODevice::ReadWrite) == QIODevice::ReadWrite)
        flags |= O_RDWR | O_CREAT;
    else if (mode & QIODevice::WriteOnly)
        flags |= O_WRONLY | O_CREAT;
    else
        flags |= O_RDONLY;
    const QByteArray name = QFile::encodeName(path);
    int fd = -1;
    do {
        fd = ::open(name.constData(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        return OpenFailure{fileProblemOf(error), error};
    }
    struct stat st = {};
    if (::fstat(fd, &st) != 0) {
        // Kept before close(), which may change errno.
        const int error = errno;
        ::close(fd);
        return OpenFailure{fileProblemOf(error), error};
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return OpenFailure{problemOfMode(S_ISDIR(st.st_mode)), 0};
    }
    // A regular file: from here on it is read and written as any other, blocking as usual.
    const int status = ::fcntl(fd, F_GETFL);
    if ((status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) ||
        ((mode & QIODevice::Truncate) && ::ftruncate(fd, 0) != 0)) {
        const int error = errno;
        ::close(fd);
        return OpenFailure{fileProblemOf(error), error};
    }
    // ftruncate has already emptied the file, so QFile is not asked to do it again.
    QIODevice::OpenMode adopted = mode;
    adopted.setFlag(QIODevice::Truncate, false);
    // Cannot fail for a valid descriptor of a regular file opened without Append; should it,
    // the descriptor is left to QFile, which may already have closed it.
    if (!file.open(fd, adopted, QFileDevice::AutoCloseHandle))
        return OpenFailure{FileProblem::Other, 0};
    file.setObjectName(path);
    return std::nullopt;
}

std::optional<FileId> fileIdOf(const QString& path)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileId{quint64(st.st_dev), quint64(st.st_ino)};
}

std::optional<FileId> fileIdOf(const QFile& file)
{
    struct stat st = {};
    if (file.handle() < 0 || ::fstat(file.handle(), &st) != 0)
        return std::nullopt;
    return FileId{quint64(st.st_dev), quint64(st.st_ino)};
}

std::optional<FileProblem> folderProblem(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st = {};
    if (::stat(name.constData(), &st) != 0)
        return fileProblemOf(errno);
    if (!S_ISDIR(st.st_mode))
        return FileProblem::NotAFolder;
    // For a folder, X_OK asks for the right to enter it, not to list its names.
    if (::access(name.constData(), X_OK) != 0)
        return FileProblem::NoPermission;
    return std::nullopt;
}

QString writtenPath(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.absoluteFilePath();
}

bool isSameFileOrFolder(const QString& a, const QString& b)
{
    const std::optional<FileId> idA = fileIdOf(a);
    if (idA && idA == fileIdOf(b))
        return true;
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

bool isWithinFolder(const QString& path, const QString& folder)
{
    QDir dir(QFileInfo(path).canonicalFilePath());
    if (dir.path().isEmpty())
        return false;
    do {
        if (isSameFileOrFolder(dir.path(), folder))
            return true;
    } while (dir.cdUp());
    return false;
}

QString fileNameOf(const QFile& file)
{
    const QString name = file.fileName();
    return name.isEmpty() ? file.objectName() : name;
}

QString openFailureDetail(const OpenFailure& failure)
{
    if (failure.error != 0)
        return qt_error_string(failure.error);
    switch (failure.problem) {
    case FileProblem::IsFolder:
        return QStringLiteral("a folder, not a file");
    case FileProblem::NotRegular:
        return QStringLiteral("not a regular file");
    default:
        return QStringLiteral("cannot open");
    }
}

bool writeWhole(int fd, const char* bytes, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, std::size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        bytes += n;
        size -= n;
    }
    return true;
}
