/*
 * Checks the scrambler in layers: first the bare two-word cipher against known output, then whole
 * calls on a device block and on .ir samples. Once pinned, the cipher serves as the reference for
 * those calls, with scramblerKey raised by the block's index. Whole calls work in place, so their
 * tests keep an untouched copy or a second equal buffer to compare with.
 */
#include "ir/core/BlockScrambler.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{
std::vector<juce::uint8> randomBytes (size_t count, unsigned seed)
{
    // A fixed seed gives the same bytes on each run, so a failure can be repeated. The cast keeps
    // the low byte of each 32-bit draw.
    std::mt19937 rng (seed);
    std::vector<juce::uint8> bytes (count);

    for (auto& b : bytes)
        b = (juce::uint8) rng();

    return bytes;
}
} // namespace

// The published XTEA test vector: key 00010203 04050607 08090a0b 0c0d0e0f,
// block 41424344 45464748.
TEST (BlockScrambler, BlockCipherMatchesTheReferenceVector)
{
    const juce::uint32 key[4] = { 0x00010203u, 0x04050607u, 0x08090a0bu, 0x0c0d0e0fu };
    juce::uint32 v[2] = { 0x41424344u, 0x45464748u };

    scrambleBlock (v, key);
    EXPECT_EQ (v[0], 0x497df3d0u);
    EXPECT_EQ (v[1], 0x72612cb5u);

    // v still holds the ciphertext, so this must undo the call above in place.
    unscrambleBlock (v, key);
    EXPECT_EQ (v[0], 0x41424344u);
    EXPECT_EQ (v[1], 0x45464748u);
}

TEST (BlockScrambler, IRBlockKeepsItsNameAndFlagsTheLumaspanForm)
{
    const auto original = randomBytes (scrambledBlockBytes, 1);
    auto block = original;

    ASSERT_TRUE (scrambleIRBlock (block.data()));

    EXPECT_TRUE (std::equal (block.begin(), block.begin() + 31, original.begin()));
    EXPECT_EQ (block[31], 0xA0);

    // Words 8 to 2047 start at byte 32, just after the flag, and number 2040. A cipher word equals
    // its plain word only by rare chance, so the limit allows for that yet fails once 40 words
    // stay unchanged.
    int changedWords = 0;

    for (int w = 8; w < 2048; ++w)
        changedWords += std::memcmp (block.data() + 4 * w, original.data() + 4 * w, 4) != 0 ? 1 : 0;

    EXPECT_GT (changedWords, 2000);

    ASSERT_TRUE (unscrambleIRBlock (block.data()));
    // Byte 31 is left out because the flag replaced its random value.
    EXPECT_TRUE (std::equal (block.begin() + 32, block.end(), original.begin() + 32));
}

TEST (BlockScrambler, EveryCallStartsFromTheKeyWhichMovesAfterEachBlock)
{
    // All-equal blocks: within one call each scrambles differently; two calls
    // on equal inputs agree.
    std::vector<juce::uint8> first (irFileSampleBytes, 0x5A), second (irFileSampleBytes, 0x5A);

    ASSERT_TRUE (scrambleIrSamples (first.data()));
    ASSERT_TRUE (scrambleIrSamples (second.data()));

    EXPECT_EQ (first, second);
    EXPECT_NE (std::memcmp (first.data(), first.data() + 8, 8), 0);

    // The second block is the first block's cipher under the key plus one.
    juce::uint32 v[2] = { 0x5A5A5A5Au, 0x5A5A5A5Au };
    // The step is added to all four key words, and unsigned arithmetic wraps at 2^32.
    const juce::uint32 nextKey[4] = { scramblerKey[0] + 1, scramblerKey[1] + 1, scramblerKey[2] + 1, scramblerKey[3] + 1 };
    scrambleBlock (v, nextKey);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (first.data() + 8), v[0]);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (first.data() + 12), v[1]);
}

TEST (BlockScrambler, UnscramblingRestoresTheSamples)
{
    const auto original = randomBytes (irFileSampleBytes, 2);
    auto samples = original;

    ASSERT_TRUE (scrambleIrSamples (samples.data()));
    // Without this, two calls that did nothing would pass the round trip.
    EXPECT_NE (samples, original);
    ASSERT_TRUE (unscrambleIrSamples (samples.data()));
    EXPECT_EQ (samples, original);

    EXPECT_FALSE (scrambleIrSamples (nullptr));
    EXPECT_FALSE (scrambleIRBlock (nullptr));
}

// Whole calls against the one-block cipher: block i is enciphered under the
// key plus i, in the device block (whose last blocks do not fill a group of
// those done together) as in the .ir samples.
TEST (BlockScrambler, EachBlockIsTheCipherUnderTheKeyPlusItsIndex)
{
    struct Case
    {
        const char* what;
        int size;
        int firstByte;
        bool (*scramble) (juce::uint8*);
    };
    for (const auto& c : { Case { "device block", scrambledBlockBytes, 4 * scrambledBlockFirstWord, scrambleIRBlock },
                           Case { ".ir samples", irFileSampleBytes, 0, scrambleIrSamples } })
    {
        SCOPED_TRACE (c.what);
        const auto original = randomBytes ((size_t) c.size, 3);
        auto scrambled = original;
        ASSERT_TRUE (c.scramble (scrambled.data()));

        // index counts from the first scrambled byte, not from the start of the buffer. The .ir
        // bytes at offset 24 have index 3 and use each key word plus 3, while the device block's
        // index 0 lies after the words left plain.
        for (int offset = c.firstByte, index = 0; offset < c.size; offset += 8, ++index)
        {
            juce::uint32 v[2] = { juce::ByteOrder::littleEndianInt (original.data() + offset), juce::ByteOrder::littleEndianInt (original.data() + offset + 4) };
            juce::uint32 key[4];
            for (int k = 0; k < 4; ++k)
                key[k] = scramblerKey[k] + (juce::uint32) index;
            scrambleBlock (v, key);
            ASSERT_EQ (juce::ByteOrder::littleEndianInt (scrambled.data() + offset), v[0]) << "block " << index;
            ASSERT_EQ (juce::ByteOrder::littleEndianInt (scrambled.data() + offset + 4), v[1]) << "block " << index;
        }
    }
}
