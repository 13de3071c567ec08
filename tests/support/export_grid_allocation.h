#pragma once

#include "output/export_grid.h"

#include <new>

// While alive, the export grid runs out of memory after `granted` pieces of memory for its texts.
class ExportGridOutOfMemory
{
public:
    explicit ExportGridOutOfMemory(int granted)
    {
        setExportGridAllocationForTesting([this, granted] {
            if (asked++ >= granted)
                throw std::bad_alloc();
        });
    }
    ~ExportGridOutOfMemory() { setExportGridAllocationForTesting({}); }
    ExportGridOutOfMemory(const ExportGridOutOfMemory&) = delete;
    ExportGridOutOfMemory& operator=(const ExportGridOutOfMemory&) = delete;

    int asked = 0;
};
