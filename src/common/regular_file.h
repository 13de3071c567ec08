#pragma once

#include "common/file_problem.h"

#include <QIODevice>
#include <QString>

#include <optional>

class QFile;

// Opening the program's data files so that the open itself can never wait. An ordinary open of
// a pipe (FIFO) waits until another program opens its other end, and a device may never end;
// so the file is opened without blocking, checked to be a regular file, and only then handed to
// the QFile. Anything else in its place is refused before a byte is read or written.

// Why an open failed: the cause, and the errno for the log (0 when the file was there but is
// not a regular file).
struct OpenFailure
{
    FileProblem problem = FileProblem::Other;
    int error = 0;
};

// Opens `path` into the closed `file` in `mode`: ReadOnly, WriteOnly or ReadWrite, optionally
// with Truncate (emptied only once known to be a regular file) and Unbuffered. A mode that
// writes creates a missing file. Returns nothing on success.
std::optional<OpenFailure> openRegularFile(QFile& file, const QString& path,
                                           QIODevice::OpenMode mode);

// The name of a file, also of one opened by openRegularFile: a QFile given a descriptor forgets
// its name, which is kept as its object name instead.
QString fileNameOf(const QFile& file);

// Writes all `size` bytes of `bytes` to the descriptor `fd`, writing again after a signal or a
// short write; false with errno set when the disk refuses (ENOSPC for a write that took none).
bool writeWhole(int fd, const char* bytes, qint64 size);

// Why files cannot be looked for in the folder at `path`: it is missing, it is not a folder, or
// the user may not enter it. Nothing when it can be used.
std::optional<FileProblem> folderProblem(const QString& path);

// A file's identity on its disk: two paths with equal identities name the same file, whatever
// links or other spellings lead to it.
struct FileId
{
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileId&) const = default;
};

// The identity of the file or folder at `path`, links followed; nothing when it cannot be
// looked up.
std::optional<FileId> fileIdOf(const QString& path);
// The identity of the open file itself, whatever its name leads to now.
std::optional<FileId> fileIdOf(const QFile& file);

// The file a write to `path` reaches when it follows links, as QSaveFile does: each link
// followed, even to a file that is not there yet.
QString writtenPath(const QString& path);

// Whether `a` and `b` name the same file or folder, whatever links or spellings lead to them.
bool isSameFileOrFolder(const QString& a, const QString& b);
// Whether the folder `path`, or one of the folders above it, is `folder` (links followed):
// false when `path` does not exist.
bool isWithinFolder(const QString& path, const QString& folder);

// Text for the log: the errno's own words, or what the failure was when there is none.
QString openFailureDetail(const OpenFailure& failure);
