#pragma once

// The processors this process may run on: those of its affinity mask (taskset, a container's
// limit, a batch system's allotment), which std::thread::hardware_concurrency ignores; at least 1.
int usableProcessors();
