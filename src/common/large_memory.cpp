#include "common/large_memory.h"

#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

#ifdef Q_OS_LINUX

namespace {

// The size of a large page on the processors Linux runs on most; elsewhere the advice below
// is simply not followed.
constexpr std::size_t kLargePage = 2 * 1024 * 1024;

std::size_t roundedUp(std::size_t bytes)
{
    return (bytes + kLargePage - 1) / kLargePage * kLargePage;
}

} // namespace

void* allocateLarge(std::size_t bytes)
{
    if (bytes == 0 || bytes > std::size_t(-1) - 2 * kLargePage)
        throw std::bad_alloc();
    const std::size_t size = roundedUp(bytes);
    // Mapped a large page longer than needed and cut to a large page boundary, since a large
    // page can only lie on one.
    void* mapped = mmap(nullptr, size + kLargePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kLargePage - 1) & ~std::uintptr_t(kLargePage - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    const std::uintptr_t tail = start + size + kLargePage - (aligned + size);
    if (tail > 0)
        munmap(reinterpret_cast<void*>(aligned + size), tail);
    void* memory = reinterpret_cast<void*>(aligned);
    // Only advice: without large pages the memory is still good.
    madvise(memory, size, MADV_HUGEPAGE);
    return memory;
}

void freeLarge(void* memory, std::size_t bytes) noexcept
{
    if (memory)
        munmap(memory, roundedUp(bytes));
}

#else

void* allocateLarge(std::size_t bytes)
{
    return ::operator new(bytes);
}

void freeLarge(void* memory, std::size_t) noexcept
{
    ::operator delete(memory);
}

#endif
