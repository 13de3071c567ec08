#include "archive/record_blocks.h"

#include "archive/archive.h"
#include "archive/archive_reader.h"
#include "common/large_memory.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

constexpr std::size_t kRecord = TSchedaProdotto::Size;

// A block's room per reading thread, kept for the thread's life: a scan in segments reads
// many ranges, and fresh memory for each would cost its first touches again. It grows to the
// largest block the thread has read, so that a short archive's threads take no large page.
char* blockBuffer(int records)
{
    thread_local std::vector<char, LargeAllocator<char>> block;
    const std::size_t bytes = std::size_t(records) * kRecord;
    if (block.size() < bytes) {
        block = {};
        block.resize(bytes);
    }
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
    char* const block = blockBuffer(std::min(kBlockRecords, std::max(end - first, 1)));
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
