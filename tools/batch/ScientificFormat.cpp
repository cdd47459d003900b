#include "tools/batch/ScientificFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace
{
using Wide = unsigned __int128;

// Every |value| in [1e-21, 1e7) is scaled exactly: its 53-bit significand
// times 5^k, k = 6 - decimal exponent, is exact in 128 bits for k up to 27,
// and the 2^k of 10^k joins the binary exponent as a shift. Other values, and
// the exact halfway cases, go to the library.
static constexpr int largestScale = 27;

// The binary exponents p (|value| in [2^p, 2^(p+1))) whose values can lie in
// that range: 2^-70 < 1e-21 and 2^23 < 1e7 < 2^24.
static constexpr int lowestPower = -70, highestPower = 23;

// The decimal exponents of the texts written here: -21 to 6, and 7 where
// rounding carries into the next power of ten.
static constexpr int lowestExponent = -21, highestExponent = 7;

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

constexpr int leadingZeros (uint64_t value)
{
    int zeros = 0;
    for (auto bit = uint64_t (1) << 63; (value & bit) == 0; bit >>= 1)
        ++zeros;
    return zeros;
}

// How the values of one binary exponent become seven digits. The
// significand moved to the top of its word, times 5^k moved to the top of
// its own (multiplier), is exact in 128 bits; the seven digits are its high
// word shifted right by shift, which always lies inside the high word. A
// multiplier of 0 marks a scale outside the exact range.
struct Scaling
{
    uint64_t multiplier = 0;
    int shift = 0;
    int decimalExponent = 0;
};

static constexpr int significandShift = 11;

constexpr Scaling scalingFor (int power, int decimalExponent)
{
    const auto decimalScale = 6 - decimalExponent;
    if (decimalScale < 0 || decimalScale > largestScale)
        return {};
    const auto fivePower = (uint64_t) powerOf (5, decimalScale);
    const auto normalise = leadingZeros (fivePower);
    // value * 10^k = significand * 5^k * 2^(power - 52 + k).
    const auto shift = 52 - power - decimalScale + significandShift + normalise - 64;
    return { fivePower << normalise, shift, decimalExponent };
}

// A binary exponent's values have its floor (p log10 2) as their decimal
// exponent, or one more from a threshold of the significand on: the
// smallest significand whose value reaches the next power of ten.
struct PowerOfTwo
{
    Scaling scalings[2]; // below and from the threshold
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
        entry.scalings[0] = scalingFor (power, decimalExponent);
        entry.scalings[1] = scalingFor (power, decimalExponent + 1);
        entry.threshold = significandReaching (power, decimalExponent + 1);
    }
    return powers;
}

constexpr auto powersOfTwo = makePowersOfTwo();

// The digits and the half below them lie inside the high word.
constexpr bool shiftsFitTheHighWord()
{
    for (const auto& entry : powersOfTwo)
        for (const auto& scaling : entry.scalings)
            if (scaling.multiplier != 0 && (scaling.shift < 1 || scaling.shift > 63))
                return false;
    return true;
}
static_assert (shiftsFitTheHighWord());

// "e-21" to "e+07", four characters each.
using ExponentText = std::array<char, 4>;

constexpr std::array<ExponentText, highestExponent - lowestExponent + 1> makeExponentTexts()
{
    std::array<ExponentText, highestExponent - lowestExponent + 1> texts {};
    for (int exponent = lowestExponent; exponent <= highestExponent; ++exponent)
    {
        const auto magnitude = exponent < 0 ? -exponent : exponent;
        texts[(size_t) (exponent - lowestExponent)] = { 'e', exponent < 0 ? '-' : '+', (char) ('0' + magnitude / 10), (char) ('0' + magnitude % 10) };
    }
    return texts;
}

constexpr auto exponentTexts = makeExponentTexts();

// A value's seven significant digits and decimal exponent, or the note that
// only the library writes it exactly. Words, not flags of a byte: a run of
// these is written and read back at once, and a word read from separately
// stored bytes stalls the processor.
struct Decimal
{
    uint32_t digits = 0;
    int32_t exponent = 0;
    uint32_t negative = 0;
    uint32_t exact = 0;
};

Decimal toDecimal (double value)
{
    uint64_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    const auto negative = (uint32_t) (bits >> 63);
    if ((bits << 1) == 0)
        return { 0, 0, negative, 1 };

    // Denormals, infinities and NaN lie outside the range too.
    const auto power = (int) ((bits >> 52) & 0x7ff) - 1023;
    if (power < lowestPower || power > highestPower)
        return { 0, 0, negative, 0 };

    // Indexed, not branched on: which side of the threshold a sample falls
    // is as good as random.
    const auto significand = (bits & ((uint64_t (1) << 52) - 1)) | (uint64_t (1) << 52);
    const auto& powerOfTwo = powersOfTwo[(size_t) (power - lowestPower)];
    const auto& scaling = powerOfTwo.scalings[significand >= powerOfTwo.threshold ? 1 : 0];
    if (scaling.multiplier == 0)
        return { 0, 0, negative, 0 };

    // Rounded to nearest by the bit one half below the digits; a tie (the
    // rest exactly one half) is the library's to break.
    const auto product = (Wide) (significand << significandShift) * scaling.multiplier;
    const auto high = (uint64_t) (product >> 64);
    const auto half = uint64_t (1) << (scaling.shift - 1);
    const auto tie = (high & ((half << 1) - 1)) == half && (uint64_t) product == 0;
    const auto digits = (uint32_t) (((high >> (scaling.shift - 1)) + 1) >> 1);
    const auto carried = digits == 10'000'000;
    return { carried ? 1'000'000u : digits, scaling.decimalExponent + (carried ? 1 : 0), negative, tie ? 0u : 1u };
}

// The eight decimal digits of value (below 10^8) as characters, the first
// in the lowest byte: all eight worked out side by side in one word.
uint64_t eightDigits (uint32_t value)
{
    const auto halves = (uint64_t) (value / 10'000) | ((uint64_t) (value % 10'000) << 32);
    const auto hundreds = ((halves * 10'486) >> 20) & 0x0000007f'0000007full;
    const auto pairs = hundreds | ((halves - hundreds * 100) << 16);
    const auto tens = ((pairs * 103) >> 10) & 0x000f000f'000f000full;
    return (tens | ((pairs - tens * 10) << 8)) + 0x30303030'30303030ull;
}

// "d.dddddde±XX", with a "-" first for a negative value. The sign is written
// always and kept only for a negative value: the random signs of samples
// would defeat a branch.
char* writeDecimal (char* out, const Decimal& decimal)
{
    *out = '-';
    out += decimal.negative;
    // "0ddddddd" becomes "d.dddddd".
    auto text = eightDigits (decimal.digits);
    text = (text & ~uint64_t (0xffff)) | ((text >> 8) & 0xff) | ((uint64_t) '.' << 8);
    std::memcpy (out, &text, sizeof (text));
    std::memcpy (out + 8, exponentTexts[(size_t) (decimal.exponent - lowestExponent)].data(), sizeof (ExponentText));
    return out + 12;
}

char* formatWithLibrary (char* out, double value)
{
    return std::to_chars (out, out + longestScientific, value, std::chars_format::scientific, 6).ptr;
}
} // namespace

char* formatScientific (char* out, double value)
{
    const auto decimal = toDecimal (value);
    return decimal.exact ? writeDecimal (out, decimal) : formatWithLibrary (out, value);
}

char* formatScientificLines (char* out, const double* values, size_t count)
{
    // Worked out a run of values at a time, each step for all of them before
    // the next, so the steps of several values overlap in the processor.
    static constexpr size_t runLength = 32;
    Decimal decimals[runLength];
    for (size_t start = 0; start < count; start += runLength)
    {
        const auto length = std::min (runLength, count - start);
        for (size_t i = 0; i < length; ++i)
            decimals[i] = toDecimal (values[start + i]);
        for (size_t i = 0; i < length; ++i)
        {
            out = decimals[i].exact ? writeDecimal (out, decimals[i]) : formatWithLibrary (out, values[start + i]);
            out[0] = ',';
            out[1] = '\n';
            out += 2;
        }
    }
    return out;
}
