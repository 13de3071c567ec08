#pragma once

#include <cstddef>
#include <new>

// Memory for large buffers that are filled once and soon dropped: list lines, blocks read from
// the archive, the orders of long lists. Such buffers are asked for in large pages where the
// system has them (on Linux, transparent huge pages), and in ordinary memory elsewhere: the
// first touch of each fresh page costs a page fault, and bench/README.md gives what that
// costs on our machines. The buffers stay inside the types that own them.

// Memory for at least `bytes` bytes, not zeroed; throws std::bad_alloc when there is none.
void* allocateLarge(std::size_t bytes);
// Gives back memory from allocateLarge for the same `bytes`.
void freeLarge(void* memory, std::size_t bytes) noexcept;

// An allocator for containers that may grow large: from kLargeFrom bytes on, it uses
// allocateLarge; smaller requests go to the ordinary allocator.
inline constexpr std::size_t kLargeFrom = 256 * 1024;

template <class T> struct LargeAllocator
{
    using value_type = T;
    LargeAllocator() = default;
    template <class U> LargeAllocator(const LargeAllocator<U>&) noexcept {}
    T* allocate(std::size_t n)
    {
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= kLargeFrom)
            return static_cast<T*>(allocateLarge(bytes));
        return static_cast<T*>(::operator new(bytes, std::align_val_t(alignof(T))));
    }
    void deallocate(T* p, std::size_t n) noexcept
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= kLargeFrom)
            freeLarge(p, bytes);
        else
            ::operator delete(p, std::align_val_t(alignof(T)));
    }
    template <class U> bool operator==(const LargeAllocator<U>&) const noexcept { return true; }
};

// A buffer of a fixed size from allocateLarge.
class LargeBuffer
{
public:
    explicit LargeBuffer(std::size_t bytes)
        : m_bytes(bytes), m_data(static_cast<char*>(allocateLarge(bytes)))
    {
    }
    ~LargeBuffer() { freeLarge(m_data, m_bytes); }
    LargeBuffer(const LargeBuffer&) = delete;
    LargeBuffer& operator=(const LargeBuffer&) = delete;

    char* data() const { return m_data; }
    std::size_t size() const { return m_bytes; }

private:
    std::size_t m_bytes;
    char* m_data;
};
