#include "ir/core/BlockScrambler.h"

namespace
{
constexpr juce::uint32 delta = 0x9E3779B9u;
constexpr int cycles = 32;

juce::uint32 readWord (const juce::uint8* p)
{
    return juce::ByteOrder::littleEndianInt (p);
}

void writeWord (juce::uint8* p, juce::uint32 value)
{
    p[0] = (juce::uint8) value;
    p[1] = (juce::uint8) (value >> 8);
    p[2] = (juce::uint8) (value >> 16);
    p[3] = (juce::uint8) (value >> 24);
}

template <bool scramble>
void runBlocks (juce::uint8* bytes, int blockCount)
{
    juce::uint32 key[4] = { scramblerKey[0], scramblerKey[1], scramblerKey[2], scramblerKey[3] };

    for (int b = 0; b < blockCount; ++b, bytes += 8)
    {
        juce::uint32 v[2] = { readWord (bytes), readWord (bytes + 4) };

        if (scramble)
            scrambleBlock (v, key);
        else
            unscrambleBlock (v, key);

        writeWord (bytes, v[0]);
        writeWord (bytes + 4, v[1]);

        for (auto& word : key)
            ++word;
    }
}

constexpr int blockScrambledBlocks = (scrambledBlockBytes - 4 * scrambledBlockFirstWord) / 8;
constexpr int irFileBlocks = irFileSampleBytes / 8;
} // namespace

void scrambleBlock (juce::uint32 v[2], const juce::uint32 key[4])
{
    juce::uint32 v0 = v[0], v1 = v[1], sum = 0;

    for (int i = 0; i < cycles; ++i)
    {
        v0 += (((v1 << 4) ^ (v1 >> 5)) + v1) ^ (sum + key[sum & 3]);
        sum += delta;
        v1 += (((v0 << 4) ^ (v0 >> 5)) + v0) ^ (sum + key[(sum >> 11) & 3]);
    }

    v[0] = v0;
    v[1] = v1;
}

void unscrambleBlock (juce::uint32 v[2], const juce::uint32 key[4])
{
    juce::uint32 v0 = v[0], v1 = v[1], sum = delta * (juce::uint32) cycles;

    for (int i = 0; i < cycles; ++i)
    {
        v1 -= (((v0 << 4) ^ (v0 >> 5)) + v0) ^ (sum + key[(sum >> 11) & 3]);
        sum -= delta;
        v0 -= (((v1 << 4) ^ (v1 >> 5)) + v1) ^ (sum + key[sum & 3]);
    }

    v[0] = v0;
    v[1] = v1;
}

bool scrambleIRBlock (juce::uint8* block)
{
    if (block == nullptr)
        return false;

    block[scrambledBlockFlagByte] = scrambledBlockFlag;
    runBlocks<true> (block + 4 * scrambledBlockFirstWord, blockScrambledBlocks);
    return true;
}

bool unscrambleIRBlock (juce::uint8* block)
{
    if (block == nullptr)
        return false;

    runBlocks<false> (block + 4 * scrambledBlockFirstWord, blockScrambledBlocks);
    return true;
}

bool scrambleIrSamples (juce::uint8* samples)
{
    if (samples == nullptr)
        return false;

    runBlocks<true> (samples, irFileBlocks);
    return true;
}

bool unscrambleIrSamples (juce::uint8* samples)
{
    if (samples == nullptr)
        return false;

    runBlocks<false> (samples, irFileBlocks);
    return true;
}
