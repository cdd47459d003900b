/*
 * Replays a fixed table of malformed files through the checks of the fuzz targets, then pins down
 * what the WAV reader returns for particular inputs. The replay asks only that each check returns
 * true. The other two tests look into the loaded record, at its ok flag, error code, channel count
 * and first samples.
 */
#include "tests/fuzz/IRFuzzInputs.h"

#include <gtest/gtest.h>

// Hostile inputs for the IR readers: the shapes their fuzz targets were
// written against and any input that ever broke one. Every input goes
// through every target's checks.
namespace
{
using irfuzz::Bytes;
using irfuzz::put32;
using irfuzz::wavOf;

// Copies each float's bit pattern through memcpy, so NaN and infinity arrive in the file
// unchanged. Four values give the 16 data bytes that the callers below announce.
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
    // The last argument of wavOf is the data size the header claims, kept apart from the bytes
    // passed, which lets one row carry 60 bytes and claim 0x7FFFFFF0. In the cab start row the
    // septets 0x7F 0x7F announce 127 * 128 + 127 = 16383 words.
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
        { "framed WAV reader", irfuzz::exerciseFramedWavReader },
    };

    for (const auto& [what, bytes] : fixtures())
        for (const auto& [name, check] : checks)
            EXPECT_TRUE (check (bytes.data(), bytes.size())) << what << " / " << name;
}

TEST (IRFuzzFixtures, WavSamplesThatCannotBeReadNeverLoadAsSilence)
{
    WavIRReader reader;

    // Each call fills a fresh record, so nothing from an earlier file can show up in a later
    // result, while the reader itself is reused.
    auto load = [&reader] (const Bytes& bytes)
    {
        IRRecord record;
        reader.read (bytes.data(), bytes.size(), record);
        return record;
    };

    const auto nonFinite = load (wavOf (3, 1, 48000, 32, floatsOf ({ 0.5f, std::nanf (""), INFINITY, -INFINITY }), 16));
    ASSERT_TRUE (nonFinite.ok);
    EXPECT_EQ (nonFinite.left[0], 0.5);
    EXPECT_EQ (nonFinite.left[1], 0.0);
    EXPECT_EQ (nonFinite.left[2], 0.0);

    // 12-bit integers, 64-bit floats and a rate of 0 Hz must be reported as errors, unlike the
    // single non-finite samples above, which become 0.0 in a record that still loads.
    for (const auto& unreadable : { wavOf (1, 1, 48000, 12, Bytes (64, 0x40), 64), wavOf (3, 1, 48000, 64, Bytes (64, 0x40), 64), wavOf (1, 1, 0, 16, Bytes (64, 0x40), 64) })
    {
        const auto record = load (unreadable);
        EXPECT_FALSE (record.ok);
        EXPECT_EQ (record.errorCode, IRErrorCode::unreadableWav);
    }
}

// The WAV target's inputs must reach the sample reader, plain and extensible,
// or the target only ever fuzzes the framework's header refusal.
TEST (IRFuzzFixtures, FramedWavInputsLoadAsTheirFieldsSay)
{
    // The first four members are the selector bytes put at the front of the fuzz input; the last
    // two are what the loaded record must show. A channels byte of 0 gives one channel and 1 gives
    // two.
    struct Case
    {
        std::uint8_t format, channels, rate, depth;
        int channelCount;
        double firstSample;
    };

    // Format: 0 PCM, 1 float, 2 extensible PCM, 3 extensible float; rate 1 is
    // 48 kHz; depth: 1 16 bits, 2 24 bits, 3 32 bits. Each sample's bytes are
    // 0x00 ... 0x40: +0.5 as integers, 2.0 as a float.
    const Case cases[] = {
        { 0, 0, 1, 1, 1, 0.5 },
        { 2, 0, 1, 2, 1, 0.5 },
        { 2, 1, 1, 3, 2, 0.5 },
        { 3, 0, 1, 3, 1, 2.0 },
    };

    WavIRReader reader;

    for (const auto& c : cases)
    {
        Bytes input { c.format, c.channels, c.rate, c.depth, 0 };
        const auto bytesPerSample = c.depth == 1 ? 2 : c.depth == 2 ? 3
                                                                    : 4;

        for (int i = 0; i < 64 * c.channelCount; ++i)
        {
            // Samples are little-endian, so the 0x40 comes last as the top byte: 0x4000 / 0x8000 =
            // 0.5 for 16 bits, and 0x40000000 read as a 32-bit float is 2.0.
            input.insert (input.end(), (size_t) bytesPerSample - 1, 0);
            input.push_back (0x40);
        }

        const auto wav = irfuzz::framedWav (input.data(), input.size());
        IRRecord record;
        reader.read (wav.data(), wav.size(), record);

        ASSERT_TRUE (record.ok) << (int) c.format << " " << (int) c.depth;
        EXPECT_EQ (record.channelCount, c.channelCount);
        EXPECT_EQ (record.left[0], c.firstSample) << (int) c.format << " " << (int) c.depth;
    }
}
