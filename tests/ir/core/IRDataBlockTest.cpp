/*
 * Checks the byte layout of an IR block and the functions that pack, rename, read and checksum it.
 * A block starts with 31 name bytes and a flag byte, followed by 2040 sample words of 32 bits, and
 * the flag decides whether those words are read as floats or fixed point. Several tests write
 * bytes or words directly, so that reading is checked independently of packing.
 */
#include "ir/core/IRDataBlock.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::string nameBytes (const IRDataBlock& block)
{
    // The name has no terminator and the flag byte follows it directly, so the length is given
    // explicitly; padding and zero bytes also stay visible this way.
    return std::string (reinterpret_cast<const char*> (block.bytes), IRDataBlock::nameLength);
}
} // namespace

TEST (IRDataBlock, NameIsStoredAsThirtyOneSpacePaddedBytes)
{
    struct Case
    {
        juce::String name;
        std::string stored;
    };

    // Longer names are cut at 31 bytes, shorter ones filled with spaces: the last case has 9
    // characters plus 22 spaces.
    const Case cases[] = {
        { "Abc", "Abc" + std::string (28, ' ') },
        { "0123456789012345678901234567890123456789", "0123456789012345678901234567890" },
        { "", std::string (31, ' ') },
        // The names rule: an accent folded, another script replaced, a byte each.
        { juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 \xe6\x9d\xb1\xe4\xba\xac \xc3\xb1")), "Cafe __ n" + std::string (22, ' ') },
    };

    const std::vector<double> samples (2048, 0.0);

    for (const auto& c : cases)
    {
        IRDataBlock block;
        ASSERT_TRUE (packIRBlock (samples.data(), c.name, &block));
        EXPECT_EQ (nameBytes (block), c.stored) << c.name;
        EXPECT_EQ (block.getFlag(), IRDataBlock::floatFlag);
    }
}

TEST (IRDataBlock, RenamingKeepsFlagAndSamples)
{
    std::vector<double> samples (2048, 0.25);
    IRDataBlock block;
    packIRBlock (samples.data(), "Old", &block);
    // Packing writes floatFlag, so a different value is set by hand; a rename that rewrote the
    // flag would then be noticed.
    block.bytes[IRDataBlock::flagByte] = IRDataBlock::lumaspanFlag;
    const auto sampleWord = block.getWord (100);

    ASSERT_TRUE (setIRBlockName (&block, "New name"));

    juce::String name;
    unpackIRBlockName (&block, name);
    EXPECT_EQ (name, "New name");
    EXPECT_EQ (block.getFlag(), IRDataBlock::lumaspanFlag);
    EXPECT_EQ (block.getWord (100), sampleWord);
    EXPECT_FALSE (setIRBlockName (nullptr, "x"));
}

TEST (IRDataBlock, NameReadsBackTrimmedAndStopsAtZeroOrControlCharacter)
{
    struct Case
    {
        std::string stored;
        juce::String expected;
    };

    const Case cases[] = {
        { "  Mic 57  ", "Mic 57" },
        { std::string ("\x01Hidden"), "" },
        { std::string ("Cut\0Off", 7), "Cut" },
        { std::string (31, 'A') + "B", juce::String::repeatedString ("A", 31) }, // byte 31 is the flag, never name
    };

    for (const auto& c : cases)
    {
        IRDataBlock block;
        std::fill (block.bytes, block.bytes + 32, juce::uint8 (' '));
        std::copy (c.stored.begin(), c.stored.end(), block.bytes);

        // The old content must be replaced even when the stored name yields an empty string.
        juce::String name = "junk";
        ASSERT_TRUE (unpackIRBlockName (&block, name));
        EXPECT_EQ (name, c.expected);
    }
}

TEST (IRDataBlock, SampleFormatFollowsBitSevenOfTheFlag)
{
    struct Case
    {
        juce::uint8 flag;
        juce::uint32 word;
        double expected;
    };

    // The flags 0xA0 and 0x7F show that the lower seven bits have no influence. Fixed-point words
    // are signed and divided by 2^31: 0x40000000 gives 0.5, and 0xC0000000, read as -2^30, gives
    // -0.5.
    const Case cases[] = {
        { 0x80, 0x3F000000u, 0.5 }, // float 0.5
        { 0xA0, 0xBE800000u, -0.25 }, // float -0.25
        { 0x00, 0x40000000u, 0.5 }, // fixed point
        { 0x7F, 0xC0000000u, -0.5 }, // fixed point, negative
    };

    for (const auto& c : cases)
    {
        IRDataBlock block;
        block.bytes[IRDataBlock::flagByte] = c.flag;
        block.setWord (IRDataBlock::firstSampleWord, c.word);
        // The last word of the block holds sample 2039.
        block.setWord (IRDataBlock::numWords - 1, c.word);

        std::vector<double> out (2048, 9.0);
        ASSERT_TRUE (unpackIRBlockSamples (&block, out.data()));
        EXPECT_DOUBLE_EQ (out[0], c.expected);
        EXPECT_DOUBLE_EQ (out[2039], c.expected);

        // Unpacking fills 2048 outputs from 2040 stored samples, so the final eight must be set to
        // zero, replacing the 9.0 prefill.
        for (int i = 2040; i < 2048; ++i)
            EXPECT_EQ (out[(size_t) i], 0.0);
    }
}

TEST (IRDataBlock, WordsAreLittleEndianAndTheFlagIsTheTopByteOfWordSeven)
{
    IRDataBlock block;
    // The lowest byte 0x61 goes to byte 28 and the highest, 0x80, to byte 31, where it serves as
    // the flag.
    block.setWord (7, 0x80636261u);
    EXPECT_EQ (block.bytes[28], 'a');
    EXPECT_EQ (block.bytes[30], 'c');
    EXPECT_EQ (block.getFlag(), 0x80);
    EXPECT_TRUE (block.hasFloatSamples());
}

TEST (IRDataBlock, PackedSamplesRoundTripAsFloats)
{
    std::vector<double> samples (2048);

    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::sin ((double) i * 0.01) * 0.7;

    IRDataBlock block;
    packIRBlock (samples.data(), "x", &block);
    std::vector<double> out (2048);
    unpackIRBlockSamples (&block, out.data());

    // Storing as float drops precision, so the expected value takes the same cast. The last eight
    // inputs have no place in the block and are not compared.
    for (int i = 0; i < IRDataBlock::numSamples; ++i)
        EXPECT_EQ (out[(size_t) i], (double) (float) samples[(size_t) i]);
}

TEST (IRDataBlock, NullArgumentsFail)
{
    IRDataBlock block;
    std::vector<double> doubles (8192);
    std::vector<float> floats (8192);
    juce::String name;

    EXPECT_FALSE (packIRBlock (nullptr, "x", &block));
    EXPECT_FALSE (packIRBlock (doubles.data(), "x", nullptr));
    EXPECT_FALSE (unpackIRBlockName (nullptr, name));
    EXPECT_FALSE (unpackIRBlockSamples (&block, nullptr));
    EXPECT_FALSE (convertRawIRSamples (nullptr, doubles.data()));
    EXPECT_FALSE (convertSamplesToFloat (doubles.data(), nullptr));
    // A null pointer gives 0 despite the count of 5, the same result as an empty range.
    EXPECT_EQ (xorWords32 (nullptr, 5), 0u);
}

TEST (IRDataBlock, XorOfWords)
{
    const juce::uint32 words[] = { 0xF0F0F0F0u, 0x0F0F0F0Fu, 0x12345678u };
    // The first two words combine to all ones, so the result is the complement of the third,
    // 0xEDCBA987.
    EXPECT_EQ (xorWords32 (words, 3), 0xFFFFFFFFu ^ 0x12345678u);
    EXPECT_EQ (xorWords32 (words, 0), 0u);

    // Setting the first and last word checks that the whole block is covered. 5 ^ 3 = 6 holds only
    // because a new block starts out zeroed.
    IRDataBlock block;
    block.setWord (0, 5);
    block.setWord (2047, 3);
    EXPECT_EQ (xorWords32 (block), 6u);
}
