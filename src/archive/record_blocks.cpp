#include "archive/record_blocks.h"

#include "archive/archive.h"
#include "archive/archive_reader.h"
#include "common/large_memory.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr std::size_t kRecord = TSchedaProdotto::Size;

// One block's room per reading thread, kept for the thread's life: a scan in segments reads
// many ranges, and fresh memory for each would cost its first touches again.
char* blockBuffer()
{
    thread_local const LargeBuffer block(std::size_t(kBlockRecords) * kRecord);
    return block.data();
}

ArchiveError shortened()
{
    return ArchiveError("the file became shorter while it was read", FileProblem::Shortened);
}

} // namespace

void ScanEnd::fail(const ArchiveError& e, std::optional<int> at)
{
    if (at)
        stoppedAt = at;
    archiveFailed = true;
    problem = e.problem();
    error = QString::fromStdString(e.what());
}

ScanEnd forEachRecordBlock(ArchiveReader& reader, int first, int end, const RecordVisit& visit)
{
    ScanEnd scanEnd;
    char* const block = blockBuffer();
    while (first < end) {
        const int wanted = std::min(kBlockRecords, end - first);
        int got = 0;
        std::optional<ArchiveError> failure;
        try {
            got = reader.readBlock(first, wanted, block);
            if (got == 0)
                failure = shortened();
        } catch (const ArchiveError&) {
            // Record by record, up to the one that fails.
            for (got = 0; got < wanted; ++got) {
                try {
                    if (reader.readBlock(first + got, 1, block + std::size_t(got) * kRecord) != 1)
                        failure = shortened();
                } catch (const ArchiveError& e) {
                    failure = e;
                }
                if (failure)
                    break;
            }
        }
        for (int i = 0; i < got; ++i) {
            if (!visit(block + std::size_t(i) * kRecord, first + i + 1)) {
                scanEnd.stoppedAt = first + i + 1;
                return scanEnd;
            }
        }
        if (failure) {
            scanEnd.fail(*failure, first + got + 1);
            return scanEnd;
        }
        first += got;
    }
    return scanEnd;
}
