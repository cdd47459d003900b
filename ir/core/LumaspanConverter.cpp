#include "ir/core/LumaspanConverter.h"

#include "base/IRGeometry.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double cutoffRatio = 2800.0 / IRGeometry::sampleRate;
constexpr double kaiserBeta = 13.0;
constexpr int fadeLength = 64;
// Decimated index 8, input time 64, is the first tail sample kept.
constexpr int firstDecimatedIndex = 8;

// Modified Bessel function of the first kind, order 0, by its power series.
double besselI0 (double x)
{
    const double quarterSquare = 0.25 * x * x;
    double term = 1.0, sum = 1.0;

    for (int k = 1; term > sum * 1e-18; ++k)
    {
        term *= quarterSquare / ((double) k * k);
        sum += term;
    }

    return sum;
}

std::vector<double> makeKernel()
{
    std::vector<double> h (LumaspanConverter::kernelLength);
    const double windowScale = 1.0 / besselI0 (kaiserBeta);

    for (int n = 0; n < LumaspanConverter::kernelLength; ++n)
    {
        const double m = n - LumaspanConverter::kernelDelay;
        const double sinc = m == 0.0 ? 2.0 * cutoffRatio : std::sin (2.0 * M_PI * cutoffRatio * m) / (M_PI * m);
        const double r = m / LumaspanConverter::kernelDelay;
        h[(size_t) n] = sinc * besselI0 (kaiserBeta * std::sqrt (1.0 - r * r)) * windowScale;
    }

    double sum = 0.0;

    for (double tap : h)
        sum += tap;

    for (double& tap : h)
        tap /= sum;

    return h;
}
} // namespace

const std::vector<double>& LumaspanConverter::getKernel()
{
    static const std::vector<double> kernel = makeKernel();
    return kernel;
}

LumaspanConverter::LumaspanConverter()
{
    allocateBuffers();
}

void LumaspanConverter::allocateBuffers()
{
    head = ZeroedSamples (irLength);
    residual = ZeroedSamples (irLength);
}

void LumaspanConverter::releaseBuffers()
{
    head = {};
    residual = {};
}

bool LumaspanConverter::convert (double* x)
{
    if (x == nullptr || head.empty() || residual.empty())
        return false;

    const auto& kernel = getKernel();

    // The head ends with a 64-sample fade; the residual takes over where it
    // fades, so head and residual sum to the input.
    std::fill (head.begin(), head.end(), 0.0);
    std::copy (x, x + headLength, head.begin());

    for (int k = 0; k < fadeLength; ++k)
        head[(size_t) (headLength - fadeLength + k)] *= 0.5 + 0.5 * std::cos (k * M_PI / fadeLength);

    for (int k = 0; k < irLength; ++k)
        residual[(size_t) k] = x[k] - head[(size_t) k];

    // Only the kept outputs of the convolution are formed, each over the span
    // where both the kernel and the residual can be non-zero; every skipped
    // term is an exact zero added to a zero sum, so the result is the same to
    // the bit as the full sum from input 0.
    constexpr int firstNonZeroResidual = headLength - fadeLength;

    for (int j = 0; j < tailLength; ++j)
    {
        const int n = kernelDelay + decimation * (firstDecimatedIndex + j);
        const int first = std::max (firstNonZeroResidual, n - (kernelLength - 1));
        double sum = 0.0;

        for (int i = first; i <= n; ++i)
            sum += residual[(size_t) i] * kernel[(size_t) (n - i)];

        x[headLength + j] = sum;
    }

    std::fill (x + headLength + tailLength, x + irLength, 0.0);
    return true;
}
