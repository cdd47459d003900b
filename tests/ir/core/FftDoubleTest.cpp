/*
 * Checks the complex transform fft_double through its results: a round trip, a direct sum, shared
 * and missing buffers, and the build on the plain pair. The forward direction is unscaled and the
 * inverse undoes it, so the factor 1/N belongs to the inverse. Comparisons with the original
 * signal or the direct sum allow a small tolerance, while those between two runs of the transform
 * demand equal values or equal bits. Signals come from seeds, so a failing input can be made
 * again.
 */
#include "ir/core/FftDouble.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace
{
std::vector<double> randomSignal (unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<double> dist (-1.0, 1.0);
    std::vector<double> v (fftLength);

    for (auto& x : v)
        x = dist (rng);

    return v;
}
} // namespace

// The same transform built with the portable pair (FftDoublePortable.cpp).
bool fft_double_portable (bool inverse, const double* realIn, const double* imagIn, double* realOut, double* imagOut);

TEST (FftDouble, ForwardThenInverseIsIdentity)
{
    const auto re = randomSignal (1), im = randomSignal (2);
    std::vector<double> fr (fftLength), fi (fftLength), br (fftLength), bi (fftLength);

    ASSERT_TRUE (fft_double (false, re.data(), im.data(), fr.data(), fi.data()));
    ASSERT_TRUE (fft_double (true, fr.data(), fi.data(), br.data(), bi.data()));

    for (int i = 0; i < fftLength; ++i)
    {
        ASSERT_NEAR (br[(size_t) i], re[(size_t) i], 1e-12) << i;
        ASSERT_NEAR (bi[(size_t) i], im[(size_t) i], 1e-12) << i;
    }
}

// The forward kernel is e^(+2 pi i n k / N): checked bin by bin against the
// direct sum for a few bins, including ones whose twiddles come late.
TEST (FftDouble, ForwardMatchesDirectSumWithPositiveKernel)
{
    const auto x = randomSignal (3);
    std::vector<double> re (fftLength), im (fftLength);
    // A null imaginary input stands for zeros, so the reference sum below needs only x times the
    // cosine and x times the sine.
    ASSERT_TRUE (fft_double (false, x.data(), nullptr, re.data(), im.data()));

    for (int k : { 0, 1, 7, 4095, 8192, 12345, 16383 })
    {
        long double sr = 0, si = 0;

        for (int n = 0; n < fftLength; ++n)
        {
            // Dropping whole turns before scaling keeps the angle in [0, 2 pi), where it loses
            // less precision than with a large n * k. The product is formed in long long, so it
            // does not depend on fitting in an int.
            const long double angle = 2.0L * M_PI * (long double) ((long long) n * k % fftLength) / fftLength;
            sr += x[(size_t) n] * std::cos (angle);
            si += x[(size_t) n] * std::sin (angle);
        }

        EXPECT_NEAR (re[(size_t) k], (double) sr, 1e-9) << k;
        EXPECT_NEAR (im[(size_t) k], (double) si, 1e-9) << k;
    }
}

TEST (FftDouble, InPlaceGivesTheSameAsSeparateOutputs)
{
    auto re = randomSignal (4), im = randomSignal (5);
    std::vector<double> outRe (fftLength), outIm (fftLength);

    // The call with separate outputs must come first, as the second one overwrites its own inputs.
    ASSERT_TRUE (fft_double (false, re.data(), im.data(), outRe.data(), outIm.data()));
    ASSERT_TRUE (fft_double (false, re.data(), im.data(), re.data(), im.data()));

    EXPECT_EQ (re, outRe);
    EXPECT_EQ (im, outIm);
}

// Partly in place: one part overwrites its input while the other comes from a
// separate array or is null (zeros), both directions.
TEST (FftDouble, PartlyInPlaceGivesTheSameAsSeparateOutputs)
{
    struct Case
    {
        // imagNull and imagInPlace must not both be set: the in-place call would then read imCopy
        // while the expected result was made from zeros.
        bool inverse, imagNull, imagInPlace;
    };

    for (const Case c : { Case { false, true, false }, Case { false, false, false }, Case { true, true, false }, Case { true, false, false }, Case { true, false, true } })
    {
        const auto re = randomSignal (7), im = randomSignal (8);
        const double* imagIn = c.imagNull ? nullptr : im.data();
        std::vector<double> expectRe (fftLength), expectIm (fftLength);
        ASSERT_TRUE (fft_double (c.inverse, re.data(), imagIn, expectRe.data(), expectIm.data()));

        auto gotRe = re, imCopy = im;
        // The 5.0 filling makes output that was never written show up as a mismatch.
        std::vector<double> separateIm (fftLength, 5.0);
        double* imagOut = c.imagInPlace ? imCopy.data() : separateIm.data();
        // The real part is in place in every case; what varies is where the imaginary part is read
        // and written.
        ASSERT_TRUE (fft_double (c.inverse, gotRe.data(), c.imagInPlace ? imCopy.data() : imagIn, gotRe.data(), imagOut));

        EXPECT_EQ (gotRe, expectRe) << c.inverse << c.imagNull << c.imagInPlace;
        EXPECT_EQ (std::vector<double> (imagOut, imagOut + fftLength), expectIm) << c.inverse << c.imagNull << c.imagInPlace;
    }
}

TEST (FftDouble, MissingBufferReportsFailureAndWritesNothing)
{
    const auto x = randomSignal (6);
    // The 7.0 filling reveals a write made before the missing buffer is noticed.
    std::vector<double> re (fftLength, 7.0), im (fftLength, 7.0);

    // Of the two inputs only the real one is required. A null imaginary input is legal, so it is
    // not among these calls.
    EXPECT_FALSE (fft_double (false, nullptr, x.data(), re.data(), im.data()));
    EXPECT_FALSE (fft_double (false, x.data(), x.data(), nullptr, im.data()));
    EXPECT_FALSE (fft_double (true, x.data(), x.data(), re.data(), nullptr));

    EXPECT_EQ (re, std::vector<double> (fftLength, 7.0));
    EXPECT_EQ (im, std::vector<double> (fftLength, 7.0));
}

TEST (FftDouble, PortablePairGivesTheVectorFormsBits)
{
    const auto re = randomSignal (6), im = randomSignal (7);

    for (const bool inverse : { false, true })
        for (const bool hasImag : { false, true })
        {
            std::vector<double> vr (fftLength), vi (fftLength), pr (fftLength), pi (fftLength);
            ASSERT_TRUE (fft_double (inverse, re.data(), hasImag ? im.data() : nullptr, vr.data(), vi.data()));
            ASSERT_TRUE (fft_double_portable (inverse, re.data(), hasImag ? im.data() : nullptr, pr.data(), pi.data()));
            // Bytes are compared because == would accept 0.0 in place of -0.0.
            EXPECT_EQ (0, std::memcmp (vr.data(), pr.data(), fftLength * sizeof (double))) << inverse << hasImag;
            EXPECT_EQ (0, std::memcmp (vi.data(), pi.data(), fftLength * sizeof (double))) << inverse << hasImag;
        }

    // Here the portable form overwrites its inputs while the vector form writes to separate
    // arrays, so the bits must survive a change of both build and buffer layout.
    auto inPlaceRe = re, inPlaceIm = im;
    std::vector<double> vr (fftLength), vi (fftLength);
    ASSERT_TRUE (fft_double (false, re.data(), im.data(), vr.data(), vi.data()));
    ASSERT_TRUE (fft_double_portable (false, inPlaceRe.data(), inPlaceIm.data(), inPlaceRe.data(), inPlaceIm.data()));
    EXPECT_EQ (0, std::memcmp (vr.data(), inPlaceRe.data(), fftLength * sizeof (double)));
    EXPECT_EQ (0, std::memcmp (vi.data(), inPlaceIm.data(), fftLength * sizeof (double)));
}
