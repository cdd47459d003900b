#pragma once

#include "base/IRGeometry.h"

#include <cstddef>
#include <vector>

// One channel of a loaded IR at 48 kHz: the 16384 values of a full buffer,
// of which only those up to the last one that is not +0.0 are kept in memory
// (at most the 8192 a source gives; none for a silent or unused channel).
// Every value past the kept ones reads as 0.0, so each reader sees exactly
// the buffer the loader made. The 16384-sample working buffers belong to the
// readers: slots, conditioning and exports copy the channel into their own.
class IRSamples
{
public:
    static constexpr int bufferLength = IRGeometry::bufferLength;

    // The first count values of samples (at most bufferLength); the rest of
    // the buffer reads as 0.0. Only the values before the trailing +0.0 ones
    // are kept, in storage of exactly their size.
    void assign (const double* samples, int count);

    // The same for a whole vector of values, taken over rather than copied:
    // its storage is copied only when trailing +0.0 values are cut from it.
    void assign (std::vector<double>&& samples);

    // Every value 0.0 again; the storage is freed.
    void clear() noexcept;

    // The buffer's length, whatever is kept.
    static constexpr int size() noexcept { return bufferLength; }

    // The value at index (below bufferLength).
    double operator[] (size_t index) const noexcept { return index < stored.size() ? stored[index] : 0.0; }

    // Writes the buffer's first count values to destination: the kept
    // values, then 0.0 up to count.
    void copyTo (double* destination, int count) const noexcept;

    // The whole buffer, 16384 values.
    std::vector<double> toBuffer() const;

    // How many values are held in memory.
    int getNumKept() const noexcept { return (int) stored.size(); }

private:
    std::vector<double> stored;
};
