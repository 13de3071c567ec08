#pragma once

// The test seams of lists/: each replaces one outside dependency for the tests; an empty
// function restores the program's own behaviour. Tests install each through its RAII guard
// in tests/support (built on seam_guard.h).

#include <functional>

namespace list_scan {

// How a scan cuts an archive: records per segment (at least 1) and threads (1 to 4).
struct Split
{
    int segmentRecords = 1;
    int threads = 1;
};

// Every following scan of an archive of `count` records cuts it as `split` says instead of by
// the machine's cores and the block size, so that a few records can be scanned in several
// segments on several threads.
void setSplitForTesting(std::function<Split(int count)> split);

} // namespace list_scan
