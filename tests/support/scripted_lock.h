#pragma once

#include "archive/file_lock.h"
#include "seam_guard.h"

#include <utility>

// Puts scripted lock tries in place of the OS lock for the object's lifetime: the tries answer
// "held elsewhere" a given number of times, then a final outcome. `Install` is the seam to use
// (archive_lock::setAttemptForTesting for writes, setSharedAttemptForTesting for reads).
template <auto Install> class ScriptedLock final : public SeamGuard<Install>
{
public:
    ScriptedLock(int held, archive_lock::Attempt last) : SeamGuard<Install>(&attempt)
    {
        s_held = held;
        s_last = last;
        s_made = 0;
    }

    // The number of tries since the last call.
    int takeTries() { return std::exchange(s_made, 0); }

private:
    static archive_lock::Attempt attempt(QFile&)
    {
        ++s_made;
        return s_made <= s_held ? archive_lock::Attempt::HeldElsewhere : s_last;
    }

    static inline int s_held = 0;
    static inline archive_lock::Attempt s_last = archive_lock::Attempt::Taken;
    static inline int s_made = 0;
};

using ScriptedWriteLock = ScriptedLock<&archive_lock::setAttemptForTesting>;
using ScriptedSharedLock = ScriptedLock<&archive_lock::setSharedAttemptForTesting>;
