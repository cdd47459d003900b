#include "tests/fuzz/IRFuzzInputs.h"

#include <gtest/gtest.h>

// Hostile inputs for the IR readers: the shapes their fuzz targets were
// written against and any input that ever broke one. Every input goes
// through every target's checks.
namespace
{
using Bytes = std::vector<std::uint8_t>;

void put32 (Bytes& bytes, juce::uint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back ((std::uint8_t) (value >> (8 * i)));
}

void put16 (Bytes& bytes, int value)
{
    bytes.push_back ((std::uint8_t) value);
    bytes.push_back ((std::uint8_t) (value >> 8));
}

// A WAV file whose header says what the test wants, true or not.
Bytes wavOf (int formatTag, int channels, juce::uint32 rate, int bits, const Bytes& data, juce::uint32 claimedDataSize)
{
    Bytes bytes { 'R', 'I', 'F', 'F' };
    put32 (bytes, (juce::uint32) (36 + data.size()));
    bytes.insert (bytes.end(), { 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ' });
    put32 (bytes, 16);
    put16 (bytes, formatTag);
    put16 (bytes, channels);
    put32 (bytes, rate);
    put32 (bytes, rate * (juce::uint32) (channels * bits / 8));
    put16 (bytes, channels * bits / 8);
    put16 (bytes, bits);
    bytes.insert (bytes.end(), { 'd', 'a', 't', 'a' });
    put32 (bytes, claimedDataSize);
    bytes.insert (bytes.end(), data.begin(), data.end());
    return bytes;
}

Bytes floatsOf (std::initializer_list<float> values)
{
    Bytes bytes;

    for (auto value : values)
    {
        juce::uint32 bits;
        std::memcpy (&bits, &value, 4);
        put32 (bytes, bits);
    }

    return bytes;
}

const std::vector<std::pair<const char*, Bytes>>& fixtures()
{
    static const std::vector<std::pair<const char*, Bytes>> all {
        { "nothing", {} },
        { "float WAV holding NaN and infinity", wavOf (3, 1, 48000, 32, floatsOf ({ 0.5f, std::nanf (""), INFINITY, -INFINITY }), 16) },
        { "WAV at 1 Hz", wavOf (1, 1, 1, 16, Bytes (64, 0x40), 64) },
        { "WAV at 4 GHz", wavOf (1, 1, 0xFFFFFFF0u, 16, Bytes (64, 0x40), 64) },
        { "WAV at 0 Hz", wavOf (1, 2, 0, 16, Bytes (64, 0x40), 64) },
        { "WAV of 65535 channels", wavOf (1, 65535, 48000, 16, Bytes (64, 0x40), 64) },
        { "WAV claiming 2 GB of data", wavOf (1, 2, 44100, 24, Bytes (60, 0x7F), 0x7FFFFFF0u) },
        { "WAV of 12-bit samples", wavOf (1, 1, 48000, 12, Bytes (64, 0x40), 64) },
        { "cab start announcing 16383 words", { 0xF0, 0x00, 0x01, 0x74, 0x10, 0x7A, 0x05, 0x00, 0x7F, 0x7F, 0x1B, 0xF7 } },
        { "cab data announcing more words than it carries", { 0xF0, 0x00, 0x01, 0x74, 0x03, 0x7B, 0x7F, 0x7F, 0x01, 0x02, 0x00, 0xF7 } },
        { "raw end without a start", { 0xF0, 0x00, 0x01, 0x74, 0x06, 0x69, 0, 0, 0, 0, 0, 0x1F, 0xF7 } },
        { "header only", { 0xF0, 0x00, 0x01, 0x74, 0x03, 0x7A } },
        { "ir signature without the rest", Bytes (200, ' ') },
    };
    return all;
}
} // namespace

TEST (IRFuzzFixtures, ReplayedInputsKeepEveryProperty)
{
    using Check = bool (*) (const std::uint8_t*, std::size_t);
    const std::pair<const char*, Check> checks[] = {
        { "WAV reader", irfuzz::exerciseWavReader },
        { "syx decoders", irfuzz::exerciseSyxDecoders },
        { "edited syx image", irfuzz::exerciseEditedSyxImage },
        { "ir reader", irfuzz::exerciseIrReader },
    };

    for (const auto& [what, bytes] : fixtures())
        for (const auto& [name, check] : checks)
            EXPECT_TRUE (check (bytes.data(), bytes.size())) << what << " / " << name;
}

TEST (IRFuzzFixtures, WavSamplesThatCannotBeReadNeverLoadAsSilence)
{
    WavIRReader reader;

    auto load = [&reader] (const Bytes& bytes)
    {
        IRRecord record;
        reader.read (std::make_unique<juce::MemoryInputStream> (bytes.data(), bytes.size(), false), record);
        return record;
    };

    const auto nonFinite = load (wavOf (3, 1, 48000, 32, floatsOf ({ 0.5f, std::nanf (""), INFINITY, -INFINITY }), 16));
    ASSERT_TRUE (nonFinite.ok);
    EXPECT_EQ (nonFinite.left[0], 0.5);
    EXPECT_EQ (nonFinite.left[1], 0.0);
    EXPECT_EQ (nonFinite.left[2], 0.0);

    for (const auto& unreadable : { wavOf (1, 1, 48000, 12, Bytes (64, 0x40), 64), wavOf (3, 1, 48000, 64, Bytes (64, 0x40), 64), wavOf (1, 1, 0, 16, Bytes (64, 0x40), 64) })
    {
        const auto record = load (unreadable);
        EXPECT_FALSE (record.ok);
        EXPECT_EQ (record.errorCode, IRRecord::errorUnreadableWav);
    }
}
