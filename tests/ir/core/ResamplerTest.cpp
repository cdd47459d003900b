#include "ir/core/Resampler.h"

#include <gtest/gtest.h>

#include "tests/support/SampleMeasures.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{
std::vector<double> makeTable (double cutoff)
{
    std::vector<double> table (resamplerTableSize);
    buildResamplerTable (table.data(), cutoff);
    return table;
}

std::vector<double> sine (double hz, double rate, int count)
{
    std::vector<double> x ((size_t) count);

    for (int n = 0; n < count; ++n)
        x[(size_t) n] = std::sin (2.0 * M_PI * hz * n / rate);

    return x;
}

using SampleMeasures::peak;
} // namespace

TEST (ResamplerTable, RowsHaveUnitGainAndTheirPeakAtTheCentre)
{
    const auto table = makeTable (resamplerCutoff);

    for (int r = 0; r < resamplerPhases; ++r)
    {
        const double* row = table.data() + r * resamplerTaps;
        double sum = 0.0;

        for (int j = 0; j < resamplerTaps; ++j)
            sum += row[j];

        ASSERT_NEAR (sum, 1.0, 1e-12) << r;

        const auto peak = (int) (std::max_element (row, row + resamplerTaps) - row);

        if (r != 1024)
        {
            ASSERT_EQ (peak, r < 1024 ? 32 : 31) << r;
        }
    }

    // Row 0, tap 32: the sinc is 1 and the window is 1 there.
    double rowZeroSum = 0.0, centreWindow = 0.0;

    for (int j = 0; j < resamplerTaps; ++j)
    {
        const double x = j, t = (32.0 - x) * 0.8 + 1e-18;
        const double w = 0.41999998688697815 - 0.5 * std::cos (2 * M_PI * x / 64) + 0.07999999821186066 * std::cos (4 * M_PI * x / 64);
        rowZeroSum += std::sin (M_PI * t) / (M_PI * t) * w;
        centreWindow = j == 32 ? w : centreWindow;
    }

    EXPECT_NEAR (centreWindow, 0.41999998688697815 + 0.5 + 0.07999999821186066, 1e-15);
    EXPECT_NEAR (table[32], centreWindow / rowZeroSum, 1e-12);
}

// Step 1 walks row 0 with the centre tap on input sample i: the 64-tap
// low-pass at 0.8 of Nyquist, not a copy.
TEST (ResampleIR, UnitStepIsTheRowZeroFilter)
{
    const auto table = makeTable (resamplerCutoff);
    std::mt19937 rng (1);
    std::uniform_real_distribution<double> dist (-1.0, 1.0);
    std::vector<double> in (8192), out (8192);

    for (auto& v : in)
        v = dist (rng);

    resampleIR (in.data(), 8192, out.data(), 8192, 0.0, table.data());

    for (int i : { 0, 5, 31, 32, 4000, 8159, 8170, 8191 })
    {
        double expected = 0.0;

        for (int k = 0; k < resamplerTaps; ++k)
        {
            const int n = i - 32 + k;

            if (n >= 0 && n < 8192)
                expected += in[(size_t) n] * table[(size_t) k];
        }

        EXPECT_NEAR (out[(size_t) i], expected, 1e-12) << i;
    }

    EXPECT_NE (out, in);
}

TEST (ResampleIR, From44100ReadsTheInputUpToAbout7525)
{
    const auto table = makeTable (resamplerCutoff);
    auto in = sine (1000.0, 44100.0, 8192);
    std::vector<double> out (8192), outChangedTail (8192);

    resampleIR (in.data(), 8192, out.data(), 8192, 1.0 - 44100.0 / 48000.0, table.data());

    std::fill (in.begin() + 7560, in.end(), 5.0);
    resampleIR (in.data(), 8192, outChangedTail.data(), 8192, 1.0 - 44100.0 / 48000.0, table.data());
    EXPECT_EQ (out, outChangedTail);

    // 1 kHz stays 1 kHz: 48 samples a period at 48 kHz.
    for (int i = 100; i < 8000; i += 97)
        ASSERT_NEAR (out[(size_t) i], std::sin (2.0 * M_PI * 1000.0 * i / 48000.0), 1e-3) << i;
}

// From 96 kHz the input must be twice as long, tones above the output's band
// must not fold into it, and the output past the input's end is silence.
TEST (ResampleIR, From96000FillsTheOutputWithoutAliasing)
{
    IRResampler resampler;
    const int needed = IRResampler::inputSamplesNeeded (96000.0, 8192);
    ASSERT_GE (needed, 2 * 8192);

    std::vector<double> out (8192);

    const auto inBand = sine (1000.0, 96000.0, needed);
    resampler.resample (inBand.data(), needed, 96000.0, out.data(), 8192);
    EXPECT_NEAR (peak (out, 100, 8150), 1.0, 0.01);
    EXPECT_NEAR (out[8000], std::sin (2.0 * M_PI * 1000.0 * 8000 / 48000.0), 1e-3);

    // 30 kHz would alias to 18 kHz at 48 kHz.
    const auto aboveBand = sine (30000.0, 96000.0, needed);
    resampler.resample (aboveBand.data(), needed, 96000.0, out.data(), 8192);
    EXPECT_LT (peak (out, 100, 8150), 0.01);

    const auto shortInput = sine (1000.0, 96000.0, 1000);
    resampler.resample (shortInput.data(), 1000, 96000.0, out.data(), 8192);
    EXPECT_GT (peak (out, 0, 480), 0.9);
    EXPECT_EQ (peak (out, 520, 8192), 0.0);
}

// Higher rates' tables are kept across switches and rebuilt past what is
// kept: whichever table serves a rate, the output is the one a fresh
// resampler gives for that rate, bit for bit.
TEST (IRResamplerRates, SwitchingRatesGivesTheSameSamplesAsAFreshResampler)
{
    const double rates[] = { 88200.0, 96000.0, 88200.0, 44100.0, 176400.0, 192000.0, 352800.0, 96000.0, 384000.0, 88200.0, 96000.0 };
    const auto input = sine (1000.0, 96000.0, 4096);
    IRResampler switching;

    for (double rate : rates)
    {
        std::vector<double> switched (1024), fresh (1024);
        switching.resample (input.data(), 4096, rate, switched.data(), 1024);
        IRResampler().resample (input.data(), 4096, rate, fresh.data(), 1024);
        ASSERT_EQ (switched, fresh) << rate;
    }
}

TEST (ResampleIR, RatesThatCannotBeReadLeaveTheOutputAlone)
{
    IRResampler resampler;
    const std::vector<double> input (4096, 0.5);

    for (const double rate : { 0.0, -44100.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        std::vector<double> out (8192, 7.0);
        resampler.resample (input.data(), (int) input.size(), rate, out.data(), (int) out.size());
        EXPECT_EQ (out, std::vector<double> (8192, 7.0)) << rate;
    }

    // A step of zero or less would read the same input position for ever or walk backwards.
    std::vector<double> out (64, 7.0), table (resamplerTableSize, 0.0);
    for (const double a : { 1.0, 2.0 })
    {
        resampleIR (input.data(), (int) input.size(), out.data(), (int) out.size(), a, table.data());
        EXPECT_EQ (out, std::vector<double> (64, 7.0)) << a;
    }
}

// Each output is one dot product summed in tap order, one output after
// another: several outputs worked on side by side must give the same bits,
// at the window's clipped edges, for steps below, at and above 1, and for
// output counts that do not fill a whole group.
TEST (ResampleIR, OutputsWorkedSideBySideEqualTheOneByOneSum)
{
    const auto oneByOne = [] (const std::vector<double>& in, int outputCount, double step, const double* table)
    {
        std::vector<double> out ((size_t) outputCount);
        double p = 0.0;
        for (int i = 0; i < outputCount; ++i, p += step)
        {
            auto n = (long long) p;
            const auto b = (int) ((p - (double) n) * resamplerPhases);
            const auto row = b == 0 ? 0 : resamplerPhases - b;
            n -= b == 0 ? 1 : 0;
            double sum = 0.0;
            for (int k = 0; k < resamplerTaps; ++k)
            {
                const auto at = n - 31 + k;
                if (at >= 0 && at < (long long) in.size())
                    sum += in[(size_t) at] * table[row * resamplerTaps + k];
            }
            out[(size_t) i] = sum;
        }
        return out;
    };

    const auto table = makeTable (resamplerCutoff);
    std::mt19937 random (5);
    std::uniform_real_distribution<double> uniform (-1.0, 1.0);

    for (const auto step : { 0.91875, 1.0, 0.5, 1.2345678, 1.8375, 2.0 })
        for (const auto& [inputCount, outputCount] : { std::pair { 8300, 8192 }, { 100, 8192 }, { 16416, 8192 }, { 50, 13 }, { 9000, 8191 } })
        {
            std::vector<double> in ((size_t) inputCount);
            for (auto& x : in)
                x = uniform (random);

            std::vector<double> out ((size_t) outputCount, 7.0);
            resampleIR (in.data(), inputCount, out.data(), outputCount, 1.0 - step, table.data());
            const auto expected = oneByOne (in, outputCount, step, table.data());
            ASSERT_EQ (std::memcmp (out.data(), expected.data(), out.size() * sizeof (double)), 0) << "step " << step << ", " << inputCount << " in, " << outputCount << " out";
        }
}
