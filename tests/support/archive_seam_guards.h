#pragma once

#include "archive/archive.h"
#include "archive/archive_seams.h"
#include "seam_guard.h"

#include <csignal>
#include <string>
#include <utility>

#include <unistd.h>

// Sees every step of a save, and the close of the archive, for the object's lifetime.
using StepHookGuard = SeamGuard<&archive_io::setStepHookForTesting>;

// Makes the next close of the archive fail, as a failing close of the OS (a network share
// losing the connection) would, for the object's lifetime.
class FailingClose final : public StepHookGuard
{
public:
    FailingClose()
        : StepHookGuard([this](archive_io::Step step) {
              if (step == archive_io::Step::ArchiveClosed && !std::exchange(m_failed, true))
                  throw ArchiveError("close failed: injected");
          })
    {
    }

private:
    bool m_failed = false;
};

// Ends a save at one step: the process kills itself there (a crash, a power cut), or the step
// throws there (a failing disk) and the same process goes on.
struct StopAt
{
    static inline archive_io::Step step = archive_io::Step::JournalOpened;
    static inline bool kill = false;
    static inline bool reached = false;

    static void hook(archive_io::Step s)
    {
        if (s != step)
            return;
        reached = true;
        if (kill)
            ::kill(::getpid(), SIGKILL);
        throw ArchiveError(std::string("stopped at ") + archive_io::stepName(s));
    }
};

// StopAt at `step` for the object's lifetime.
class ScopedStop final : public StepHookGuard
{
public:
    ScopedStop(archive_io::Step step, bool kill) : StepHookGuard(&StopAt::hook)
    {
        StopAt::step = step;
        StopAt::kill = kill;
        StopAt::reached = false;
    }
};
