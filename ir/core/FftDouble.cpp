#include "ir/core/FftDouble.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// out[reverse(i)] = in[i] (in null: zeros; in may be out). Visited in 8 x 8
// tiles chosen so that a tile's reads and its writes each touch only eight
// cache lines: a plain loop writes at power-of-two strides, which thrash the
// cache sets.
void permute (const std::vector<std::uint16_t>& reversed, const double* in, double* out)
{
    if (in == nullptr)
    {
        std::fill (out, out + fftLength, 0.0);
        return;
    }

    if (in == out)
    {
        for (int i = 0; i < fftLength; ++i)
        {
            const int j = reversed[(size_t) i];

            if (i < j)
                std::swap (out[i], out[j]);
        }

        return;
    }

    // Index i = (row << 7) | column; rows that differ in their top three bits
    // land in adjacent output slots.
    constexpr int side = 1 << (fftBits / 2);
    constexpr int tile = 8;

    for (int rowLow = 0; rowLow < side / tile; ++rowLow)
    {
        for (int column = 0; column < side; column += tile)
        {
            for (int t = 0; t < tile; ++t)
            {
                const int base = (rowLow + t * (side / tile)) * side + column;

                for (int s = 0; s < tile; ++s)
                    out[reversed[(size_t) (base + s)]] = in[base + s];
            }
        }
    }
}

// Sizes 2 and 4 need no multiplications: their twiddles are 1 and +-i. The
// inverse's 1/N is applied here; being a power of two it scales every later
// result exactly, as if it were applied at the end.
template <bool inverse>
void firstTwoStages (double* re, double* im)
{
    constexpr double scale = inverse ? 1.0 / fftLength : 1.0;

    for (int b = 0; b < fftLength; b += 4)
    {
        if (inverse)
        {
            for (int k = 0; k < 4; ++k)
            {
                re[b + k] *= scale;
                im[b + k] *= scale;
            }
        }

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

// Two doubles processed as one (GCC/Clang vector extension; SSE2 on x86-64,
// NEON on ARM). Loads and stores go through memcpy, so no alignment is assumed.
typedef double Pair __attribute__ ((vector_size (16)));

inline Pair load (const double* p)
{
    Pair v;
    std::memcpy (&v, p, sizeof (v));
    return v;
}

inline void store (double* p, Pair v) { std::memcpy (p, &v, sizeof (v)); }

// Two radix-2 stages at once (half sizes h and 2h) over blocks of 4h, so the
// data pass through the cache once per pair. The second stage's twiddle for
// the upper quarter is the lower one's times +-i, which costs nothing. h is at
// least 4, so points go two at a time.
template <bool inverse>
void stagePair (const FftTables& tables, double* re, double* im, int half)
{
    const double* c1 = tables.twiddleCos.data() + half - 1;
    const double* s1 = tables.twiddleSin.data() + half - 1;
    const double* c2 = tables.twiddleCos.data() + 2 * half - 1;
    const double* s2 = tables.twiddleSin.data() + 2 * half - 1;

    for (int block = 0; block < fftLength; block += 4 * half)
    {
        double* r0 = re + block;
        double* r1 = r0 + half;
        double* r2 = r1 + half;
        double* r3 = r2 + half;
        double* i0 = im + block;
        double* i1 = i0 + half;
        double* i2 = i1 + half;
        double* i3 = i2 + half;

        for (int n = 0; n < half; n += 2)
        {
            const Pair w1r = load (c1 + n), w1i = inverse ? -load (s1 + n) : load (s1 + n);
            const Pair w2r = load (c2 + n), w2i = inverse ? -load (s2 + n) : load (s2 + n);
            const Pair a0r = load (r0 + n), a0i = load (i0 + n), a1r = load (r1 + n), a1i = load (i1 + n);
            const Pair a2r = load (r2 + n), a2i = load (i2 + n), a3r = load (r3 + n), a3i = load (i3 + n);

            const Pair t1r = w1r * a1r - w1i * a1i, t1i = w1r * a1i + w1i * a1r;
            const Pair t3r = w1r * a3r - w1i * a3i, t3i = w1r * a3i + w1i * a3r;
            const Pair x0r = a0r + t1r, x0i = a0i + t1i;
            const Pair x1r = a0r - t1r, x1i = a0i - t1i;
            const Pair x2r = a2r + t3r, x2i = a2i + t3i;
            const Pair x3r = a2r - t3r, x3i = a2i - t3i;

            const Pair u2r = w2r * x2r - w2i * x2i, u2i = w2r * x2i + w2i * x2r;
            const Pair u3r = w2r * x3r - w2i * x3i, u3i = w2r * x3i + w2i * x3r;
            const Pair v3r = inverse ? u3i : -u3i, v3i = inverse ? -u3r : u3r;

            store (r0 + n, x0r + u2r);
            store (i0 + n, x0i + u2i);
            store (r2 + n, x0r - u2r);
            store (i2 + n, x0i - u2i);
            store (r1 + n, x1r + v3r);
            store (i1 + n, x1i + v3i);
            store (r3 + n, x1r - v3r);
            store (i3 + n, x1i - v3i);
        }
    }
}

template <bool inverse>
void butterflies (const FftTables& tables, double* re, double* im)
{
    firstTwoStages<inverse> (re, im);

    // The remaining twelve stages, half sizes 4 to 8192, in pairs.
    for (int half = 4; half < fftLength; half *= 4)
        stagePair<inverse> (tables, re, im, half);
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
        butterflies<true> (tables, realOut, imagOut);
    else
        butterflies<false> (tables, realOut, imagOut);

    return true;
}
