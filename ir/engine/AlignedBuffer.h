#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

/** A fixed-size array of doubles on a 64-byte boundary (one cache line), zeroed
    when made. Allocated once, outside any audio callback; never resized.
    The zeros come from calloc, which leaves memory fresh from the system
    unwritten: a page of the buffer is first used when it is first written.
    A buffer the audio thread writes is therefore cleared once before the
    first callback, so that no page of it is first used inside one. */
class AlignedBuffer
{
public:
    static constexpr std::size_t alignment = 64;

    AlignedBuffer() = default;

    explicit AlignedBuffer (std::size_t count)
        : block_ (allocate (count)), data_ (firstAligned (block_.get())), size_ (data_ != nullptr ? count : 0)
    {
    }

    double* data() noexcept { return data_; }
    const double* data() const noexcept { return data_; }
    std::size_t size() const noexcept { return size_; }
    double& operator[] (std::size_t i) noexcept { return data_[i]; }
    const double& operator[] (std::size_t i) const noexcept { return data_[i]; }

    void clear() noexcept
    {
        if (data_ != nullptr)
            std::memset (data_, 0, size_ * sizeof (double));
    }

private:
    struct Free
    {
        void operator() (void* p) const noexcept { std::free (p); }
    };

    /** calloc gives no alignment above 16 bytes: the block is one alignment
        longer and the buffer starts at its first boundary. */
    static void* allocate (std::size_t count) { return std::calloc (count * sizeof (double) + alignment, 1); }

    static double* firstAligned (void* block) noexcept
    {
        if (block == nullptr)
            return nullptr;
        const auto address = reinterpret_cast<std::uintptr_t> (block);
        return reinterpret_cast<double*> ((address + alignment - 1) / alignment * alignment);
    }

    std::unique_ptr<void, Free> block_;
    double* data_ = nullptr;
    std::size_t size_ = 0;
};
