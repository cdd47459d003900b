// The "%e" formatter of the raw data lists against the library's own
// correctly rounded text, byte for byte.
#include "tools/batch/ScientificFormat.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{
std::string reference (double value)
{
    char text[64];
    const auto end = std::to_chars (text, text + sizeof (text), value, std::chars_format::scientific, 6).ptr;
    return { text, end };
}

// The formatter's text, or a note when it wrote past its longest.
std::string formatted (double value)
{
    char text[64];
    std::fill (std::begin (text), std::end (text), '#');
    const auto end = formatScientific (text, value);
    if (end - text > longestScientific || text[longestScientific] != '#')
        return "wrote past " + std::to_string (longestScientific) + " characters";
    return { text, end };
}

double fromBits (uint64_t bits)
{
    double value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

// Counts the values whose text differs and keeps the first for the message.
// The values are written as lists too, a list of several at a time, which
// the list writer works on in runs: a list must read as the values' texts,
// each followed by ",\n", whatever lies beside each value.
struct Comparison
{
    void check (double value)
    {
        const auto expected = reference (value);
        list.push_back (value);
        listText += expected + ",\n";
        if (list.size() == listLength)
            checkList();

        const auto actual = formatted (value);
        if (actual == expected)
            return;
        std::ostringstream message;
        message << std::hexfloat << value << ": \"" << actual << "\", expected \"" << expected << "\"";
        noteMismatch (message.str());
    }

    // Every mismatch, once the last list is checked too.
    int mismatches()
    {
        if (! list.empty())
            checkList();
        return mismatchCount;
    }

    std::string first;

private:
    // Longer than the writer's runs, and no multiple of them.
    static constexpr size_t listLength = 41;

    void checkList()
    {
        char text[listLength * (longestScientific + 2)];
        const std::string actual (text, formatScientificLines (text, list.data(), list.size()));
        if (actual != listText)
        {
            std::ostringstream message;
            message << "the list from " << std::hexfloat << list.front() << " on: \"" << actual << "\", expected \"" << listText << "\"";
            noteMismatch (message.str());
        }
        list.clear();
        listText.clear();
    }

    void noteMismatch (const std::string& message)
    {
        if (mismatchCount++ == 0)
            first = message;
    }

    int mismatchCount = 0;
    std::vector<double> list;
    std::string listText;
};
} // namespace

TEST (ScientificFormat, EdgeCasesMatchTheLibrary)
{
    constexpr auto maxNormal = std::numeric_limits<double>::max();
    constexpr auto minNormal = std::numeric_limits<double>::min();
    constexpr auto smallestDenormal = std::numeric_limits<double>::denorm_min();
    constexpr auto infinity = std::numeric_limits<double>::infinity();
    const double cases[] = {
        0.0, -0.0, 0.5, -0.5, 1.0, -1.0, -123.456, -2.0e-7,
        // Rounding up into the next decade, and just short of it.
        9.9999996e-3,
        9.9999995e-3,
        9.99999949999e-3,
        0.99999995,
        9999999.5,
        9999999.49999999,
        999999.95,
        // Decimals that look halfway but are not, in binary.
        1.2345675,
        1.0000005,
        2.5e-7,
        0.15,
        1.0000015e-10,
        // Exact halfway cases: the scaled value ends in exactly one half.
        1234567.5,
        1234568.5,
        123456.75,
        12345.625,
        // The ends of the exactly scaled range and around them.
        1e7,
        std::nextafter (1e7, 0.0),
        1e-21,
        std::nextafter (1e-21, 0.0),
        std::nextafter (1e-21, 1.0),
        1e-22,
        1048576.0,
        2097151.9999999998,
        // Normal and denormal limits, huge and tiny with three-digit exponents.
        minNormal,
        -minNormal,
        maxNormal,
        -maxNormal,
        smallestDenormal,
        -smallestDenormal,
        minNormal - smallestDenormal,
        1e-100,
        1.5e-200,
        1e100,
        2.5e200,
        1e-99,
        9.9999999e99,
        infinity,
        -infinity,
        std::numeric_limits<double>::quiet_NaN(),
        -std::numeric_limits<double>::quiet_NaN()
    };
    Comparison comparison;
    for (const auto value : cases)
    {
        EXPECT_EQ (formatted (value), reference (value)) << std::hexfloat << value;
        comparison.check (value);
    }

    // Every power of ten a double reaches, with its neighbours on both sides.
    for (int exponent = -323; exponent <= 308; ++exponent)
    {
        const auto power = std::pow (10.0, exponent);
        for (const auto value : { power, std::nextafter (power, 0.0), std::nextafter (power, infinity) })
        {
            comparison.check (value);
            comparison.check (-value);
        }
    }
    EXPECT_EQ (comparison.mismatches(), 0) << comparison.first;
}

TEST (ScientificFormat, RandomValuesMatchTheLibraryByteForByte)
{
    std::mt19937_64 random (20261215);
    Comparison comparison;

    // Across exponents: a random significand at a random decimal exponent,
    // covering the exactly scaled range and the library's on both sides.
    std::uniform_real_distribution<double> decimalExponent (-30.0, 12.0);
    for (int i = 0; i < 2'000'000; ++i)
        comparison.check ((random() & 1 ? -1.0 : 1.0) * std::pow (10.0, decimalExponent (random)));

    // Any bit pattern at all: denormals, huge values, NaN.
    for (int i = 0; i < 200'000; ++i)
        comparison.check (fromBits (random()));

    // Samples as an IR holds them.
    std::uniform_real_distribution<double> sample (-1.0, 1.0);
    for (int i = 0; i < 1'000'000; ++i)
        comparison.check (sample (random));

    // The hard ones: a few units in the last place around a seventh digit
    // followed by exactly one half, where rounding is decided by the last bits.
    std::uniform_int_distribution<int> digits (1'000'000, 9'999'999), exponent (-22, 7);
    for (int i = 0; i < 300'000; ++i)
    {
        const auto halfway = (digits (random) + 0.5) * std::pow (10.0, exponent (random) - 6);
        auto value = halfway;
        for (int step = 0; step < 3; ++step)
            value = std::nextafter (value, 0.0);
        for (int step = 0; step < 7; ++step, value = std::nextafter (value, 1e300))
            comparison.check (value);
    }

    EXPECT_EQ (comparison.mismatches(), 0) << comparison.first;
}
