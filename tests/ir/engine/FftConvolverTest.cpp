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

// Dense random operands decaying slowly, so every partial product runs far past
// the truncation point (anything that wrapped around would land in the first
// samples and show), at levels from 1e-6 to 1e3.
TEST (FftConvolver, ChainMatchesTheDirectSumAtEveryStage)
{
    std::mt19937 random (7);
    std::normal_distribution<double> noise;
    const double levels[] = { 1.0, 1e3, 1.0, 1e-6, 0.5, 1.0, 2.0, 1.0 };
    std::vector<std::vector<double>> operands;
    for (size_t s = 0; s < std::size (levels); ++s)
    {
        std::vector<double> x (n);
        for (int i = 0; i < n; ++i)
            x[(size_t) i] = levels[s] * noise (random) * std::exp (-i / (1500.0 + 500.0 * (double) s));
        operands.push_back (x);
    }

    FftConvolver convolver;
    convolver.start (operands[0].data());
    EXPECT_EQ (product (convolver), operands[0]) << "a chain of one is its operand";

    auto direct = operands[0];
    for (size_t s = 1; s < operands.size(); ++s)
    {
        convolver.convolveWith (operands[s].data());
        FftConvolver::convolveDirect (direct.data(), operands[s].data(), direct.data());
        EXPECT_LT (maxRelativeDifference (product (convolver), direct), 1e-12) << s + 1 << " operands";
    }

    // A new chain owes nothing to the last one.
    convolver.start (operands[2].data());
    convolver.convolveWith (operands[3].data());
    FftConvolver::convolveDirect (operands[2].data(), operands[3].data(), direct.data());
    EXPECT_LT (maxRelativeDifference (product (convolver), direct), 1e-12);
}

TEST (FftConvolver, TruncatesInsteadOfWrapping)
{
    FftConvolver convolver;

    // Both operands sit at the end, so their whole product lies past the kept range.
    std::vector<double> a (n, 0.0), b (n, 0.0);
    a[n - 10] = 1.0;
    b[n - 20] = 1.0;
    convolver.start (a.data());
    convolver.convolveWith (b.data());
    EXPECT_LT (maxAbs (product (convolver)), 1e-12);

    // A delayed impulse shifts the other operand, odd and even samples alike,
    // and drops what falls off the end.
    std::vector<double> ramp (n);
    for (int i = 0; i < n; ++i)
        ramp[(size_t) i] = i + 1.0;
    for (const int delay : { 1, 100, n - 1 })
    {
        std::vector<double> impulse (n, 0.0);
        impulse[(size_t) delay] = 1.0;
        convolver.start (ramp.data());
        convolver.convolveWith (impulse.data());
        const auto shifted = product (convolver);
        // Tolerances relative to the ramp's peak of n.
        EXPECT_NEAR (shifted[(size_t) delay - 1], 0.0, 1e-12 * n) << delay;
        EXPECT_NEAR (shifted[(size_t) delay], 1.0, 1e-12 * n) << delay;
        EXPECT_NEAR (shifted[n - 1], n - delay, 1e-12 * n) << delay;
    }
}
