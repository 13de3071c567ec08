#include "backup/zip_input.h"

#include <QFile>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zip_input {

bool Reads::add(qint64 bytes)
{
    done += bytes;
    if (stopped || !progress)
        return !stopped;
    const qint64 step = std::max<qint64>(1, total / 1000);
    if (toldAt < 0 || done - toldAt >= step || done >= total) {
        toldAt = done;
        stopped = !progress(total > 0 ? std::min(1.0, double(done) / double(total)) : 1.0);
    }
    return !stopped;
}

namespace {

// The state of one file being read.
struct Input
{
    QByteArray path;   // empty: `borrowed` is read
    int borrowed = -1; // the caller's descriptor
    int fd = -1;       // the one read while open
    qint64 offset = 0; // of the next read
    Reads* reads;
    zip_error_t error;
};

zip_int64_t fail(Input& in, int zipError, int systemError = 0)
{
    zip_error_set(&in.error, zipError, systemError);
    return -1;
}

zip_int64_t open(Input& in)
{
    in.offset = 0;
    if (in.path.isEmpty()) {
        in.fd = in.borrowed;
        return 0;
    }
    in.fd = ::open(in.path.constData(), O_RDONLY | O_CLOEXEC);
    return in.fd < 0 ? fail(in, ZIP_ER_OPEN, errno) : 0;
}

void close(Input& in)
{
    if (in.fd >= 0 && in.fd != in.borrowed)
        ::close(in.fd);
    in.fd = -1;
}

zip_int64_t read(Input& in, void* data, zip_uint64_t length)
{
    if (in.reads->stopped)
        return fail(in, ZIP_ER_CANCELLED);
    for (;;) {
        const ssize_t n = ::pread(in.fd, data, length, off_t(in.offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(in, ZIP_ER_READ, errno);
        in.offset += n;
        if (!in.reads->add(n))
            return fail(in, ZIP_ER_CANCELLED);
        return zip_int64_t(n);
    }
}

zip_int64_t stat(Input& in, void* data, zip_uint64_t length)
{
    auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &in.error);
    if (!st)
        return -1;
    struct stat file;
    const int rc =
        in.path.isEmpty() ? ::fstat(in.borrowed, &file) : ::stat(in.path.constData(), &file);
    if (rc != 0)
        return fail(in, ZIP_ER_READ, errno);
    zip_stat_init(st);
    st->size = zip_uint64_t(file.st_size);
    st->mtime = file.st_mtime;
    st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
    return sizeof(zip_stat_t);
}

zip_int64_t callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    Input& in = *static_cast<Input*>(state);
    switch (command) {
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              ZIP_SOURCE_SUPPORTS, -1);
    case ZIP_SOURCE_OPEN:
        return open(in);
    case ZIP_SOURCE_READ:
        return read(in, data, length);
    case ZIP_SOURCE_CLOSE:
        close(in);
        return 0;
    case ZIP_SOURCE_STAT:
        return stat(in, data, length);
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&in.error, data, length);
    case ZIP_SOURCE_FREE:
        close(in);
        zip_error_fini(&in.error);
        delete &in;
        return 0;
    default:
        return fail(in, ZIP_ER_OPNOTSUPP);
    }
}

} // namespace

zip_source_t* create(zip_t* zip, const QString& path, int descriptor, Reads& reads)
{
    auto* in = new Input;
    in->path = path.isEmpty() ? QByteArray() : QFile::encodeName(path);
    in->borrowed = descriptor;
    in->reads = &reads;
    zip_error_init(&in->error);
    zip_source_t* source = zip_source_function(zip, callback, in);
    if (!source) {
        zip_error_fini(&in->error);
        delete in;
    }
    return source;
}

} // namespace zip_input
