#pragma once

#include <cstdint>

/** Counts every operator new made on a thread while a Watch lives on it. The
    test executable replaces the global allocation functions for this; on
    threads without a Watch they only pass through to malloc and free. Under
    ThreadSanitizer, whose runtime keeps those functions, its allocator's hook
    counts every allocation of a watched thread instead. */
namespace AudioThreadAllocations
{
class Watch
{
public:
    Watch() noexcept;
    ~Watch();
    Watch (const Watch&) = delete;
    Watch& operator= (const Watch&) = delete;
};

std::uint64_t count() noexcept;
} // namespace AudioThreadAllocations
