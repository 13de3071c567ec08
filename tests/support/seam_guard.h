#pragma once

#include <utility>

// Installs one test seam (a set…ForTesting function of a layer's seams header) for the
// object's lifetime; the destructor restores the program's own behaviour. Each seam has its
// guard: SeamGuard<&setXForTesting>, or a class built on it.
template <auto Set> class SeamGuard;

template <typename Function, void (*Set)(Function)> class SeamGuard<Set>
{
public:
    explicit SeamGuard(Function seam) { Set(std::move(seam)); }
    ~SeamGuard() { Set(Function()); }
    SeamGuard(const SeamGuard&) = delete;
    SeamGuard& operator=(const SeamGuard&) = delete;
};
