#pragma once

#include "app/today_counts.h"

// Replaces the launcher summary's scan for the lifetime of the object.
class SummaryScanOverride
{
public:
    explicit SummaryScanOverride(SummaryScan scan) { setSummaryScanForTesting(std::move(scan)); }
    ~SummaryScanOverride() { setSummaryScanForTesting({}); }
    SummaryScanOverride(const SummaryScanOverride&) = delete;
    SummaryScanOverride& operator=(const SummaryScanOverride&) = delete;
};
