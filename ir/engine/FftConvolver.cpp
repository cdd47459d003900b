#include "ir/engine/FftConvolver.h"

#include <algorithm>
#include <cmath>

FftConvolver::FftConvolver()
    : re (transformLength), im (transformLength),
      cosTable (transformLength / 2), sinTable (transformLength / 2),
      bitReversed (transformLength)
{
    // Each twiddle is computed on its own rather than by recurrence, which keeps
    // the rounding error of the whole transform near one ulp per stage.
    for (int k = 0; k < transformLength / 2; ++k)
    {
        const auto angle = 2.0 * juce::MathConstants<double>::pi * k / transformLength;
        cosTable[(size_t) k] = std::cos (angle);
        sinTable[(size_t) k] = std::sin (angle);
    }

    int bits = 0;
    while ((1 << bits) < transformLength)
        ++bits;
    for (int i = 0; i < transformLength; ++i)
    {
        int reversed = 0;
        for (int b = 0; b < bits; ++b)
            reversed |= ((i >> b) & 1) << (bits - 1 - b);
        bitReversed[(size_t) i] = reversed;
    }
}

void FftConvolver::transform (bool inverse)
{
    for (int i = 0; i < transformLength; ++i)
    {
        const auto j = bitReversed[(size_t) i];
        if (j > i)
        {
            std::swap (re[(size_t) i], re[(size_t) j]);
            std::swap (im[(size_t) i], im[(size_t) j]);
        }
    }

    const double sign = inverse ? 1.0 : -1.0;
    double* r = re.data();
    double* m = im.data();
    for (int size = 2; size <= transformLength; size *= 2)
    {
        const int half = size / 2;
        const int step = transformLength / size;
        for (int start = 0; start < transformLength; start += size)
        {
            for (int n = 0; n < half; ++n)
            {
                const double wr = cosTable[(size_t) (n * step)];
                const double wi = sign * sinTable[(size_t) (n * step)];
                const int j = start + n;
                const int k = j + half;
                const double tr = wr * r[k] - wi * m[k];
                const double ti = wr * m[k] + wi * r[k];
                r[k] = r[j] - tr;
                m[k] = m[j] - ti;
                r[j] += tr;
                m[j] += ti;
            }
        }
    }
}

namespace
{
// A power of two that brings the operand's peak near 1. The two operands share
// one transform, where the larger one's rounding error would swamp a much
// smaller one; scaling by a power of two is exact and is undone exactly.
int peakExponent (const double* x, int count)
{
    double peak = 0.0;
    for (int i = 0; i < count; ++i)
        peak = std::max (peak, std::abs (x[i]));
    int exponent = 0;
    if (peak > 0.0 && std::isfinite (peak))
        std::frexp (peak, &exponent);
    return exponent;
}
} // namespace

void FftConvolver::convolve (const double* a, const double* b, double* out)
{
    const int aExponent = peakExponent (a, irLength);
    const int bExponent = peakExponent (b, irLength);
    for (int i = 0; i < irLength; ++i)
    {
        re[(size_t) i] = std::ldexp (a[i], -aExponent);
        im[(size_t) i] = std::ldexp (b[i], -bExponent);
    }
    std::fill (re.begin() + irLength, re.end(), 0.0);
    std::fill (im.begin() + irLength, im.end(), 0.0);
    transform (false);

    // With z = a + i b: A[k] = (Z[k] + conj Z[N-k]) / 2 and
    // B[k] = (Z[k] - conj Z[N-k]) / 2i. Bins k and N-k are formed together so
    // the spectrum can be overwritten in place.
    for (int k = 0; k <= transformLength / 2; ++k)
    {
        const int mirror = (transformLength - k) % transformLength;
        const double zr = re[(size_t) k], zi = im[(size_t) k];
        const double yr = re[(size_t) mirror], yi = im[(size_t) mirror];

        const double ar = 0.5 * (zr + yr), ai = 0.5 * (zi - yi);
        const double br = 0.5 * (zi + yi), bi = -0.5 * (zr - yr);
        const double cr = ar * br - ai * bi, ci = ar * bi + ai * br;

        // The product of two real signals' spectra is conjugate-symmetric.
        re[(size_t) k] = cr;
        im[(size_t) k] = ci;
        re[(size_t) mirror] = cr;
        im[(size_t) mirror] = -ci;
    }

    transform (true);
    const double scale = std::ldexp (1.0 / transformLength, aExponent + bExponent);
    for (int i = 0; i < irLength; ++i)
        out[i] = re[(size_t) i] * scale;
}

void FftConvolver::convolveDirect (const double* a, const double* b, double* out)
{
    std::vector<double> result ((size_t) irLength, 0.0);
    for (int j = 0; j < irLength; ++j)
    {
        const double aj = a[j];
        if (aj == 0.0)
            continue;
        for (int i = j; i < irLength; ++i)
            result[(size_t) i] += aj * b[i - j];
    }
    std::copy (result.begin(), result.end(), out);
}
