/*
 * Checks the steps that prepare an impulse response: fade-out, energy normalisation, pre-delay
 * trim and minimum-phase conversion. Inputs are built in memory as constants, a few placed samples
 * or seeded noise. The fade window and the phase conversion belong to the conditioner object,
 * while trimming and normalising are free functions. Apart from copyWithFadeOut these routines
 * overwrite their input, so a test that compares before and after keeps its own copy.
 */
#include "ir/core/IRConditioner.h"
#include "ir/core/FftDouble.h"

#include <gtest/gtest.h>

#include "tests/support/SampleMeasures.h"
#include <cmath>
#include <random>
#include <vector>

namespace
{
// fadeOut, trimPreDelay and makeMinimumPhase get a bare pointer with no buffer size, so buffers
// here have the full length; a shorter one could be accessed past its end.
constexpr int length = IRConditioner::irLength;

std::vector<double> ones() { return std::vector<double> (length, 1.0); }

// Exponentially decaying noise starting at delay: a room-like IR that is far
// from minimum phase.
std::vector<double> decayingNoise (int delay, unsigned seed)
{
    std::mt19937 rng (seed);
    std::normal_distribution<double> dist;
    std::vector<double> x (length, 0.0);

    // The decay falls by a factor e every 600 samples, and stopping at 4096 leaves the rest of the
    // buffer zero.
    for (int i = delay; i < 4096; ++i)
        x[(size_t) i] = dist (rng) * std::exp (-(i - delay) / 600.0);

    return x;
}

std::vector<double> magnitudes (const std::vector<double>& x)
{
    // The spectrum of a real signal mirrors itself, so bins 0 to length / 2 carry all the
    // magnitudes.
    std::vector<double> re (length), im (length), mag (length / 2 + 1);
    fft_double (false, x.data(), nullptr, re.data(), im.data());

    for (size_t k = 0; k < mag.size(); ++k)
        mag[k] = std::hypot (re[k], im[k]);

    return mag;
}

using SampleMeasures::energy;
} // namespace

TEST (IRConditioner, FadeWindowFallsFromOneTowardsZero)
{
    const IRConditioner conditioner;
    const auto& w = conditioner.getFadeWindow();

    EXPECT_EQ (w[0], 1.0);
    EXPECT_NEAR (w[32], 0.5, 1e-15);
    // The step is pi/64, so index 32 lands on cos(pi/2) and gives 0.5, while index 63 gives about
    // 0.0006. Zero itself would need index 64, which is why the last value stays positive.
    EXPECT_NEAR (w[63], 0.5 + 0.5 * std::cos (63 * 0.04908738521234052), 1e-15);
    EXPECT_GT (w[63], 0.0);
    EXPECT_LT (w[63], 0.001);

    for (int i = 1; i < IRConditioner::fadeLength; ++i)
        EXPECT_LT (w[(size_t) i], w[(size_t) i - 1]);
}

TEST (IRConditioner, FadeOutFadesTheSamplesBeforeItsEndAndSilencesTheRest)
{
    struct Case
    {
        int count, firstFaded, end;
    };

    // Counts below 64 fade only what exists; counts of 0 or below silence all.
    for (const Case c : { Case { 100, 36, 100 }, Case { 10000, 8128, 8192 }, Case { 8192, 8128, 8192 }, Case { 10, 0, 10 }, Case { 0, 0, 0 }, Case { -5, 0, 0 } })
    {
        const IRConditioner conditioner;
        // With a constant input of 1.0, each faded sample equals its window value, so the
        // comparison can be exact.
        auto x = ones();
        conditioner.fadeOut (x.data(), c.count);

        for (int i = 0; i < length; ++i)
        {
            // The window is aligned to the end, not to the first sample. For count 100, sample 36
            // takes w[0]; for count 10, sample 0 takes w[54] and sample 9 takes w[63]. Counts
            // above 8192 are limited to 8192.
            double expected = 1.0;

            if (i >= c.end)
                expected = 0.0;
            else if (i >= c.firstFaded)
                expected = conditioner.getFadeWindow()[(size_t) (i - (c.end - 64))];

            ASSERT_EQ (x[(size_t) i], expected) << "count " << c.count << " sample " << i;
        }
    }
}

TEST (IRConditioner, CopyWithFadeOutCopiesThenFades)
{
    const IRConditioner conditioner;
    const auto source = ones();
    // The 5.0 prefill reveals any sample the copy fails to write, including those after the fade
    // that must become zero.
    std::vector<double> destination (length, 5.0);

    conditioner.copyWithFadeOut (source.data(), destination.data(), 16384);

    EXPECT_EQ (destination[8127], 1.0);
    // First sample of the fade, still exactly 1.0 because w[0] is 1.
    EXPECT_EQ (destination[8128], 1.0);
    EXPECT_LT (destination[8191], 0.001);
    EXPECT_EQ (destination[8192], 0.0);
    EXPECT_EQ (destination[16383], 0.0);
}

TEST (NormaliseEnergy, ScalesOnlyTheCountedSamplesToUnitEnergy)
{
    auto x = ones();
    normaliseEnergy (x.data(), 8192);

    EXPECT_NEAR (energy (x, 8192), 1.0, 1e-12);
    EXPECT_EQ (x[8192], 1.0);
    EXPECT_EQ (x[16383], 1.0);
}

TEST (NormaliseEnergy, SilenceStaysSilence)
{
    std::vector<double> x (length, 0.0);
    x[9000] = 3.0; // outside the counted range

    normaliseEnergy (x.data(), 8192);

    // Zero energy must not lead to a division by zero: a NaN sample would fail this comparison.
    for (int i = 0; i < 8192; ++i)
        ASSERT_EQ (x[(size_t) i], 0.0);
    EXPECT_EQ (x[9000], 3.0);
}

TEST (TrimPreDelay, ShiftsToTheQuietSampleClosestToOnePercentOfThePeak)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, double>> samples;
        int expectedShift;
    };

    // The peak is 1.0 in each case, so the target is 0.01. In the first case 0.005 is 0.005 away
    // from it and a zero is 0.01 away, so sample 100 wins. Distance uses the absolute value, and
    // on a tie the earlier index wins, which gives shift 0 when only zeros precede the peak.
    const Case cases[] = {
        { "0.005 beats the zeros", { { 100, 0.005 }, { 150, 1.0 } }, 100 },
        { "first sample above the threshold", { { 0, 0.02 }, { 100, 0.005 }, { 150, 1.0 } }, 0 },
        { "peak at sample 0", { { 0, 1.0 }, { 100, 0.5 } }, 0 },
        { "only zeros before the peak", { { 150, -1.0 } }, 0 },
        { "earliest of equal distances", { { 40, 0.009 }, { 60, -0.009 }, { 150, 1.0 } }, 40 },
        { "earliest of equal peaks", { { 30, 0.004 }, { 50, 1.0 }, { 70, 0.003 }, { 150, -1.0 } }, 30 },
    };

    for (const auto& c : cases)
    {
        std::vector<double> x (length, 0.0);

        for (auto [index, value] : c.samples)
            x[(size_t) index] = value;

        auto expected = x;
        // Rotating brings the chosen sample to index 0 and moves the dropped ones to the tail,
        // where the fill clears them.
        std::rotate (expected.begin(), expected.begin() + c.expectedShift, expected.end());
        std::fill (expected.end() - c.expectedShift, expected.end(), 0.0);

        trimPreDelay (x.data());
        EXPECT_EQ (x, expected) << c.what;
    }
}

TEST (MinimumPhase, UnitImpulseStaysAUnitImpulse)
{
    IRConditioner conditioner;
    std::vector<double> x (length, 0.0);
    // An impulse has magnitude 1 in every bin and is already minimum phase, so conversion should
    // change nothing beyond rounding.
    x[0] = 1.0;

    ASSERT_TRUE (conditioner.makeMinimumPhase (0.0, x.data()));

    EXPECT_NEAR (x[0], 1.0, 1e-12);

    for (int i = 1; i < length; ++i)
        ASSERT_NEAR (x[(size_t) i], 0.0, 1e-12) << i;
}

// The log-magnitude constant is ln(10)/20 rounded to 0.11512779...; the result's
// magnitude is therefore |X|^(1 - 1.27e-5), under a thousandth of a dB away
// from the input's over the range of a real IR.
TEST (MinimumPhase, KeepsTheMagnitudeAndFrontLoadsTheEnergy)
{
    IRConditioner conditioner;
    const auto input = decayingNoise (300, 7);
    auto x = input;

    ASSERT_TRUE (conditioner.makeMinimumPhase (0.0, x.data()));

    const auto before = magnitudes (input), after = magnitudes (x);

    // A bin at -60 dB, for example, moves by about 60 * 1.27e-5 = 0.0008 dB, inside the 0.002 dB
    // tolerance.
    for (size_t k = 0; k < before.size(); ++k)
        ASSERT_NEAR (20.0 * std::log10 (after[k] / before[k]), 0.0, 0.002) << "bin " << k;

    const double totalBefore = energy (input, length), totalAfter = energy (x, length);

    // Among signals with equal magnitudes, the minimum-phase one has the largest energy in its
    // first n samples. The input is silent before sample 300, so the comparison only becomes
    // demanding from 600 upwards.
    for (int n : { 10, 100, 300, 600, 1200, 3000 })
        EXPECT_GE (energy (x, n) / totalAfter, energy (input, n) / totalBefore) << n;

    // Covers the stretch where the loop above compares against zero: the energy must really have
    // moved into the former delay.
    EXPECT_GT (energy (x, 300) / totalAfter, 0.3);
}

TEST (MinimumPhase, SilentBinsAndSmoothingGiveFiniteOutput)
{
    IRConditioner conditioner;

    // x[0] = 1, x[1] = -1: the DC bin is exactly zero.
    std::vector<double> dcFree (length, 0.0);
    dcFree[0] = 1.0;
    dcFree[1] = -1.0;
    // The logarithm of an empty bin is minus infinity, which would spread through the inverse
    // transform to every sample if it were not bounded.
    ASSERT_TRUE (conditioner.makeMinimumPhase (0.0, dcFree.data()));

    for (double v : dcFree)
        ASSERT_TRUE (std::isfinite (v));
    EXPECT_NEAR (dcFree[0], 1.0, 1e-3);

    // Magnitudes are not compared here, since smoothing may change them; only finite output and
    // energy moved into the 200 formerly silent samples are required.
    auto smoothed = decayingNoise (200, 8);
    ASSERT_TRUE (conditioner.makeMinimumPhase (5.0, smoothed.data()));

    for (double v : smoothed)
        ASSERT_TRUE (std::isfinite (v));
    EXPECT_GT (energy (smoothed, 200) / energy (smoothed, length), 0.5);

    // With every bin empty the call must still succeed and return exact zeros.
    std::vector<double> silence (length, 0.0);
    ASSERT_TRUE (conditioner.makeMinimumPhase (0.0, silence.data()));
    EXPECT_EQ (silence, std::vector<double> (length, 0.0));

    EXPECT_FALSE (conditioner.makeMinimumPhase (0.0, nullptr));
}
