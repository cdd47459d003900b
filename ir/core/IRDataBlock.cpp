/*
 * Converts IR samples and names to and from the byte layout of a device block, and folds words
 * into an XOR checksum. Packing writes the name, the float flag and then the samples as 32-bit
 * words; unpacking reads that flag to tell float words from fixed-point ones. Block words pass
 * through getWord and setWord, which fix the byte order as little-endian whatever the host.
 */
#include "ir/core/IRDataBlock.h"

#include "ir/core/IRNameHelpers.h"

#include <cstring>

namespace
{
// Fixed-point samples are signed 32-bit values scaled by 2^-31.
constexpr double fixedPointScale = 1.0 / 2147483648.0;
constexpr juce::uint8 firstPrintable = 0x20;
constexpr juce::uint8 lastPrintable = 0x7E;

float floatFromBits (juce::uint32 bits)
{
    float value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

juce::uint32 bitsFromFloat (float value)
{
    juce::uint32 bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

// Fills exactly nameLength bytes: a longer stored name is cut, a shorter one padded with spaces.
// The pointer stops at the terminator, so it never runs past the text.
void writeName (IRDataBlock& block, const juce::String& name)
{
    const auto stored = toStoredIRName (name);
    auto text = stored.getCharPointer();

    for (int i = 0; i < IRDataBlock::nameLength; ++i)
    {
        const auto character = text.isEmpty() ? juce::juce_wchar (' ') : text.getAndAdvance();
        block.bytes[i] = static_cast<juce::uint8> (character);
    }
}
} // namespace

juce::uint32 IRDataBlock::getWord (int index) const noexcept
{
    jassert (index >= 0 && index < numWords);
    return juce::ByteOrder::littleEndianInt (bytes + index * 4);
}

void IRDataBlock::setWord (int index, juce::uint32 value) noexcept
{
    jassert (index >= 0 && index < numWords);
    auto* target = bytes + index * 4;
    target[0] = static_cast<juce::uint8> (value);
    target[1] = static_cast<juce::uint8> (value >> 8);
    target[2] = static_cast<juce::uint8> (value >> 16);
    target[3] = static_cast<juce::uint8> (value >> 24);
}

// Bytes outside the name, flag and samples keep what the block held before.
bool packIRBlock (const double* samples, const juce::String& name, IRDataBlock* block)
{
    if (samples == nullptr || block == nullptr)
        return false;

    writeName (*block, name);
    block->bytes[IRDataBlock::flagByte] = IRDataBlock::floatFlag;

    for (int i = 0; i < IRDataBlock::numSamples; ++i)
        block->setWord (IRDataBlock::firstSampleWord + i, bitsFromFloat (static_cast<float> (samples[i])));

    return true;
}

bool setIRBlockName (IRDataBlock* block, const juce::String& name)
{
    if (block == nullptr)
        return false;

    writeName (*block, name);
    return true;
}

bool unpackIRBlockName (const IRDataBlock* block, juce::String& name)
{
    if (block == nullptr)
        return false;

    name.clear();

    // An unprintable first byte means the block has no name: that is still success, with name left
    // empty.
    if (block->bytes[0] < firstPrintable || block->bytes[0] > lastPrintable)
        return true;

    juce::String text;

    for (int i = 0; i < IRDataBlock::nameLength && block->bytes[i] != 0; ++i)
        text += static_cast<juce::juce_wchar> (block->bytes[i]);

    name = text.trim();
    return true;
}

bool unpackIRBlockSamples (const IRDataBlock* block, double* out)
{
    if (block == nullptr || out == nullptr)
        return false;

    const auto isFloat = block->hasFloatSamples();

    for (int i = 0; i < IRDataBlock::numSamples; ++i)
    {
        // The signed cast must come before scaling, or negative samples would turn positive:
        // 0x40000000 gives 0.5, 0x80000000 gives -1.0.
        const auto word = block->getWord (IRDataBlock::firstSampleWord + i);
        out[i] = isFloat ? static_cast<double> (floatFromBits (word))
                         : static_cast<double> (static_cast<juce::int32> (word)) * fixedPointScale;
    }

    // Clears the tail, so out must have room for numWords doubles, not just numSamples.
    std::fill (out + IRDataBlock::numSamples, out + IRDataBlock::numWords, 0.0);
    return true;
}

// Takes the words as float bit patterns in host order; unlike the block version, it writes no
// zeros after the last sample.
bool convertRawIRSamples (const juce::uint32* words, double* out)
{
    if (words == nullptr || out == nullptr)
        return false;

    for (int i = 0; i < rawIRNumSamples; ++i)
        out[i] = static_cast<double> (floatFromBits (words[i]));

    return true;
}

bool convertSamplesToFloat (const double* samples, float* out)
{
    if (samples == nullptr || out == nullptr)
        return false;

    for (int i = 0; i < rawIRNumSamples; ++i)
        out[i] = static_cast<float> (samples[i]);

    return true;
}

// Equal words cancel, so 5, 3, 5 gives 3; a null pointer or a count of 0 gives 0.
juce::uint32 xorWords32 (const juce::uint32* words, int count)
{
    juce::uint32 result = 0;

    if (words != nullptr)
        for (int i = 0; i < count; ++i)
            result ^= words[i];

    return result;
}

// Covers the whole block, name and flag included, so a rename can change the result.
juce::uint32 xorWords32 (const IRDataBlock& block)
{
    juce::uint32 result = 0;

    for (int i = 0; i < IRDataBlock::numWords; ++i)
        result ^= block.getWord (i);

    return result;
}
