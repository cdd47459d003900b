/*
 * Checks a converter that shortens an impulse response in place. The first 1024 samples form the
 * head; a copy of it, faded out over its last 64 samples, is subtracted from the input, and the
 * residual is low-passed by a symmetric 1025-tap kernel. Every eighth filtered sample is then
 * stored from index 1024 on. Conversion needs the converter's buffers, which exist after
 * construction and can be released and allocated again.
 */
#include "ir/core/LumaspanConverter.h"
#include "ir/core/IRConditioner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr int length = LumaspanConverter::irLength;

std::vector<double> decayingNoise (unsigned seed)
{
    std::mt19937 rng (seed);
    std::normal_distribution<double> dist;
    std::vector<double> x (length, 0.0);

    for (int i = 0; i < 8192; ++i)
        x[(size_t) i] = dist (rng) * std::exp (-i / 2000.0);

    // At sample 8191 the envelope is still at about 1.7 percent, so the noise is faded rather than
    // cut off there.
    IRConditioner().fadeOut (x.data(), 8192);
    return x;
}
} // namespace

TEST (LumaspanConverter, KernelHasItsReferenceValuesAndUnitDcGain)
{
    const auto& h = LumaspanConverter::getKernel();
    ASSERT_EQ (h.size(), 1025u);

    struct Tap
    {
        int index;
        double value;
    };

    for (const Tap t : { Tap { 512, 0.11666666985472053 }, Tap { 511, 0.11406934696500674 }, Tap { 513, 0.11406934696500674 }, Tap { 0, -9.344062573848067e-09 }, Tap { 1024, -9.344062573848067e-09 } })
        EXPECT_NEAR (h[(size_t) t.index], t.value, std::abs (t.value) * 1e-9) << t.index;

    double sum = 0.0;

    for (size_t n = 0; n < h.size(); ++n)
    {
        sum += h[n];
        ASSERT_EQ (h[n], h[h.size() - 1 - n]) << n;
    }

    EXPECT_NEAR (sum, 1.0, 1e-14);
}

TEST (LumaspanConverter, ShortIRKeepsItsHeadAndGetsASilentTail)
{
    auto x = decayingNoise (1);
    // With nothing from sample 960 on, the head's fade has only zeros to act on. The residual is
    // therefore exactly zero, and so is the tail, with no tolerance needed.
    std::fill (x.begin() + 960, x.end(), 0.0);
    const auto input = x;

    LumaspanConverter converter;
    ASSERT_TRUE (converter.convert (x.data()));

    EXPECT_TRUE (std::equal (x.begin(), x.begin() + 1024, input.begin()));

    for (int i = 1024; i < length; ++i)
        ASSERT_EQ (x[(size_t) i], 0.0) << i;
}

TEST (LumaspanConverter, TailIsTheResidualAtSixKilohertzWithUnitGain)
{
    std::vector<double> x (length, 0.0);
    std::fill (x.begin() + 2000, x.begin() + 8192, 1.0);

    LumaspanConverter converter;
    ASSERT_TRUE (converter.convert (x.data()));

    // Input time 64 + 8 j, well inside the step (the kernel spans +-512).
    for (int j = 0; j < LumaspanConverter::tailLength; ++j)
    {
        const int time = 64 + 8 * j;

        // Outputs near the step's edges mix both levels and are skipped. The margin of 600 exceeds
        // the kernel's reach of 512: j = 166 is time 1392 and must be 0, j = 318 is time 2608 and
        // must be 1.
        const bool inside = time > 2000 + 600 && time < 8100 - 600;
        const bool before = time < 2000 - 600;

        if (inside || before)
        {
            ASSERT_NEAR (x[(size_t) (1024 + j)], inside ? 1.0 : 0.0, 1e-6) << j;
        }
    }

    for (int i = 2040; i < length; ++i)
        ASSERT_EQ (x[(size_t) i], 0.0);
}

// The converter forms only the kept outputs over the kernel's span; they must
// equal, bit for bit, the full convolution from input 0 with a 17408-sample
// kernel buffer, delayed by 512 and decimated by 8.
TEST (LumaspanConverter, TailEqualsTheFullDirectConvolutionToTheBit)
{
    const auto input = decayingNoise (2);

    std::vector<double> head (length, 0.0), residual (17408, 0.0), kernel (17408, 0.0);
    const auto& h = LumaspanConverter::getKernel();
    std::copy (h.begin(), h.end(), kernel.begin());
    std::copy (input.begin(), input.begin() + 1024, head.begin());

    for (int k = 0; k < 64; ++k)
        head[(size_t) (960 + k)] *= 0.5 + 0.5 * std::cos (k * M_PI / 64);

    for (int k = 0; k < length; ++k)
        residual[(size_t) k] = input[(size_t) k] - head[(size_t) k];

    auto x = input;
    LumaspanConverter converter;
    ASSERT_TRUE (converter.convert (x.data()));

    for (int j = 0; j < LumaspanConverter::tailLength; ++j)
    {
        const int n = 512 + 8 * (8 + j);
        double sum = 0.0;

        // Index n includes the kernel's delay: j = 0 gives n = 576, which is input time 64. Terms
        // beyond the kernel's 1025 taps add zero and leave the sum alone, but the products must be
        // added in ascending i, since another order could round differently.
        for (int i = 0; i <= n; ++i)
            sum += residual[(size_t) i] * kernel[(size_t) (n - i)];

        ASSERT_EQ (x[(size_t) (1024 + j)], sum) << j;
    }
}

TEST (LumaspanConverter, FailsWithoutBuffersOrInput)
{
    LumaspanConverter converter;
    EXPECT_FALSE (converter.convert (nullptr));

    auto x = decayingNoise (3);
    const auto input = x;
    converter.releaseBuffers();
    EXPECT_FALSE (converter.convert (x.data()));
    EXPECT_EQ (x, input);

    converter.allocateBuffers();
    EXPECT_TRUE (converter.convert (x.data()));
}
