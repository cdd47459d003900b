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

// Blocks are enciphered side by side in groups: every block goes through
// the same sums and differs only in its key (the format's key plus the
// block's index), so a group runs as arrays the compiler computes several
// lanes at a time. Block by block it is the same cipher as scrambleBlock.
// Each half cycle waits on the one before it, so a group of 64 keeps several
// vectors in flight at once: more than twice as fast as groups of 8.
constexpr int groupBlocks = 64;

template <bool scramble>
forcedinline void runGroup (juce::uint8* bytes, juce::uint32 firstIndex, int count)
{
    juce::uint32 v0[groupBlocks] {}, v1[groupBlocks] {}, key[4][groupBlocks];

    for (int l = 0; l < groupBlocks; ++l)
    {
        if (l < count)
        {
            v0[l] = readWord (bytes + 8 * l);
            v1[l] = readWord (bytes + 8 * l + 4);
        }
        for (int k = 0; k < 4; ++k)
            key[k][l] = scramblerKey[k] + firstIndex + (juce::uint32) l;
    }

    auto sum = scramble ? 0u : delta * (juce::uint32) cycles;

    for (int i = 0; i < cycles; ++i)
    {
        if (scramble)
        {
            const auto* first = key[sum & 3];
            for (int l = 0; l < groupBlocks; ++l)
                v0[l] += (((v1[l] << 4) ^ (v1[l] >> 5)) + v1[l]) ^ (sum + first[l]);
            sum += delta;
            const auto* second = key[(sum >> 11) & 3];
            for (int l = 0; l < groupBlocks; ++l)
                v1[l] += (((v0[l] << 4) ^ (v0[l] >> 5)) + v0[l]) ^ (sum + second[l]);
        }
        else
        {
            const auto* second = key[(sum >> 11) & 3];
            for (int l = 0; l < groupBlocks; ++l)
                v1[l] -= (((v0[l] << 4) ^ (v0[l] >> 5)) + v0[l]) ^ (sum + second[l]);
            sum -= delta;
            const auto* first = key[sum & 3];
            for (int l = 0; l < groupBlocks; ++l)
                v0[l] -= (((v1[l] << 4) ^ (v1[l] >> 5)) + v1[l]) ^ (sum + first[l]);
        }
    }

    for (int l = 0; l < count; ++l)
    {
        writeWord (bytes + 8 * l, v0[l]);
        writeWord (bytes + 8 * l + 4, v1[l]);
    }
}

template <bool scramble>
forcedinline void runBlocks (juce::uint8* bytes, int blockCount)
{
    for (int first = 0; first < blockCount; first += groupBlocks)
        runGroup<scramble> (bytes + 8 * first, (juce::uint32) first, juce::jmin (groupBlocks, blockCount - first));
}

// On x86-64 the groups are also built for wider vectors, AVX2 and AVX-512,
// which run two and four times the lanes of an instruction of the baseline;
// the first call picks the widest version the processor runs. The choice is
// an ordinary function pointer rather than the loader's indirect functions:
// those need the clones to keep their symbol names, which link-time
// optimisation may rename, and they run before a sanitizer's runtime is up.
using BlockRun = void (*) (juce::uint8*, int);

template <bool scramble>
void runBaseline (juce::uint8* bytes, int blockCount)
{
    runBlocks<scramble> (bytes, blockCount);
}

#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
template <bool scramble>
__attribute__ ((target ("avx2"))) void runAvx2 (juce::uint8* bytes, int blockCount)
{
    runBlocks<scramble> (bytes, blockCount);
}

template <bool scramble>
__attribute__ ((target ("avx512f"))) void runAvx512 (juce::uint8* bytes, int blockCount)
{
    runBlocks<scramble> (bytes, blockCount);
}

template <bool scramble>
BlockRun widestRun()
{
    __builtin_cpu_init();

    if (__builtin_cpu_supports ("avx512f"))
        return runAvx512<scramble>;

    if (__builtin_cpu_supports ("avx2"))
        return runAvx2<scramble>;

    return runBaseline<scramble>;
}
#else
template <bool scramble>
BlockRun widestRun()
{
    return runBaseline<scramble>;
}
#endif

void scrambleBlocks (juce::uint8* bytes, int blockCount)
{
    static const BlockRun run = widestRun<true>();
    run (bytes, blockCount);
}

void unscrambleBlocks (juce::uint8* bytes, int blockCount)
{
    static const BlockRun run = widestRun<false>();
    run (bytes, blockCount);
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
    scrambleBlocks (block + 4 * scrambledBlockFirstWord, blockScrambledBlocks);
    return true;
}

bool unscrambleIRBlock (juce::uint8* block)
{
    if (block == nullptr)
        return false;

    unscrambleBlocks (block + 4 * scrambledBlockFirstWord, blockScrambledBlocks);
    return true;
}

bool scrambleIrSamples (juce::uint8* samples)
{
    if (samples == nullptr)
        return false;

    scrambleBlocks (samples, irFileBlocks);
    return true;
}

bool unscrambleIrSamples (juce::uint8* samples)
{
    if (samples == nullptr)
        return false;

    unscrambleBlocks (samples, irFileBlocks);
    return true;
}
