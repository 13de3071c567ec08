#pragma once

#include "lists/scan/list_seams.h"
#include "seam_guard.h"

// Cuts every scan of an archive as the function says (records per segment, threads), for the
// object's lifetime.
using ScanSplitGuard = SeamGuard<&list_scan::setSplitForTesting>;
