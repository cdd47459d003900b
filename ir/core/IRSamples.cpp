#include "ir/core/IRSamples.h"

#include <algorithm>
#include <cmath>

namespace
{
// -0.0 is kept: its sign bit is part of the value a reader sees.
bool isPositiveZero (double value) noexcept
{
    return value == 0.0 && ! std::signbit (value);
}

// How many of the first count values are kept: those before the trailing +0.0 ones.
int keptLength (const double* samples, int count) noexcept
{
    auto end = samples == nullptr ? 0 : std::clamp (count, 0, IRSamples::bufferLength);

    while (end > 0 && isPositiveZero (samples[end - 1]))
        --end;

    return end;
}
} // namespace

void IRSamples::assign (const double* samples, int count)
{
    stored = std::vector<double> (samples, samples + keptLength (samples, count));
}

void IRSamples::assign (std::vector<double>&& samples)
{
    stored = std::move (samples);
    stored.resize ((size_t) keptLength (stored.data(), (int) std::min (stored.size(), (size_t) bufferLength)));
    stored.shrink_to_fit();
}

void IRSamples::clear() noexcept
{
    std::vector<double>().swap (stored);
}

void IRSamples::copyTo (double* destination, int count) const noexcept
{
    if (destination == nullptr || count <= 0)
        return;

    const auto kept = std::min ((size_t) count, stored.size());
    std::copy_n (stored.begin(), kept, destination);
    std::fill (destination + kept, destination + count, 0.0);
}

std::vector<double> IRSamples::toBuffer() const
{
    std::vector<double> buffer ((size_t) bufferLength);
    copyTo (buffer.data(), bufferLength);
    return buffer;
}
