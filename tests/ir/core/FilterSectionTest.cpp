/*
 * Checks the first-order filter section by running sines and other signals through it and
 * comparing what comes out. Each test gets a section from designed, which sets type and frequency
 * before calling design, since the coefficients follow from both. gainAt then measures that
 * section by its output at one frequency, while the last test reads the coefficients themselves.
 */
#include "ir/core/FilterSection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr int length = FilterSection::irLength;

// Steady-state gain of the section for a sine at frequency hz.
double gainAt (FilterSection section, double hz)
{
    // The section came in by value, so the run works on a copy and no measurement starts from
    // another's filter state.
    std::vector<double> x (length);

    for (int n = 0; n < length; ++n)
        x[(size_t) n] = std::sin (2.0 * M_PI * hz * n / FilterSection::sampleRate);

    section.run (x.data());

    double sumOfSquares = 0.0, referenceSquares = 0.0;

    // Only the second half counts: the first gives the start-up transient time to die away.
    for (int n = length / 2; n < length; ++n)
    {
        sumOfSquares += x[(size_t) n] * x[(size_t) n];
        const double reference = std::sin (2.0 * M_PI * hz * n / FilterSection::sampleRate);
        referenceSquares += reference * reference;
    }

    return std::sqrt (sumOfSquares / referenceSquares);
}

FilterSection designed (int type, double frequency)
{
    FilterSection section;
    section.type = type;
    section.frequency = frequency;
    section.design();
    return section;
}
} // namespace

TEST (FilterSection, PassThroughLeavesTheInputUnchanged)
{
    const auto section = designed (FilterSection::passThrough, 1234.0);
    std::vector<double> x (length);

    for (int n = 0; n < length; ++n)
        x[(size_t) n] = std::sin (n * 0.37) + 0.1 * n;

    auto y = x;
    section.run (y.data());
    EXPECT_EQ (y, x);
}

// First-order bilinear sections: -3 dB at the corner, unit gain in the pass
// band, no gain at the far end.
TEST (FilterSection, LowPassAndHighPassHaveTheirCornerAndStopBand)
{
    struct Case
    {
        int type;
        double corner, passHz, stopHz;
    };

    for (const Case c : { Case { FilterSection::lowPass, 1000.0, 20.0, 23990.0 },
                          Case { FilterSection::highPass, 1000.0, 20000.0, 1.0 },
                          Case { FilterSection::lowPass, 20000.0, 100.0, 23990.0 },
                          Case { FilterSection::highPass, 20.0, 5000.0, 0.5 } })
    {
        const auto section = designed (c.type, c.corner);
        EXPECT_NEAR (gainAt (section, c.corner), std::sqrt (0.5), 0.01) << c.type << " " << c.corner;
        EXPECT_NEAR (gainAt (section, c.passHz), 1.0, 0.01) << c.type << " " << c.corner;
        EXPECT_LT (gainAt (section, c.stopHz), 0.1) << c.type << " " << c.corner;
    }
}

TEST (FilterSection, DesignKeepsTheRawA0)
{
    // Here k = tan(0.01 pi), about 0.0314, so a0 is about 1.0314, b0 0.9695 and c2 0.9391. The
    // other coefficients are already divided by a0, while a0 itself keeps its undivided value.
    const auto section = designed (FilterSection::highPass, 480.0);
    const double k = std::tan (M_PI * 480.0 / 48000.0);

    EXPECT_DOUBLE_EQ (section.a0, k + 1.0);
    EXPECT_DOUBLE_EQ (section.b0, 1.0 / (k + 1.0));
    EXPECT_DOUBLE_EQ (section.b1, -1.0 / (k + 1.0));
    EXPECT_DOUBLE_EQ (section.c2, (1.0 - k) / (k + 1.0));
}
