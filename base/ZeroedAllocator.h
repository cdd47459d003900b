#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

/** An allocator for large buffers that start as zeros. Its memory comes from
    calloc, which takes memory the system has just mapped as it is, already
    zero, without writing it: a buffer then costs no page until it is first
    written, and the engine's many buffers of 16384 samples are made at
    start-up without touching one of them. Elements made without a value are
    left as calloc gave them: zero.

    A vector that uses it must keep the size it was made with: one that
    shrinks and grows again within its capacity gets its old values back,
    not zeros. Allocates, so never on the audio thread. */
template <typename T>
struct ZeroedAllocator
{
    static_assert (std::is_trivial_v<T>, "only plain values can be left as calloc made them");

    using value_type = T;

    ZeroedAllocator() = default;
    template <typename U>
    ZeroedAllocator (const ZeroedAllocator<U>&) noexcept
    {
    }

    T* allocate (std::size_t count)
    {
        if (auto* memory = std::calloc (count, sizeof (T)))
            return static_cast<T*> (memory);
        throw std::bad_alloc();
    }

    void deallocate (T* memory, std::size_t) noexcept { std::free (memory); }

    /** Made without a value: calloc's zero stays, and the page stays untouched. */
    template <typename U>
    void construct (U*) noexcept
    {
    }

    template <typename U, typename... Args>
    void construct (U* where, Args&&... args)
    {
        ::new (static_cast<void*> (where)) U (std::forward<Args> (args)...);
    }

    template <typename U>
    bool operator== (const ZeroedAllocator<U>&) const noexcept
    {
        return true;
    }

    template <typename U>
    bool operator!= (const ZeroedAllocator<U>&) const noexcept
    {
        return false;
    }
};

/** A buffer of samples, zero when made, whose pages are used only once written. */
using ZeroedSamples = std::vector<double, ZeroedAllocator<double>>;
