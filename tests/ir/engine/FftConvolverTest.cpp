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
} // namespace

// Dense random operands whose full product runs far past the truncation point:
// anything that wrapped around would land in the first samples and show.
TEST (FftConvolver, MatchesTheDirectSumOnDenseOperands)
{
    std::mt19937 random (7);
    std::normal_distribution<double> noise;
    std::vector<double> a (n), b (n), viaTransform (n), direct (n);
    for (int i = 0; i < n; ++i)
    {
        a[(size_t) i] = noise (random) * std::exp (-i / 3000.0);
        b[(size_t) i] = noise (random) * std::exp (-i / 1500.0);
    }

    FftConvolver convolver;
    convolver.convolve (a.data(), b.data(), viaTransform.data());
    FftConvolver::convolveDirect (a.data(), b.data(), direct.data());

    EXPECT_LT (maxRelativeDifference (viaTransform, direct), 1e-9);
}

TEST (FftConvolver, TruncatesInsteadOfWrappingAndMayWorkInPlace)
{
    // Both operands sit at the end, so their whole product lies past the kept range.
    std::vector<double> a (n, 0.0), b (n, 0.0);
    a[n - 10] = 1.0;
    b[n - 20] = 1.0;
    FftConvolver convolver;
    convolver.convolve (a.data(), b.data(), a.data());
    EXPECT_LT (maxAbs (a), 1e-12);

    // A delayed impulse shifts the other operand and drops what falls off the end.
    std::vector<double> impulse (n, 0.0), ramp (n);
    impulse[100] = 1.0;
    for (int i = 0; i < n; ++i)
        ramp[(size_t) i] = i + 1.0;
    convolver.convolve (ramp.data(), impulse.data(), ramp.data());
    // Tolerances relative to the ramp's peak of n.
    EXPECT_NEAR (ramp[99], 0.0, 1e-9 * n);
    EXPECT_NEAR (ramp[100], 1.0, 1e-9 * n);
    EXPECT_NEAR (ramp[n - 1], n - 100.0, 1e-9 * n);
}
