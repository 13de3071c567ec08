#pragma once

// Internal to the archive: the lock a write (exclusive) or a read (shared) holds on the archive
// file, and the small seams through which tests replace the OS lock calls.

#include "archive/archive_seams.h"

#include <QtGlobal>

#include <chrono>
#include <functional>

class QFile;

namespace archive_lock {

// How long a write waits for a lock held by another process before it gives up, and the pause
// between two tries. A lock is held only for one record's write and sync, so a longer wait
// means the other process is stuck: the action then fails instead of freezing the window. The
// pause is short so that an instance saving many cards in a row cannot keep the lock from us for
// the whole wait: most of our tries fall between two of its writes.
inline constexpr std::chrono::milliseconds kWait{2000};
inline constexpr std::chrono::milliseconds kPause{10};

// The outcome of one try at the lock, made without waiting.
enum class Attempt {
    Taken,         // this process now holds the lock
    HeldElsewhere, // another process holds it: try again later
    Unsupported,   // the file system cannot lock this file at all
};

// The outcome a failed fcntl(F_OFD_SETLK) call stands for, from its errno.
Attempt attemptFromErrno(int error);

// One try at a lock on the whole file (tests replace it: archive/archive_seams.h).
using AttemptFunction = std::function<Attempt(QFile& file)>;

// A lock on the whole file for the object's lifetime: an exclusive one for a write, a shared one
// for a read (other readers may hold it at the same time, a writer may not). The constructor
// retries a lock held elsewhere for kWait and then throws ArchiveError; where the file system
// cannot lock, it holds nothing and the action goes on unlocked.
// The lock belongs to the open file, not to the process: another QFile of the same file, on any
// thread of this process, is kept out as another process is, and waits in the same way. A
// shared lock asked for on the same QFile while it holds the exclusive one would turn it into a
// shared one, so a write never reads through the locking read functions.
class FileLock
{
public:
    enum class Kind { Shared, Exclusive };

    FileLock(QFile& file, Kind kind);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    QFile& m_file;
    bool m_locked = false;
};

} // namespace archive_lock
