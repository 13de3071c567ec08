#pragma once

#include "archive/archive.h"
#include "archive/archive_seams.h"
#include "seam_guard.h"

#include <utility>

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
