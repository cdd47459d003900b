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
static constexpr uint64_t sevenDigits = 10'000'000;

constexpr std::array<uint64_t, largestScale + 1> powersOfFive()
{
    std::array<uint64_t, largestScale + 1> powers {};
    powers[0] = 1;
    for (size_t k = 1; k < powers.size(); ++k)
        powers[k] = powers[k - 1] * 5;
    return powers;
}

constexpr auto fives = powersOfFive();

// The seven leading digits of significand * 2^binaryExponent * 10^scale,
// truncated, and whether the part cut off is below, at or above one half.
struct Scaled
{
    uint64_t digits;
    int roundingSide; // -1 below a half, 0 exactly a half, 1 above
};

Scaled scale (uint64_t significand, int binaryExponent, int decimalScale)
{
    const auto product = (Wide) significand * fives[(size_t) decimalScale];
    const auto shift = -(binaryExponent + decimalScale); // 29 to 95 over the range taken
    const auto rest = product & (((Wide) 1 << shift) - 1);
    const auto half = (Wide) 1 << (shift - 1);
    return { (uint64_t) (product >> shift), rest < half ? -1 : (rest == half ? 0 : 1) };
}

// floor (p * log10 (2)), exact for |p| < 1650.
int floorLog10OfPowerOfTwo (int p)
{
    const auto scaled = p * 78913;
    return scaled >= 0 ? scaled >> 18 : -((-scaled + (1 << 18) - 1) >> 18);
}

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
    // Denormals, infinities and NaN lie outside the exact range anyway.
    if (biasedExponent == 0 || biasedExponent == 0x7ff)
        return formatWithLibrary (out, value);

    const auto significand = fractionBits | (uint64_t (1) << 52);
    const auto powerOfTwo = biasedExponent - 1023; // |value| in [2^p, 2^(p+1))
    // The decimal exponent or one below it.
    auto decimalExponent = floorLog10OfPowerOfTwo (powerOfTwo);
    auto decimalScale = 6 - decimalExponent;
    if (decimalScale < 0 || decimalScale > largestScale)
        return formatWithLibrary (out, value);

    auto scaled = scale (significand, powerOfTwo - 52, decimalScale);
    if (scaled.digits >= sevenDigits)
    {
        if (decimalScale == 0)
            return formatWithLibrary (out, value);
        ++decimalExponent;
        scaled = scale (significand, powerOfTwo - 52, --decimalScale);
    }
    if (scaled.roundingSide == 0)
        return formatWithLibrary (out, value);
    if (scaled.roundingSide > 0 && ++scaled.digits == sevenDigits)
    {
        scaled.digits /= 10;
        ++decimalExponent;
    }

    return writeDigits (writeSign (out, bits), scaled.digits, decimalExponent);
}
