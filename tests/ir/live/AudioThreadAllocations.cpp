/*
 * Counts the heap allocations made on watched threads, by replacing the global operator new and
 * delete or, under ThreadSanitizer, by hooking its allocator. A Watch raises a flag on the thread
 * that creates it, and each counted allocation checks that flag before adding to one total shared
 * by all threads. The total is never reset, so a caller compares readings taken before and after.
 * Releases are not counted.
 */
#include "AudioThreadAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TAVRIN_THREAD_SANITIZER 1
#endif
#elif defined(__SANITIZE_THREAD__)
#define TAVRIN_THREAD_SANITIZER 1
#endif

#if TAVRIN_THREAD_SANITIZER
#include <sanitizer/allocator_interface.h>
#endif

namespace
{
// One flag per thread, so allocations on other threads go uncounted while this one is watched.
thread_local bool watching = false;
std::atomic<std::uint64_t> allocations { 0 };
} // namespace

namespace AudioThreadAllocations
{
// A flag and not a depth: the first Watch to end on a thread stops the watching there. It must end
// on the thread that made it.
Watch::Watch() noexcept { watching = true; }
Watch::~Watch() { watching = false; }
std::uint64_t count() noexcept { return allocations.load(); }
} // namespace AudioThreadAllocations

#if TAVRIN_THREAD_SANITIZER
// ThreadSanitizer's runtime (clang links it statically) defines the global
// allocation functions itself: its allocator's hook counts instead, every
// allocation made on a watched thread, operator new's included.
namespace
{
// Runs inside the allocator, so it must not allocate; an atomic add does not.
void countAllocation (const volatile void*, std::size_t)
{
    if (watching)
        allocations.fetch_add (1, std::memory_order_relaxed);
}

// The hooks are installed as a pair, so releases need a function too.
void ignoreRelease (const volatile void*) {}

// Initialising this constant installs the hooks during static initialisation; its value is not
// read.
[[maybe_unused]] const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks (countAllocation, ignoreRelease);
} // namespace
#else
namespace
{
// Counts before allocating, so a failed attempt counts too. Failure comes back as null, which
// serves the throwing and nothrow forms alike.
void* allocate (std::size_t size) noexcept
{
    if (watching)
        allocations.fetch_add (1, std::memory_order_relaxed);
    // malloc may return null for size 0, which orThrow would take for exhausted memory.
    return std::malloc (size == 0 ? 1 : size);
}

void* allocateAligned (std::size_t size, std::align_val_t alignment) noexcept
{
    if (watching)
        allocations.fetch_add (1, std::memory_order_relaxed);
    // Rounds up: size 20 at alignment 16 gives (20 + 15) / 16 * 16 = 32, and size 0 gives 16.
    const auto align = static_cast<std::size_t> (alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    return std::aligned_alloc (align, ((size == 0 ? 1 : size) + align - 1) / align * align);
}

void* orThrow (void* p)
{
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}
} // namespace

void* operator new (std::size_t size) { return orThrow (allocate (size)); }
void* operator new[] (std::size_t size) { return orThrow (allocate (size)); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t a) { return orThrow (allocateAligned (size, a)); }
void* operator new[] (std::size_t size, std::align_val_t a) { return orThrow (allocateAligned (size, a)); }
void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return allocateAligned (size, a); }

// free accepts memory from both malloc and aligned_alloc, and null, so every form of delete can
// ignore its size and alignment.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }
#endif
