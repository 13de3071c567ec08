#pragma once

#include "backup/backup_seams.h"
#include "seam_guard.h"

// Answers the free space a restore finds on the data folder's disk for the object's lifetime.
using FreeSpaceOverride = SeamGuard<&backup::setFreeSpaceForTesting>;
// Answers the removable drives mounted now for the object's lifetime.
using RemovableDrivesOverride = SeamGuard<&backup::setRemovableDrivesForTesting>;
