#include "ir/core/FftDouble.h"

#include "base/DoublePair.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

// The transform runs in two steps: a 16-point transform ("leaf") of each of
// the 1024 subsequences x[r], x[r + 1024], x[r + 2048], ..., written to block
// reverse(r) of the output (which puts the data in the order the passes
// need), then five radix-4 passes, each combining four transforms of
// length q into one of length 4q (q = 16, 64, ..., 4096).
//
// Only the forward kernel e^(+i theta) is coded. The inverse uses
// F-(z) = swap (F+ (swap (z))), swap exchanging the real and imaginary parts,
// which is exact: the same operations on the same numbers.
namespace
{
constexpr int fftBits = 14;
static_assert ((1 << fftBits) == fftLength);

constexpr int leafBits = 4;
constexpr int leafSize = 1 << leafBits;
constexpr int leafCount = fftLength / leafSize;
constexpr int leafCountBits = fftBits - leafBits;

using Pair = DoublePair;

// Two complex numbers, one in each lane.
struct Complex2
{
    Pair re, im;
};

inline Complex2 operator+ (Complex2 a, Complex2 b) { return { a.re + b.re, a.im + b.im }; }
inline Complex2 operator- (Complex2 a, Complex2 b) { return { a.re - b.re, a.im - b.im }; }
inline Complex2 operator* (Complex2 a, Complex2 b) { return { a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re }; }
inline Complex2 timesI (Complex2 a) { return { -a.im, a.re }; }

// out = the 4-point transform of a, b, c, d (kernel e^(+i theta)).
inline void dft4 (Complex2 a, Complex2 b, Complex2 c, Complex2 d, Complex2& x0, Complex2& x1, Complex2& x2, Complex2& x3)
{
    const Complex2 sumAC = a + c, diffAC = a - c, sumBD = b + d, turnedBD = timesI (b - d);
    x0 = sumAC + sumBD;
    x2 = sumAC - sumBD;
    x1 = diffAC + turnedBD;
    x3 = diffAC - turnedBD;
}

int reverseBits (int value, int bits)
{
    int reversed = 0;

    for (int bit = 0; bit < bits; ++bit)
        if ((value >> bit) & 1)
            reversed |= 1 << (bits - 1 - bit);

    return reversed;
}

// e^(2 pi i k / N), from long double cos/sin of the first octant only, so that
// the symmetries (and the exact zeros and ones) hold in the table too.
std::pair<double, double> unitRoot (int k)
{
    constexpr long double pi = 3.141592653589793238462643383279502884L;
    const int octant = fftLength / 8;
    k &= fftLength - 1;

    if (k > fftLength / 2)
    {
        const auto [c, s] = unitRoot (fftLength - k);
        return { c, -s };
    }

    if (k > fftLength / 4)
    {
        const auto [c, s] = unitRoot (fftLength / 2 - k);
        return { -c, s };
    }

    if (k > octant)
    {
        const auto [c, s] = unitRoot (fftLength / 4 - k);
        return { s, c };
    }

    const long double angle = 2 * pi * k / fftLength;
    return { (double) std::cos (angle), (double) std::sin (angle) };
}

// Built once, read-only afterwards.
struct FftTables
{
    // Radix-4 pass of quarter size q: for every two n, the real and imaginary
    // parts of w^n, w^2n and w^3n (w = e^(2 pi i / 4q)) as six pairs, in the
    // order the pass reads them. The passes lie one after another.
    static constexpr int firstQuarter = leafSize;
    std::vector<double> twiddles;

    std::vector<std::uint16_t> bitReversed;
    std::vector<std::uint16_t> leafOrder; // the output block of each leaf

    FftTables()
        : bitReversed (fftLength), leafOrder (leafCount)
    {
        for (int i = 0; i < fftLength; ++i)
            bitReversed[(size_t) i] = (std::uint16_t) reverseBits (i, fftBits);

        for (int r = 0; r < leafCount; ++r)
            leafOrder[(size_t) r] = (std::uint16_t) reverseBits (r, leafCountBits);

        for (int quarter = firstQuarter; quarter < fftLength; quarter *= 4)
        {
            const int step = fftLength / (4 * quarter);

            for (int n = 0; n < quarter; n += 2)
                for (int power = 1; power <= 3; ++power)
                {
                    const auto first = unitRoot (power * n * step), second = unitRoot (power * (n + 1) * step);
                    twiddles.insert (twiddles.end(), { first.first, second.first, first.second, second.second });
                }
        }
    }
};

const FftTables& getTables()
{
    static const FftTables tables;
    return tables;
}

// The 16-point transform of v, in place (kernel e^(+i theta)), as 4 x 4.
inline void dft16 (Complex2 (&v)[leafSize])
{
    const double c8 = 0.92387953251128675613, s8 = 0.38268343236508977173, h = 0.70710678118654752440;
    const Complex2 w1 { Pair::broadcast (c8), Pair::broadcast (s8) };
    const Complex2 w3 { Pair::broadcast (s8), Pair::broadcast (c8) };
    const Complex2 w9 { Pair::broadcast (-c8), Pair::broadcast (-s8) };
    const Pair half = Pair::broadcast (h);

    Complex2 y[4][4];

    for (int m = 0; m < 4; ++m)
        dft4 (v[m], v[m + 4], v[m + 8], v[m + 12], y[m][0], y[m][1], y[m][2], y[m][3]);

    // Twiddles e^(2 pi i m k / 16); w^2 = (1 + i) h, w^4 = i, w^6 = (-1 + i) h.
    y[1][1] = y[1][1] * w1;
    y[1][2] = { (y[1][2].re - y[1][2].im) * half, (y[1][2].re + y[1][2].im) * half };
    y[1][3] = y[1][3] * w3;
    y[2][1] = { (y[2][1].re - y[2][1].im) * half, (y[2][1].re + y[2][1].im) * half };
    y[2][2] = timesI (y[2][2]);
    y[2][3] = { -(y[2][3].re + y[2][3].im) * half, (y[2][3].re - y[2][3].im) * half };
    y[3][1] = y[3][1] * w3;
    y[3][2] = { -(y[3][2].re + y[3][2].im) * half, (y[3][2].re - y[3][2].im) * half };
    y[3][3] = y[3][3] * w9;

    for (int k = 0; k < 4; ++k)
        dft4 (y[0][k], y[1][k], y[2][k], y[3][k], v[k], v[k + 4], v[k + 8], v[k + 12]);
}

// Two leaves at once, one per lane, their results going to blocks block0 and
// block1. loadSample(m) gives sample m of both.
template <bool scaled, typename Loader>
inline void leafPair (double* re, double* im, int block0, int block1, Loader&& loadSample)
{
    const Pair scale = Pair::broadcast (1.0 / fftLength);
    Complex2 v[leafSize];

    for (int m = 0; m < leafSize; ++m)
    {
        v[m] = loadSample (m);

        if (scaled)
            v[m] = { v[m].re * scale, v[m].im * scale };
    }

    dft16 (v);

    double* re0 = re + block0 * leafSize;
    double* im0 = im + block0 * leafSize;
    double* re1 = re + block1 * leafSize;
    double* im1 = im + block1 * leafSize;

    for (int k = 0; k < leafSize; k += 2)
    {
        Pair::lowLanes (v[k].re, v[k + 1].re).store (re0 + k);
        Pair::lowLanes (v[k].im, v[k + 1].im).store (im0 + k);
        Pair::highLanes (v[k].re, v[k + 1].re).store (re1 + k);
        Pair::highLanes (v[k].im, v[k + 1].im).store (im1 + k);
    }
}

// Leaves straight from separate inputs; a null input part reads as zeros.
//
// Leaf r's samples lie 8 KB apart and its result goes to block reverse(r), so
// in either order one side would be visited at power-of-two strides that all
// fall in one cache set. Instead the leaves go in tiles of 64 whose index r
// differs only in its three low bits l (neighbours in one input cache line)
// and its three high bits (neighbours among the output blocks). A tile's
// input lines are each read once into a small array, already in lane order,
// and its results fill eight runs of eight adjacent blocks. The lanes pair
// leaf r (r < 512) with leaf r + 512, whose block is the next one.
constexpr int tileSide = 8;
constexpr int tileHighStep = leafCount / tileSide;
typedef Pair LeafTile[tileSide][tileSide / 2][leafSize];

// tile[l][h][m] = samples m of leaves base + l + h * 128 and base + l + (h + 4) * 128.
void readTile (const double* in, LeafTile& tile)
{
    for (int m = 0; m < leafSize; ++m)
        for (int h = 0; h < tileSide / 2; ++h)
        {
            const double* first = in + m * leafCount + h * tileHighStep;
            const double* second = first + (tileSide / 2) * tileHighStep;

            for (int l = 0; l < tileSide; l += 2)
            {
                const Pair a = Pair::load (first + l), b = Pair::load (second + l);
                tile[l][h][m] = Pair::lowLanes (a, b);
                tile[l + 1][h][m] = Pair::highLanes (a, b);
            }
        }
}

template <bool scaled, bool hasRe, bool hasIm>
void leavesFromInput (const FftTables& tables, const double* inRe, const double* inIm, double* re, double* im)
{
    LeafTile tileRe, tileIm;

    for (int base = 0; base < tileHighStep; base += tileSide)
    {
        if (hasRe)
            readTile (inRe + base, tileRe);

        if (hasIm)
            readTile (inIm + base, tileIm);

        for (int l = 0; l < tileSide; ++l)
            for (int h = 0; h < tileSide / 2; ++h)
            {
                const int block = tables.leafOrder[(size_t) (base + l + h * tileHighStep)];

                leafPair<scaled> (re, im, block, block + 1, [&] (int m)
                                  { return Complex2 { hasRe ? tileRe[l][h][m] : Pair::zero(), hasIm ? tileIm[l][h][m] : Pair::zero() }; });
            }
    }
}

// Brings a part that is not transformed in place into its output array.
void copyIn (const double* in, double* out)
{
    if (in == nullptr)
        std::fill (out, out + fftLength, 0.0);
    else if (in != out)
        std::memcpy (out, in, fftLength * sizeof (double));
}

// In place: the whole arrays are first put in bit-reversed order, after which
// sample m of leaf r sits at reverse(r) * 16 + reverse(m).
template <bool scaled>
void leavesInPlace (const FftTables& tables, const double* inRe, const double* inIm, double* re, double* im)
{
    copyIn (inRe, re);
    copyIn (inIm, im);

    for (int i = 0; i < fftLength; ++i)
    {
        const int j = tables.bitReversed[(size_t) i];

        if (i < j)
        {
            std::swap (re[i], re[j]);
            std::swap (im[i], im[j]);
        }
    }

    for (int r = 0; r < leafCount; r += 2)
    {
        const int block0 = tables.leafOrder[(size_t) r], block1 = tables.leafOrder[(size_t) r + 1];

        leafPair<scaled> (re, im, block0, block1, [&] (int m)
                          {
            const int at0 = block0 * leafSize + reverseBits (m, leafBits);
            const int at1 = block1 * leafSize + reverseBits (m, leafBits);
            return Complex2 { Pair::of (re[at0], re[at1]), Pair::of (im[at0], im[at1]) }; });
    }
}

// One radix-4 pass: four transforms of length q side by side (the second and
// third swapped, being the odd-then-even subsequences of bit-reversed order)
// become one of length 4q.
void radix4Pass (const double* twiddles, double* re, double* im, int quarter)
{
    for (int block = 0; block < fftLength; block += 4 * quarter)
    {
        const double* w = twiddles;
        double* r0 = re + block;
        double* i0 = im + block;

        for (int n = 0; n < quarter; n += 2, w += 12)
        {
            const int n1 = n + quarter, n2 = n1 + quarter, n3 = n2 + quarter;
            const Complex2 y0 { Pair::load (r0 + n), Pair::load (i0 + n) };
            const Complex2 y1 = Complex2 { Pair::load (r0 + n2), Pair::load (i0 + n2) } * Complex2 { Pair::load (w), Pair::load (w + 2) };
            const Complex2 y2 = Complex2 { Pair::load (r0 + n1), Pair::load (i0 + n1) } * Complex2 { Pair::load (w + 4), Pair::load (w + 6) };
            const Complex2 y3 = Complex2 { Pair::load (r0 + n3), Pair::load (i0 + n3) } * Complex2 { Pair::load (w + 8), Pair::load (w + 10) };

            Complex2 x0, x1, x2, x3;
            dft4 (y0, y1, y2, y3, x0, x1, x2, x3);
            x0.re.store (r0 + n);
            x0.im.store (i0 + n);
            x1.re.store (r0 + n1);
            x1.im.store (i0 + n1);
            x2.re.store (r0 + n2);
            x2.im.store (i0 + n2);
            x3.re.store (r0 + n3);
            x3.im.store (i0 + n3);
        }
    }
}

template <bool scaled>
void transform (const FftTables& tables, const double* inRe, const double* inIm, double* re, double* im)
{
    if (inRe == re || inIm == im)
        leavesInPlace<scaled> (tables, inRe, inIm, re, im);
    else if (inRe == nullptr)
        leavesFromInput<scaled, false, true> (tables, inRe, inIm, re, im);
    else if (inIm == nullptr)
        leavesFromInput<scaled, true, false> (tables, inRe, inIm, re, im);
    else
        leavesFromInput<scaled, true, true> (tables, inRe, inIm, re, im);

    const double* twiddles = tables.twiddles.data();

    for (int quarter = FftTables::firstQuarter; quarter < fftLength; quarter *= 4)
    {
        radix4Pass (twiddles, re, im, quarter);
        twiddles += 6 * quarter;
    }
}
} // namespace

bool fft_double (bool inverse, const double* realIn, const double* imagIn, double* realOut, double* imagOut)
{
    if (realIn == nullptr || realOut == nullptr || imagOut == nullptr)
        return false;

    const auto& tables = getTables();

    if (inverse)
        transform<true> (tables, imagIn, realIn, imagOut, realOut);
    else
        transform<false> (tables, realIn, imagIn, realOut, imagOut);

    return true;
}
