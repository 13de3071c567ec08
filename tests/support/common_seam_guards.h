#pragma once

#include "common/common_seams.h"
#include "seam_guard.h"

// Fixes the clock at a moment, or at noon of a day, for the object's lifetime.
class FixedClock final : public SeamGuard<&setClockForTesting>
{
public:
    explicit FixedClock(const QDateTime& moment) : SeamGuard([moment] { return moment; }) {}
    explicit FixedClock(const QDate& day) : FixedClock(QDateTime(day, QTime(12, 0))) {}
};

// Answers whether a folder can be written for the object's lifetime.
using FolderWritableOverride = SeamGuard<&setFolderWritableForTesting>;
