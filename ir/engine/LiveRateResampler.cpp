#include "ir/engine/LiveRateResampler.h"

#include <algorithm>
#include <cmath>

namespace
{
// The pass band ends a little below the lower Nyquist frequency so that the
// window's transition band falls above it.
constexpr double passBandFraction = 0.96;
// Zero crossings of the sinc on each side; with beta 9 the stop band lies near -90 dB.
constexpr double zeroCrossings = 24.0;
constexpr double kaiserBeta = 9.0;
constexpr double pi = 3.14159265358979323846;

double besselI0 (double x) noexcept
{
    double sum = 1.0, term = 1.0;
    const double quarterSquare = 0.25 * x * x;
    for (int k = 1; k < 64 && term > 1.0e-17 * sum; ++k)
    {
        term *= quarterSquare / ((double) k * k);
        sum += term;
    }
    return sum;
}

/** Bandwidth of the kernel, times two, in cycles per source sample. */
double kernelBandwidth (double ratio) noexcept
{
    return passBandFraction * std::min (1.0, 1.0 / ratio);
}

double sinc (double x) noexcept
{
    if (x == 0.0)
        return 1.0;
    const double px = pi * x;
    return std::sin (px) / px;
}
} // namespace

int resamplingDelay (double sourceRate, double destinationRate) noexcept
{
    const double ratio = sourceRate / destinationRate;
    const double halfWidth = zeroCrossings / kernelBandwidth (ratio);
    return (int) std::ceil (halfWidth / ratio);
}

void resampleImpulseResponse (const double* source,
                              int sourceLength,
                              double sourceRate,
                              double* destination,
                              int destinationLength,
                              double destinationRate) noexcept
{
    // Source samples per output sample.
    const double ratio = sourceRate / destinationRate;
    const double bandwidth = kernelBandwidth (ratio);
    const double halfWidth = zeroCrossings / bandwidth;
    const double windowNorm = 1.0 / besselI0 (kaiserBeta);
    const int delay = resamplingDelay (sourceRate, destinationRate);

    for (int m = 0; m < destinationLength; ++m)
    {
        const double t = (m - delay) * ratio;
        const int first = std::max (0, (int) std::ceil (t - halfWidth));
        const int last = std::min (sourceLength - 1, (int) std::floor (t + halfWidth));

        double sum = 0.0;
        for (int n = first; n <= last; ++n)
        {
            const double u = (t - n) / halfWidth;
            const double window = besselI0 (kaiserBeta * std::sqrt (std::max (0.0, 1.0 - u * u))) * windowNorm;
            sum += source[n] * bandwidth * sinc (bandwidth * (t - n)) * window;
        }

        destination[m] = ratio * sum;
    }
}
