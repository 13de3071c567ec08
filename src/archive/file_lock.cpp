#include "archive/file_lock.h"

#include "archive/archive_error.h"
#include "archive/record_io.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <string>
#include <thread>

#include <cerrno>
#include <fcntl.h>

namespace archive_lock {

namespace {

struct flock wholeFile(short type)
{
    struct flock fl
    {
    };
    fl.l_type = type;
    fl.l_whence = SEEK_SET; // l_start 0 and l_len 0: the whole file, however long it grows
    fl.l_pid = 0;           // an open-file-description lock requires it
    return fl;
}

// Open-file-description locks: each open file holds its own lock, so two descriptors of one
// process (a save and a scan on another thread) exclude each other as two processes do, and
// neither a close nor an unlock of one drops the other's lock. They conflict with the classic
// process locks of older versions of the program, so those are kept out too.
Attempt osAttemptOf(QFile& file, short type)
{
    struct flock fl = wholeFile(type);
    int rc = 0;
    do {
        rc = ::fcntl(file.handle(), F_OFD_SETLK, &fl);
    } while (rc == -1 && errno == EINTR);
    return rc == 0 ? Attempt::Taken : attemptFromErrno(errno);
}

Attempt osAttempt(QFile& file)
{
    return osAttemptOf(file, F_WRLCK);
}

Attempt osSharedAttempt(QFile& file)
{
    return osAttemptOf(file, F_RDLCK);
}

void osUnlock(QFile& file)
{
    struct flock fl = wholeFile(F_UNLCK);
    ::fcntl(file.handle(), F_OFD_SETLK, &fl);
}

AttemptFunction g_attempt = osAttempt;
AttemptFunction g_sharedAttempt = osSharedAttempt;

// Tries `attempt` until it answers Taken or Unsupported, for at most kWait; true when the lock
// is held. Throws ArchiveError when another process keeps it for the whole wait.
bool acquire(QFile& file, const AttemptFunction& attempt)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + kWait;
    for (;;) {
        switch (attempt(file)) {
        case Attempt::Taken:
            return true;
        case Attempt::Unsupported:
            // This file system cannot lock (some network shares): go on without the lock, as
            // the file format always allowed.
            return false;
        case Attempt::HeldElsewhere:
            break;
        }
        const Clock::time_point now = Clock::now();
        if (now >= deadline) {
            throw ArchiveError("lock failed (" + archive_io::pathOf(file) +
                                   "): still held by another process after " +
                                   std::to_string(kWait.count()) + " ms",
                               FileProblem::InUse);
        }
        std::this_thread::sleep_for(std::min<Clock::duration>(kPause, deadline - now));
    }
}

} // namespace

Attempt attemptFromErrno(int error)
{
    // EACCES and EAGAIN are the two answers for a conflicting lock of another process. Every
    // other failure (ENOLCK, EOPNOTSUPP, EINVAL, ...) says this file system cannot lock, as on
    // some network shares; the file format never needed the lock, so the write goes on without.
    if (error == EACCES || error == EAGAIN)
        return Attempt::HeldElsewhere;
    return Attempt::Unsupported;
}

void setAttemptForTesting(AttemptFunction attempt)
{
    g_attempt = attempt ? std::move(attempt) : AttemptFunction(osAttempt);
}

void setSharedAttemptForTesting(AttemptFunction attempt)
{
    g_sharedAttempt = attempt ? std::move(attempt) : AttemptFunction(osSharedAttempt);
}

FileLock::FileLock(QFile& file, Kind kind)
    : m_file(file), m_locked(acquire(file, kind == Kind::Exclusive ? g_attempt : g_sharedAttempt))
{
}

FileLock::~FileLock()
{
    if (m_locked)
        osUnlock(m_file);
}

} // namespace archive_lock
