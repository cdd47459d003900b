#include "ir/core/FftDouble.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
constexpr int fftBits = 14;
static_assert ((1 << fftBits) == fftLength);

// Index permutation and twiddles, built once. The twiddles of each stage lie
// side by side (stage of half size h at offset h - 1) so the butterflies read
// them in order; they come straight from cos/sin, not from a recurrence, so no
// rounding error accumulates along a stage.
struct FftTables
{
    FftTables()
        : bitReversed (fftLength), twiddleCos (fftLength - 1), twiddleSin (fftLength - 1)
    {
        for (int i = 0; i < fftLength; ++i)
        {
            int reversed = 0;

            for (int bit = 0; bit < fftBits; ++bit)
                if ((i >> bit) & 1)
                    reversed |= 1 << (fftBits - 1 - bit);

            bitReversed[(size_t) i] = (std::uint16_t) reversed;
        }

        for (int half = 1; half < fftLength; half *= 2)
        {
            const double delta = M_PI / half;

            for (int n = 0; n < half; ++n)
            {
                twiddleCos[(size_t) (half - 1 + n)] = std::cos (n * delta);
                twiddleSin[(size_t) (half - 1 + n)] = std::sin (n * delta);
            }
        }
    }

    std::vector<std::uint16_t> bitReversed;
    std::vector<double> twiddleCos, twiddleSin;
};

const FftTables& getTables()
{
    static const FftTables tables;
    return tables;
}

void permute (const std::vector<std::uint16_t>& reversed, const double* in, double* out)
{
    if (in == nullptr)
    {
        std::fill (out, out + fftLength, 0.0);
        return;
    }

    if (in != out)
    {
        for (int i = 0; i < fftLength; ++i)
            out[reversed[(size_t) i]] = in[i];
        return;
    }

    for (int i = 0; i < fftLength; ++i)
    {
        const int j = reversed[(size_t) i];

        if (i < j)
            std::swap (out[i], out[j]);
    }
}

// Sizes 2 and 4 need no multiplications: their twiddles are 1 and +-i.
template <bool inverse>
void firstTwoStages (double* re, double* im)
{
    for (int b = 0; b < fftLength; b += 4)
    {
        const double r0 = re[b] + re[b + 1], i0 = im[b] + im[b + 1];
        const double r1 = re[b] - re[b + 1], i1 = im[b] - im[b + 1];
        const double r2 = re[b + 2] + re[b + 3], i2 = im[b + 2] + im[b + 3];
        const double r3 = re[b + 2] - re[b + 3], i3 = im[b + 2] - im[b + 3];

        // The twiddle of the second butterfly is +i forward, -i inverse.
        const double tr = inverse ? i3 : -i3;
        const double ti = inverse ? -r3 : r3;

        re[b] = r0 + r2;
        im[b] = i0 + i2;
        re[b + 2] = r0 - r2;
        im[b + 2] = i0 - i2;
        re[b + 1] = r1 + tr;
        im[b + 1] = i1 + ti;
        re[b + 3] = r1 - tr;
        im[b + 3] = i1 - ti;
    }
}

template <bool inverse>
void butterflies (const FftTables& tables, double* re, double* im)
{
    firstTwoStages<inverse> (re, im);

    for (int half = 4; half < fftLength; half *= 2)
    {
        const double* wr = tables.twiddleCos.data() + half - 1;
        const double* ws = tables.twiddleSin.data() + half - 1;

        for (int block = 0; block < fftLength; block += 2 * half)
        {
            double* reJ = re + block;
            double* imJ = im + block;
            double* reK = reJ + half;
            double* imK = imJ + half;

            for (int n = 0; n < half; ++n)
            {
                const double ar = wr[n];
                const double ai = inverse ? -ws[n] : ws[n];
                const double tr = ar * reK[n] - ai * imK[n];
                const double ti = ar * imK[n] + ai * reK[n];
                reK[n] = reJ[n] - tr;
                imK[n] = imJ[n] - ti;
                reJ[n] += tr;
                imJ[n] += ti;
            }
        }
    }
}
} // namespace

bool fft_double (bool inverse, const double* realIn, const double* imagIn, double* realOut, double* imagOut)
{
    if (realIn == nullptr || realOut == nullptr || imagOut == nullptr)
        return false;

    const auto& tables = getTables();
    permute (tables.bitReversed, realIn, realOut);
    permute (tables.bitReversed, imagIn, imagOut);

    if (inverse)
    {
        butterflies<true> (tables, realOut, imagOut);

        constexpr double scale = 1.0 / fftLength;

        for (int i = 0; i < fftLength; ++i)
        {
            realOut[i] *= scale;
            imagOut[i] *= scale;
        }
    }
    else
    {
        butterflies<false> (tables, realOut, imagOut);
    }

    return true;
}
