#pragma once

// The test seams of common/: each replaces one outside dependency for the tests; an empty
// function restores the program's own behaviour. Tests install each through its RAII guard
// in tests/support (built on seam_guard.h).

#include <QDateTime>
#include <QString>

#include <functional>

// The clock: now() (and so today()) answers what `now` gives instead of the system's time.
void setClockForTesting(std::function<QDateTime()> now);

// Whether the program may write into a folder: the root user of a test run may write
// everywhere, so tests answer for the disk.
void setFolderWritableForTesting(std::function<bool(const QString&)> check);
