#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

// Small measures of sample buffers that the signal tests compare against.
namespace SampleMeasures
{
inline double energy (const double* samples, int count)
{
    double sum = 0.0;
    for (int i = 0; i < count; ++i)
        sum += samples[i] * samples[i];
    return sum;
}

inline double energy (const std::vector<double>& samples, int count)
{
    return energy (samples.data(), count);
}

// The largest magnitude among samples [from, to).
inline double peak (const std::vector<double>& samples, int from, int to)
{
    double largest = 0.0;
    for (int i = from; i < to; ++i)
        largest = std::max (largest, std::abs (samples[(size_t) i]));
    return largest;
}
} // namespace SampleMeasures
