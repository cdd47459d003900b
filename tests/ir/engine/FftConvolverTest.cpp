#include "ir/engine/FftConvolver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr int n = FftConvolver::irLength;

double maxAbs (const std::vector<double>& v)
{
    double m = 0.0;
    for (auto x : v)
        m = std::max (m, std::abs (x));
    return m;
}

double maxRelativeDifference (const std::vector<double>& a, const std::vector<double>& reference)
{
    double worst = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        worst = std::max (worst, std::abs (a[i] - reference[i]));
    return worst / maxAbs (reference);
}

std::vector<double> product (FftConvolver& convolver)
{
    std::vector<double> out (n);
    convolver.getProduct (out.data());
    return out;
}
} // namespace

// Every chain length from one to eight against the direct sum. The operands
// decay slowly and most of them fill the whole IR length, so their partial
// products run far past the truncation point (anything that wrapped around
// would land in the first samples and show); the short ones at the start are
// zero past their length, so the first stages multiply spectra with no
// transform back in between. Levels from 1e-6 to 1e3.
TEST (FftConvolver, ChainMatchesTheDirectSumAtEveryLength)
{
    const struct
    {
        int length;
        double level;
    } operands[] = { { 2040, 1.0 }, { 4000, 1e3 }, { 3000, 1.0 }, { 8192, 1e-6 }, { 16384, 0.5 }, { 2040, 1.0 }, { 12000, 2.0 }, { 16384, 1.0 } };

    std::mt19937 random (7);
    std::normal_distribution<double> noise;
    std::vector<std::vector<double>> inputs;
    for (const auto& operand : operands)
    {
        std::vector<double> x (n, 0.0);
        for (int i = 0; i < operand.length; ++i)
            x[(size_t) i] = operand.level * noise (random) * std::exp (-i / (0.3 * operand.length));
        inputs.push_back (x);
    }

    FftConvolver convolver;
    auto direct = inputs[0];
    for (size_t count = 1; count <= inputs.size(); ++count)
    {
        if (count > 1)
            FftConvolver::convolveDirect (direct.data(), inputs[count - 1].data(), direct.data());
        convolver.start (inputs[0].data());
        for (size_t s = 1; s < count; ++s)
            convolver.convolveWith (inputs[s].data());
        const auto result = product (convolver);
        if (count == 1)
        {
            EXPECT_EQ (result, inputs[0]) << "a chain of one is its operand";
        }
        EXPECT_LT (maxRelativeDifference (result, direct), 1e-12) << count << " operands";
    }
}

TEST (FftConvolver, TruncatesInsteadOfWrapping)
{
    FftConvolver convolver;
    const auto impulse = [] (int at)
    {
        std::vector<double> x (n, 0.0);
        x[(size_t) at] = 1.0;
        return x;
    };

    // Products that lie wholly past the kept range: 2n - 30, and 2n - 2 held as
    // a spectrum before a third operand would take it to 2n, which a transform
    // of 2n points would wrap onto sample 0.
    const std::vector<std::vector<int>> pastTheEnd = { { n - 10, n - 20 }, { n - 1, n - 1, 2 } };
    for (const auto& delays : pastTheEnd)
    {
        convolver.start (impulse (delays[0]).data());
        for (size_t s = 1; s < delays.size(); ++s)
            convolver.convolveWith (impulse (delays[s]).data());
        EXPECT_LT (maxAbs (product (convolver)), 1e-12) << delays.size() << " operands";
    }

    // A delayed impulse shifts the other operand, odd and even samples alike,
    // and drops what falls off the end.
    std::vector<double> ramp (n);
    for (int i = 0; i < n; ++i)
        ramp[(size_t) i] = i + 1.0;
    for (const int delay : { 1, 100, n - 1 })
    {
        convolver.start (ramp.data());
        convolver.convolveWith (impulse (delay).data());
        const auto shifted = product (convolver);
        // Tolerances relative to the ramp's peak of n.
        EXPECT_NEAR (shifted[(size_t) delay - 1], 0.0, 1e-12 * n) << delay;
        EXPECT_NEAR (shifted[(size_t) delay], 1.0, 1e-12 * n) << delay;
        EXPECT_NEAR (shifted[n - 1], n - delay, 1e-12 * n) << delay;
    }
}
