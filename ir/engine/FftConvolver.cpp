#include "ir/engine/FftConvolver.h"

#include <algorithm>
#include <cmath>

FftConvolver::FftConvolver()
    : re (transformLength), im (transformLength), cosTable (transformLength), sinTable (transformLength), bitReversed (transformLength)
{
    // The twiddles of each stage lie together (a stage of half size h starts
    // at h), so the butterflies read them in order. Each is computed on its own
    // rather than by recurrence, which keeps the rounding error of the whole
    // transform near one ulp per stage.
    for (int half = 1; half < transformLength; half *= 2)
    {
        for (int n = 0; n < half; ++n)
        {
            const auto angle = juce::MathConstants<double>::pi * n / half;
            cosTable[(size_t) (half + n)] = std::cos (angle);
            sinTable[(size_t) (half + n)] = std::sin (angle);
        }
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
    for (int half = 1; half < transformLength; half *= 2)
    {
        const double* wr = cosTable.data() + half;
        const double* ws = sinTable.data() + half;
        for (int start = 0; start < transformLength; start += 2 * half)
        {
            double* rj = re.data() + start;
            double* mj = im.data() + start;
            double* rk = rj + half;
            double* mk = mj + half;
            for (int n = 0; n < half; ++n)
            {
                const double wi = sign * ws[n];
                const double tr = wr[n] * rk[n] - wi * mk[n];
                const double ti = wr[n] * mk[n] + wi * rk[n];
                rk[n] = rj[n] - tr;
                mk[n] = mj[n] - ti;
                rj[n] += tr;
                mj[n] += ti;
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
