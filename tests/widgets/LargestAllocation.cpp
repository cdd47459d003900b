#include "tests/widgets/LargestAllocation.h"

#include <atomic>

// The sanitizer runtimes define it; without one the weak reference stays null.
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*) (const volatile void*, std::size_t),
                                                          void (*) (const volatile void*)) __attribute__ ((weak));

namespace
{
std::atomic<bool> watching { false };
std::atomic<std::size_t> largest { 0 };

void onAllocation (const volatile void*, std::size_t size)
{
    if (! watching.load (std::memory_order_relaxed))
        return;
    auto seen = largest.load (std::memory_order_relaxed);
    while (size > seen && ! largest.compare_exchange_weak (seen, size, std::memory_order_relaxed))
    {
    }
}

void onRelease (const volatile void*) {}

// The runtime has room for a few hooks only and none can be removed: installed once.
bool install()
{
    return __sanitizer_install_malloc_and_free_hooks != nullptr
           && __sanitizer_install_malloc_and_free_hooks (onAllocation, onRelease) != 0;
}
} // namespace

LargestAllocation::LargestAllocation()
{
    largest = 0;
    watching = isAvailable();
}

LargestAllocation::~LargestAllocation()
{
    watching = false;
}

bool LargestAllocation::isAvailable()
{
    static const bool installed = install();
    return installed;
}

std::size_t LargestAllocation::bytes() const
{
    return largest.load();
}
