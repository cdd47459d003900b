#include "tools/batch/ScientificFormat.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace
{
using Wide = unsigned __int128;

// Every |value| in [1e-21, 1e7) is scaled exactly: its 53-bit significand
// times 5^k, k = 6 - decimal exponent, fits in 128 bits for k up to 27, and
// the 2^k of 10^k joins the binary exponent as a shift. Other values, and
// the exact halfway cases, go to the library.
static constexpr int largestScale = 27;

// The binary exponents p (|value| in [2^p, 2^(p+1))) whose values can lie in
// that range: 2^-70 < 1e-21 and 2^23 < 1e7 < 2^24.
static constexpr int lowestPower = -70, highestPower = 23;

// floor (p * log10 (2)), exact for |p| < 1650.
constexpr int floorLog10OfPowerOfTwo (int p)
{
    const auto scaled = p * 78913;
    return scaled >= 0 ? scaled >> 18 : -((-scaled + (1 << 18) - 1) >> 18);
}

constexpr Wide powerOf (Wide base, int exponent)
{
    Wide power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= base;
    return power;
}

// How the values of one binary exponent become seven digits: their
// significand times fivePower, shifted right by shift, has decimalExponent
// as the exponent of its first digit. A fivePower of 0 marks a scale
// outside the exact range.
struct Scaling
{
    uint64_t fivePower = 0;
    int shift = 0;
    int decimalExponent = 0;
};

constexpr Scaling scalingFor (int power, int decimalExponent)
{
    const auto decimalScale = 6 - decimalExponent;
    if (decimalScale < 0 || decimalScale > largestScale)
        return {};
    // 29 to 95 over the range taken.
    const auto shift = 52 - power - decimalScale;
    return { (uint64_t) powerOf (5, decimalScale), shift, decimalExponent };
}

// A binary exponent's values have its floor (p log10 2) as their decimal
// exponent, or one more from a threshold of the significand on: the
// smallest significand whose value reaches the next power of ten.
struct PowerOfTwo
{
    Scaling below, above;
    uint64_t threshold = 0;
};

constexpr uint64_t significandReaching (int power, int decimalExponent)
{
    // significand * 2^(power - 52) >= 10^decimalExponent, exactly.
    if (decimalExponent >= 0)
        return (uint64_t) (powerOf (10, decimalExponent) << (52 - power));
    const auto numerator = (Wide) 1 << (52 - power);
    const auto denominator = powerOf (10, -decimalExponent);
    return (uint64_t) ((numerator + denominator - 1) / denominator);
}

constexpr std::array<PowerOfTwo, highestPower - lowestPower + 1> makePowersOfTwo()
{
    std::array<PowerOfTwo, highestPower - lowestPower + 1> powers {};
    for (int power = lowestPower; power <= highestPower; ++power)
    {
        const auto decimalExponent = floorLog10OfPowerOfTwo (power);
        auto& entry = powers[(size_t) (power - lowestPower)];
        entry.below = scalingFor (power, decimalExponent);
        entry.above = scalingFor (power, decimalExponent + 1);
        entry.threshold = significandReaching (power, decimalExponent + 1);
    }
    return powers;
}

constexpr auto powersOfTwo = makePowersOfTwo();

// "00" to "99", two characters each.
constexpr std::array<char, 200> makeDigitPairs()
{
    std::array<char, 200> pairs {};
    for (size_t i = 0; i < 100; ++i)
    {
        pairs[2 * i] = (char) ('0' + i / 10);
        pairs[2 * i + 1] = (char) ('0' + i % 10);
    }
    return pairs;
}

constexpr auto digitPairs = makeDigitPairs();

void writeTwoDigits (char* out, unsigned value)
{
    std::memcpy (out, digitPairs.data() + 2 * value, 2);
}

// "d.dddddde±XX" for seven digits and an exponent of at most two digits.
char* writeDigits (char* out, uint64_t digits, int decimalExponent)
{
    const auto lead = (unsigned) (digits / 1'000'000);
    const auto fraction = (unsigned) (digits % 1'000'000);
    out[0] = (char) ('0' + lead);
    out[1] = '.';
    writeTwoDigits (out + 2, fraction / 10'000);
    writeTwoDigits (out + 4, fraction / 100 % 100);
    writeTwoDigits (out + 6, fraction % 100);
    out[8] = 'e';
    out[9] = decimalExponent < 0 ? '-' : '+';
    writeTwoDigits (out + 10, (unsigned) (decimalExponent < 0 ? -decimalExponent : decimalExponent));
    return out + 12;
}

// The sign is written always and kept only for a negative value: the random
// signs of samples would defeat a branch.
char* writeSign (char* out, uint64_t bits)
{
    *out = '-';
    return out + (bits >> 63);
}

char* formatWithLibrary (char* out, double value)
{
    return std::to_chars (out, out + longestScientific, value, std::chars_format::scientific, 6).ptr;
}
} // namespace

char* formatScientific (char* out, double value)
{
    uint64_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    const auto biasedExponent = (int) ((bits >> 52) & 0x7ff);
    const auto fractionBits = bits & ((uint64_t (1) << 52) - 1);

    if (biasedExponent == 0 && fractionBits == 0)
    {
        static constexpr char zero[] = "0.000000e+00";
        out = writeSign (out, bits);
        std::memcpy (out, zero, sizeof (zero) - 1);
        return out + sizeof (zero) - 1;
    }

    // Denormals, infinities and NaN lie outside this range too.
    const auto power = biasedExponent - 1023;
    if (power < lowestPower || power > highestPower)
        return formatWithLibrary (out, value);

    const auto significand = fractionBits | (uint64_t (1) << 52);
    const auto& powerOfTwo = powersOfTwo[(size_t) (power - lowestPower)];
    const auto& scaling = significand >= powerOfTwo.threshold ? powerOfTwo.above : powerOfTwo.below;
    if (scaling.fivePower == 0)
        return formatWithLibrary (out, value);

    // The seven leading digits, truncated, and the part cut off against one half.
    const auto product = (Wide) significand * scaling.fivePower;
    const auto rest = product & (((Wide) 1 << scaling.shift) - 1);
    const auto half = (Wide) 1 << (scaling.shift - 1);
    if (rest == half)
        return formatWithLibrary (out, value);

    auto digits = (uint64_t) (product >> scaling.shift) + (rest > half ? 1 : 0);
    auto decimalExponent = scaling.decimalExponent;
    if (digits == 10'000'000)
    {
        digits = 1'000'000;
        ++decimalExponent;
    }
    return writeDigits (writeSign (out, bits), digits, decimalExponent);
}
