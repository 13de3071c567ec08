#include "backup/zip_output.h"

#include "common/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zip_output {

namespace {

// The state of one zip being written.
struct Output
{
    QByteArray path;      // the zip, once whole
    QByteArray temporary; // while it is written; empty when there is none
    int fd = -1;
    zip_error_t error;
};

// An exclusive lock on the whole open file, kept until it is closed; false when it cannot be
// taken (held by another write, or a file system without locks).
bool lockWhole(int fd)
{
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

zip_int64_t fail(Output& out, int zipError, int systemError = 0)
{
    zip_error_set(&out.error, zipError, systemError);
    return -1;
}

void closeAndRemove(Output& out)
{
    if (out.fd >= 0)
        ::close(out.fd);
    out.fd = -1;
    if (!out.temporary.isEmpty())
        ::unlink(out.temporary.constData());
    out.temporary.clear();
}

zip_int64_t beginWrite(Output& out)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int tries = 0; tries < 100; ++tries) {
        QByteArray name = out.path + '.';
        for (int i = 0; i < 6; ++i)
            name += letters[QRandomGenerator::global()->bounded(int(sizeof(letters) - 1))];
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return fail(out, ZIP_ER_TMPOPEN, errno);
        // The lock tells a later backup that this file is being written; where the file system
        // has no locks the zip is written all the same.
        lockWhole(fd);
        out.fd = fd;
        out.temporary = name;
        return 0;
    }
    return fail(out, ZIP_ER_TMPOPEN, EEXIST);
}

zip_int64_t write(Output& out, const void* data, zip_uint64_t length)
{
    if (!writeWhole(out.fd, static_cast<const char*>(data), qint64(length)))
        return fail(out, ZIP_ER_WRITE, errno);
    return zip_int64_t(length);
}

zip_int64_t seekWrite(Output& out, void* data, zip_uint64_t length)
{
    const auto* args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &out.error);
    if (!args)
        return -1;
    if (::lseek(out.fd, off_t(args->offset), args->whence) < 0)
        return fail(out, ZIP_ER_SEEK, errno);
    return 0;
}

// The zip is whole: on the disk first, then under its own name.
zip_int64_t commitWrite(Output& out)
{
    if (::fsync(out.fd) != 0 || ::close(out.fd) != 0) {
        const int error = errno;
        out.fd = -1;
        closeAndRemove(out);
        return fail(out, ZIP_ER_WRITE, error);
    }
    out.fd = -1;
    if (std::rename(out.temporary.constData(), out.path.constData()) != 0) {
        const int error = errno;
        closeAndRemove(out);
        return fail(out, ZIP_ER_RENAME, error);
    }
    out.temporary.clear();
    const int folder = ::open(QFile::encodeName(QFileInfo(QFile::decodeName(out.path)).path()),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder); // some file systems cannot sync a folder; the zip itself is synced
        ::close(folder);
    }
    return 0;
}

zip_int64_t callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    Output& out = *static_cast<Output*>(state);
    switch (command) {
    case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_WRITABLE;
    case ZIP_SOURCE_STAT:
        // A new zip: there is nothing to read yet.
        return fail(out, ZIP_ER_READ, ENOENT);
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&out.error, data, length);
    case ZIP_SOURCE_BEGIN_WRITE:
        return beginWrite(out);
    case ZIP_SOURCE_WRITE:
        return write(out, data, length);
    case ZIP_SOURCE_SEEK_WRITE:
        return seekWrite(out, data, length);
    case ZIP_SOURCE_TELL_WRITE: {
        const off_t at = ::lseek(out.fd, 0, SEEK_CUR);
        return at < 0 ? fail(out, ZIP_ER_TELL, errno) : zip_int64_t(at);
    }
    case ZIP_SOURCE_COMMIT_WRITE:
        return commitWrite(out);
    case ZIP_SOURCE_ROLLBACK_WRITE:
        closeAndRemove(out);
        return 0;
    case ZIP_SOURCE_REMOVE:
        if (::unlink(out.path.constData()) != 0 && errno != ENOENT)
            return fail(out, ZIP_ER_REMOVE, errno);
        return 0;
    case ZIP_SOURCE_FREE:
        closeAndRemove(out);
        zip_error_fini(&out.error);
        delete &out;
        return 0;
    default:
        // Reading: a new zip has nothing to read.
        return fail(out, ZIP_ER_OPNOTSUPP);
    }
}

} // namespace

zip_source_t* create(const QString& path, zip_error_t* error)
{
    auto* out = new Output;
    out->path = QFile::encodeName(path);
    zip_error_init(&out->error);
    zip_source_t* source = zip_source_function_create(callback, out, error);
    if (!source) {
        zip_error_fini(&out->error);
        delete out;
    }
    return source;
}

void removeStaleTemporaries(const QString& folder, const std::function<bool(const QString&)>& ours,
                            const QDateTime& changedBefore)
{
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!ours(name))
            continue;
        const QString path = QDir(folder).filePath(name);
        const QByteArray encoded = QFile::encodeName(path);
        const int fd = ::open(encoded.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st = {};
        // A regular file, unlocked: no running write holds it.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
            QDateTime::fromSecsSinceEpoch(st.st_mtime) < changedBefore && lockWhole(fd))
            ::unlink(encoded.constData());
        ::close(fd);
    }
}

} // namespace zip_output
