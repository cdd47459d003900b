#pragma once

#include <cstddef>

/** The largest heap block asked for, on any thread, while an instance lives.
    It watches through the sanitizer's allocator hooks, so only a build with
    AddressSanitizer can watch; isAvailable() says whether this one can. */
class LargestAllocation
{
public:
    LargestAllocation();
    ~LargestAllocation();

    static bool isAvailable();
    std::size_t bytes() const;
};
