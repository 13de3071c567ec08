#pragma once

#include "backup/backup.h"

#include <functional>
#include <utility>

// Reports every restore step to `hook` for the object's lifetime.
class RestoreStepHook
{
public:
    explicit RestoreStepHook(std::function<void(backup::RestoreStep)> hook)
    {
        backup::setRestoreStepHookForTesting(std::move(hook));
    }
    ~RestoreStepHook() { backup::setRestoreStepHookForTesting({}); }
    RestoreStepHook(const RestoreStepHook&) = delete;
    RestoreStepHook& operator=(const RestoreStepHook&) = delete;
};
