#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>

/** A fixed-size array of doubles on a 64-byte boundary (one cache line), zeroed
    when made. Allocated once, outside any audio callback; never resized.
*/
class AlignedBuffer
{
public:
    static constexpr std::size_t alignment = 64;

    AlignedBuffer() = default;

    explicit AlignedBuffer (std::size_t count)
        : data_ (allocate (count)), size_ (data_ != nullptr ? count : 0)
    {
    }

    double* data() noexcept { return data_.get(); }
    const double* data() const noexcept { return data_.get(); }
    std::size_t size() const noexcept { return size_; }
    double& operator[] (std::size_t i) noexcept { return data_[i]; }
    const double& operator[] (std::size_t i) const noexcept { return data_[i]; }

    void clear() noexcept
    {
        if (data_ != nullptr)
            std::memset (data_.get(), 0, size_ * sizeof (double));
    }

private:
    struct Free
    {
        void operator() (double* p) const noexcept { std::free (p); }
    };

    static double* allocate (std::size_t count)
    {
        // aligned_alloc wants a size that is a multiple of the alignment.
        const std::size_t bytes = ((count * sizeof (double) + alignment - 1) / alignment) * alignment;
        auto* p = static_cast<double*> (std::aligned_alloc (alignment, bytes == 0 ? alignment : bytes));
        if (p != nullptr)
            std::memset (p, 0, bytes == 0 ? alignment : bytes);
        return p;
    }

    std::unique_ptr<double[], Free> data_;
    std::size_t size_ = 0;
};
