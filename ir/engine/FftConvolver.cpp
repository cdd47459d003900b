#include "ir/engine/FftConvolver.h"

#include "ir/core/FftDouble.h"

#include <algorithm>
#include <cmath>

static_assert (FftConvolver::irLength == fftLength, "the convolution is built on the program's FFT");

namespace
{
constexpr int n = FftConvolver::irLength;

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

FftConvolver::FftConvolver()
    : halfBinCos (n), halfBinSin (n), inputRe (n), inputIm (n), turnedRe (n), turnedIm (n), evenRe (n), evenIm (n), oddRe (n), oddIm (n), productRe (n), productIm (n)
{
    // e^(i pi k / n): half a bin of the 2n-point transform, in the program FFT's
    // forward sign. Each value is computed on its own for accuracy.
    for (int k = 0; k < n; ++k)
    {
        const auto angle = juce::MathConstants<double>::pi * k / n;
        halfBinCos[(size_t) k] = std::cos (angle);
        halfBinSin[(size_t) k] = std::sin (angle);
    }
}

template <typename Mirror>
void FftConvolver::multiplySeparated (std::vector<double>& re, std::vector<double>& im, Mirror mirrorOf, std::vector<double>& outRe, std::vector<double>& outIm)
{
    // With z = a + i b: A[k] = (Z[k] + conj Z[N-k]) / 2, B[k] = (Z[k] - conj Z[N-k]) / 2i.
    for (int k = 0; k < n; ++k)
    {
        const auto mirror = (size_t) mirrorOf (k);
        const double zr = re[(size_t) k], zi = im[(size_t) k];
        const double yr = re[mirror], yi = im[mirror];
        const double ar = 0.5 * (zr + yr), ai = 0.5 * (zi - yi);
        const double br = 0.5 * (zi + yi), bi = -0.5 * (zr - yr);
        outRe[(size_t) k] = ar * br - ai * bi;
        outIm[(size_t) k] = ar * bi + ai * br;
    }
}

void FftConvolver::convolve (const double* a, const double* b, double* out)
{
    const int aExponent = peakExponent (a, n);
    const int bExponent = peakExponent (b, n);
    for (int i = 0; i < n; ++i)
    {
        const auto re = std::ldexp (a[i], -aExponent);
        const auto im = std::ldexp (b[i], -bExponent);
        inputRe[(size_t) i] = re;
        inputIm[(size_t) i] = im;
        turnedRe[(size_t) i] = re * halfBinCos[(size_t) i] - im * halfBinSin[(size_t) i];
        turnedIm[(size_t) i] = re * halfBinSin[(size_t) i] + im * halfBinCos[(size_t) i];
    }

    // Bins 2m and 2m+1 of the 2n-point transform of the zero-padded operands.
    fft_double (false, inputRe.data(), inputIm.data(), evenRe.data(), evenIm.data());
    fft_double (false, turnedRe.data(), turnedIm.data(), oddRe.data(), oddIm.data());

    // Bin 2n - 2m is even bin n - m; bin 2n - (2m + 1) is odd bin n - 1 - m.
    multiplySeparated (
        evenRe, evenIm, [] (int m)
        { return (n - m) % n; },
        productRe,
        productIm);
    fft_double (true, productRe.data(), productIm.data(), evenRe.data(), evenIm.data());
    multiplySeparated (
        oddRe, oddIm, [] (int m)
        { return n - 1 - m; },
        productRe,
        productIm);
    fft_double (true, productRe.data(), productIm.data(), oddRe.data(), oddIm.data());

    // y[t] = (even part + e^(-i pi t / n) odd part) / 2; both parts carry 1/n.
    const double scale = std::ldexp (0.5, aExponent + bExponent);
    for (int t = 0; t < n; ++t)
    {
        const auto odd = halfBinCos[(size_t) t] * oddRe[(size_t) t] + halfBinSin[(size_t) t] * oddIm[(size_t) t];
        out[t] = (evenRe[(size_t) t] + odd) * scale;
    }
}

void FftConvolver::convolveDirect (const double* a, const double* b, double* out)
{
    std::vector<double> result ((size_t) n, 0.0);
    for (int j = 0; j < n; ++j)
    {
        const double aj = a[j];
        if (aj == 0.0)
            continue;
        for (int i = j; i < n; ++i)
            result[(size_t) i] += aj * b[i - j];
    }
    std::copy (result.begin(), result.end(), out);
}
