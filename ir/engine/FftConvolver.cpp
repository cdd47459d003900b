#include "ir/engine/FftConvolver.h"

#include "base/DoublePair.h"
#include "ir/core/FftDouble.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

static_assert (FftConvolver::irLength == fftLength, "the convolution is built on the program's FFT");

namespace
{
// Points of the complex transform; the signals it carries have 2n samples.
constexpr int n = FftConvolver::irLength;
constexpr int half = n / 2;

// { v's high lane, v's low lane }.
// Samples up to the last non-zero one.
int nonZeroLength (const double* x)
{
    int length = n;
    while (length > 0 && x[length - 1] == 0.0)
        --length;
    return length;
}

inline DoublePair swapped (DoublePair v) { return DoublePair::highLanes (v, DoublePair::lowLanes (v, v)); }

// Bin k and its mirror n - k of the product and the operand, and of both
// results. T is one double, or a DoublePair holding two neighbouring k.
template <typename T>
struct BinPair
{
    T re, im, mirrorRe, mirrorIm;
};

template <typename T>
inline BinPair<T> multiplyBinPair (T c, T s, T oneHalf, const BinPair<T>& operand, const BinPair<T>& product)
{
    const T eRe = oneHalf * (operand.re + operand.mirrorRe), eIm = oneHalf * (operand.im - operand.mirrorIm);
    const T oddRe = oneHalf * (operand.im + operand.mirrorIm), oddIm = oneHalf * (operand.mirrorRe - operand.re);
    const T vRe = c * oddRe - s * oddIm, vIm = c * oddIm + s * oddRe;

    const T uRe = product.re, uIm = product.im;
    const T wRe = product.mirrorRe, wIm = -product.mirrorIm;
    const T tRe = s * uRe - c * wIm, tIm = s * uIm + c * wRe;
    const T rRe = s * wRe - c * uIm, rIm = s * wIm + c * uRe;

    const T mirrorIm = eRe * wIm + eIm * wRe - (vRe * rIm + vIm * rRe);
    return { eRe * uRe - eIm * uIm + vRe * tRe - vIm * tIm,
             eRe * uIm + eIm * uRe + vRe * tIm + vIm * tRe,
             eRe * wRe - eIm * wIm - (vRe * rRe - vIm * rIm),
             -mirrorIm };
}
} // namespace

FftConvolver::FftConvolver()
    : halfBinCos (half + 1), halfBinSin (half + 1), packedRe (n), packedIm (n), productRe (n), productIm (n), operandRe (n), operandIm (n)
{
    // e^(i pi k / n), the 2n-point transform's kernel at bin k in the program
    // FFT's forward sign, for k up to n / 2. Both parts are sines of angles up
    // to pi / 2, so cos is exactly 0 at n / 2.
    const auto pi = juce::MathConstants<double>::pi;
    for (int k = 0; k <= half; ++k)
    {
        halfBinCos[(size_t) k] = std::sin (pi * (half - k) / n);
        halfBinSin[(size_t) k] = std::sin (pi * k / n);
    }
}

void FftConvolver::pack (const double* x)
{
    for (int m = 0; m < half; ++m)
    {
        packedRe[(size_t) m] = x[2 * m];
        packedIm[(size_t) m] = x[2 * m + 1];
    }
}

void FftConvolver::start (const double* first)
{
    std::fill (packedRe.begin() + half, packedRe.end(), 0.0);
    std::fill (packedIm.begin() + half, packedIm.end(), 0.0);
    pack (first);
    productLength = nonZeroLength (first);
    productIsSpectrum = false;
}

void FftConvolver::convolveWith (const double* next)
{
    const int nextLength = nonZeroLength (next);
    if (productIsSpectrum && productLength + nextLength - 1 > 2 * n)
        truncateProduct();
    if (! productIsSpectrum)
        fft_double (false, packedRe.data(), packedIm.data(), productRe.data(), productIm.data());

    // The packed samples are free now; their upper half is still zero.
    pack (next);
    fft_double (false, packedRe.data(), packedIm.data(), operandRe.data(), operandIm.data());
    multiplySpectra();
    productLength = productLength == 0 || nextLength == 0 ? 0 : productLength + nextLength - 1;
    productIsSpectrum = true;
}

void FftConvolver::truncateProduct()
{
    fft_double (true, productRe.data(), productIm.data(), packedRe.data(), packedIm.data());
    std::fill (packedRe.begin() + half, packedRe.end(), 0.0);
    std::fill (packedIm.begin() + half, packedIm.end(), 0.0);
    productLength = std::min (productLength, n);
    productIsSpectrum = false;
}

// With z packed from a real x of 2n samples and Z its n-point transform, x's
// 2n-point transform is X[k] = E[k] + w^k O[k] and X[n - k] =
// conj (E[k] - w^k O[k]), with w = e^(i pi / n), E[k] = (Z[k] + conj Z[n-k]) / 2
// (the even samples' transform) and O[k] = (Z[k] - conj Z[n-k]) / 2i (the odd
// samples'). Multiplying two signals' X and packing the result again maps the
// product's pair (u, v) = (Z[k], conj Z[n-k]) through a 2 x 2 matrix built from
// the operand's E and O: with V = w^k O, c = cos(pi k / n), s = sin(pi k / n),
//   new Z[k]            = E u + V (s u + i c v)
//   conj (new Z[n - k]) = E v - V (s v + i c u).
void FftConvolver::multiplySpectra()
{
    double* const pRe = productRe.data();
    double* const pIm = productIm.data();
    const double* const oRe = operandRe.data();
    const double* const oIm = operandIm.data();
    const double* const cosines = halfBinCos.data();
    const double* const sines = halfBinSin.data();

    // Bins 0 and n / 2 are their own mirrors; bin 1 leaves an even count.
    for (int k : { 0, 1, half })
    {
        const int mirror = (n - k) % n;
        const auto result = multiplyBinPair<double> (cosines[k], sines[k], 0.5, { oRe[k], oIm[k], oRe[mirror], oIm[mirror] }, { pRe[k], pIm[k], pRe[mirror], pIm[mirror] });
        pRe[mirror] = result.mirrorRe;
        pIm[mirror] = result.mirrorIm;
        pRe[k] = result.re;
        pIm[k] = result.im;
    }

    // Bins k and k + 1 side by side; their mirrors n - k - 1 and n - k are read
    // as a pair with the lanes swapped.
    const auto oneHalf = DoublePair::broadcast (0.5);
    for (int k = 2; k < half; k += 2)
    {
        const int mirror = n - k - 1;
        const BinPair<DoublePair> operand { DoublePair::load (oRe + k), DoublePair::load (oIm + k), swapped (DoublePair::load (oRe + mirror)), swapped (DoublePair::load (oIm + mirror)) };
        const BinPair<DoublePair> product { DoublePair::load (pRe + k), DoublePair::load (pIm + k), swapped (DoublePair::load (pRe + mirror)), swapped (DoublePair::load (pIm + mirror)) };
        const auto result = multiplyBinPair (DoublePair::load (cosines + k), DoublePair::load (sines + k), oneHalf, operand, product);
        result.re.store (pRe + k);
        result.im.store (pIm + k);
        swapped (result.mirrorRe).store (pRe + mirror);
        swapped (result.mirrorIm).store (pIm + mirror);
    }
}

void FftConvolver::getProduct (double* out)
{
    if (productIsSpectrum)
        truncateProduct();
    for (int m = 0; m < half; ++m)
    {
        out[2 * m] = packedRe[(size_t) m];
        out[2 * m + 1] = packedIm[(size_t) m];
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
