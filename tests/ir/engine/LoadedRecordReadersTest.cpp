/*
 * Writes twelve small sound files, loads them all through one loader and checks what can be read
 * from each against a table of 64-bit hashes. A fixture goes from generated noise to file bytes,
 * from the file to a record, and from the record into slot 0 of a new session with its own engine,
 * where device blocks, slot buffers and mix are hashed in turn. Stereo records make the trip
 * twice, once for each channel. The files must stay on disk until the end, because the reference
 * step opens them again by path.
 */
#include "EngineTestSupport.h"

#include "ir/core/IRBatchLoader.h"
#include "ir/core/IrFile.h"
#include "ir/engine/TavrinProcessing.h"
#include "ir/engine/TavrinSession.h"

#include "tests/ir/core/SyxTestImages.h"
#include "tests/ir/core/TestFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

// What every reader of a loaded record sees, pinned bit for bit: the record's
// two channels, the device blocks the loader exports, the session slot's
// buffers, and the engine's processed slot and parallel mix. The expected
// hashes were taken from the loader as it was when every record held two full
// 16384-sample buffers; a change to how records keep their samples must leave
// them all as they are. The fixture files are written here byte by byte from
// a signal made by integer and IEEE arithmetic alone, so they come out the
// same everywhere.
namespace
{
// 64-bit FNV-1a over raw bytes: each byte is XORed in before the multiplication, so order matters.
// Lengths are not mixed in, so two buffers added in a row hash like one joined buffer.
class Hash
{
public:
    void add (const void* data, size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*> (data);
        for (size_t i = 0; i < size; ++i)
            value = (value ^ bytes[i]) * 1099511628211ull;
    }

    // Hashes the bit patterns of the doubles, so a change in the last bit shows, and so does 0.0
    // turning into -0.0.
    void add (const std::vector<double>& samples) { add (samples.data(), samples.size() * sizeof (double)); }

    // Hashes the bytes of the value as it lies in memory, so widening a field of the record, say
    // from 32 to 64 bits, changes the hash even when the number stays the same. Use it only for
    // types without padding.
    template <typename T>
    void addValue (T x)
    {
        add (&x, sizeof (x));
    }

    // toHexString drops leading zeros; the padding restores them, as in "0b917af7ba4a0c37", which
    // would otherwise come out one digit short and miss its table entry.
    juce::String text() const { return juce::String::toHexString ((juce::int64) value).paddedLeft ('0', 16); }

private:
    juce::uint64 value = 14695981039346656037ull;
};

// A decaying noise burst from a linear congruential generator.
std::vector<double> burst (int length, juce::uint32 seed)
{
    std::vector<double> samples ((size_t) length);
    auto state = seed;
    auto level = 0.5;
    for (auto& sample : samples)
    {
        // Unsigned arithmetic wraps modulo 2^32 by definition, so the sequence is the same on each
        // platform.
        state = state * 1664525u + 1013904223u;
        // The top 24 bits divided by 2^23 give 0 up to just under 2, so the noise lies in [-1, 1)
        // before scaling. Seed 1 gives state 1015568748, shifted 3967065, and a first sample of
        // about -0.2635.
        sample = level * ((state >> 8) / 8388608.0 - 1.0);
        level *= 0.9993;
    }
    return samples;
}

enum class Encoding
{
    int16,
    int24,
    int32,
    float32,
};

using Bytes = std::vector<char>;

// Writes the low bytes of the value, lowest first: 44100 (0xAC44) in four bytes is 44 AC 00 00. At
// most four bytes can be asked for, since a shift by 32 or more is undefined.
void appendLittleEndian (Bytes& out, juce::uint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back ((char) (juce::uint8) (value >> (8 * i)));
}

// The terminating zero is left out, as chunk names in a WAV file have a fixed width of four
// characters.
void appendText (Bytes& out, const char* text)
{
    out.insert (out.end(), text, text + std::strlen (text));
}

// A plain PCM or IEEE-float WAV file of the given channels.
juce::MemoryBlock wavFile (const std::vector<std::vector<double>>& channels, juce::uint32 rate, Encoding encoding)
{
    const auto bits = encoding == Encoding::int16 ? 16 : encoding == Encoding::int24 ? 24
                                                                                     : 32;
    const auto bytesPerSample = (juce::uint32) bits / 8;
    const auto numChannels = (juce::uint32) channels.size();
    // The first channel sets the frame count, so there must be at least one channel and the others
    // must be no shorter.
    const auto frames = (juce::uint32) channels[0].size();
    const auto dataSize = frames * numChannels * bytesPerSample;

    Bytes out;
    appendText (out, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus the samples.
    appendLittleEndian (out, 36 + dataSize, 4);
    appendText (out, "WAVEfmt ");
    appendLittleEndian (out, 16, 4);
    // Format tag 3 means IEEE float and 1 means integer PCM; with both float32 and int32 at 32
    // bits, only this tag tells them apart.
    appendLittleEndian (out, encoding == Encoding::float32 ? 3 : 1, 2);
    appendLittleEndian (out, numChannels, 2);
    appendLittleEndian (out, rate, 4);
    appendLittleEndian (out, rate * numChannels * bytesPerSample, 4);
    appendLittleEndian (out, numChannels * bytesPerSample, 2);
    appendLittleEndian (out, (juce::uint32) bits, 2);
    appendText (out, "data");
    // The data chunk must have an even size or be padded. The 24-bit mono fixtures come to 3000
    // and 60000 bytes, so no padding is needed.
    appendLittleEndian (out, dataSize, 4);

    for (juce::uint32 i = 0; i < frames; ++i)
        for (const auto& channel : channels)
        {
            const auto x = channel[i];
            if (encoding == Encoding::float32)
            {
                juce::uint32 word;
                const auto f = (float) x;
                // Copies the bits of the float, where a cast would convert its value to an
                // integer.
                std::memcpy (&word, &f, 4);
                appendLittleEndian (out, word, 4);
            }
            else
            {
                // Full scale is 32767, 8388607 or 2147483647. A sample of -0.2635445 in 16 bits
                // becomes -8636, which is DE44 in two's complement and is stored as 44 DE.
                const auto fullScale = (double) ((1ll << (bits - 1)) - 1);
                appendLittleEndian (out, (juce::uint32) (juce::int32) std::lround (x * fullScale), bits / 8);
            }
        }

    return { out.data(), out.size() };
}

struct Fixture
{
    const char* name;
    juce::MemoryBlock bytes;
};

// Each signal has its own seed, and the right channel of a stereo file uses the left one's plus
// 100, so swapped files or channels cannot give equal hashes by having equal samples.
std::vector<Fixture> makeFixtures()
{
    const auto mono = [] (int length, juce::uint32 seed)
    { return std::vector<std::vector<double>> { burst (length, seed) }; };
    const auto stereo = [] (int length, juce::uint32 seed)
    { return std::vector<std::vector<double>> { burst (length, seed), burst (length, seed + 100) }; };

    std::vector<Fixture> fixtures {
        { "mono48k16long.wav", wavFile (mono (20000, 1), 48000, Encoding::int16) },
        { "mono44k24short.wav", wavFile (mono (1000, 2), 44100, Encoding::int24) },
        { "mono96k16short.wav", wavFile (mono (500, 3), 96000, Encoding::int16) },
        { "mono88k24long.wav", wavFile (mono (20000, 4), 88200, Encoding::int24) },
        { "stereo96k32long.wav", wavFile (stereo (40000, 5), 96000, Encoding::int32) },
        { "stereo48kFloatShort.wav", wavFile (stereo (3000, 6), 48000, Encoding::float32) },
        { "stereo44k16long.wav", wavFile (stereo (12000, 7), 44100, Encoding::int16) },
        { "mono48kFloatLong.wav", wavFile (mono (30000, 8), 48000, Encoding::float32) },
    };

    auto cab = burst (2040, 9);
    // Pads the 2040 noise samples with 14344 zeros to a full 16384.
    cab.resize (16384, 0.0);
    fixtures.push_back ({ "cab.syx", syxtest::cabImage ("Pinned Cab", cab, 3) });

    const auto raw = burst (8192, 10);
    fixtures.push_back ({ "raw.syx", syxtest::rawDump (std::vector<float> (raw.begin(), raw.end()), 7) });

    const auto tone = burst (8192, 11);
    std::vector<float> floats (tone.begin(), tone.end());
    // Both .ir images hold the same samples and differ in name and in the last flag. In the table
    // they share the record, slot and mix hashes, and only their device blocks differ.
    fixtures.push_back ({ "plain.ir", makeIrFileImage ("Pinned Plain", floats.data(), false) });
    fixtures.push_back ({ "processed.ir", makeIrFileImage ("Pinned Done", floats.data(), true) });
    return fixtures;
}

std::vector<double> channelValues (const IRRecord& record, bool right)
{
    return right ? record.right.toBuffer() : record.left.toBuffer();
}

// Covers both channels whatever channel is selected, which is why the two rows of a stereo file
// carry the same record hash.
juce::String recordHash (const IRRecord& record)
{
    Hash hash;
    hash.add (channelValues (record, false));
    hash.add (channelValues (record, true));
    hash.addValue (record.length);
    hash.addValue (record.fileLength);
    hash.addValue (record.channelCount);
    hash.addValue (record.sampleRate);
    hash.addValue (record.getFileLengthAt48k());
    return hash.text();
}

juce::String deviceBlockHash (IRBatchLoader& loader, const IRRecord& record)
{
    juce::MemoryBlock blocks;
    // Four blocks go into one memory block in a fixed order, both formats for one mode and then
    // for the next; reordering the loops would change the hash. EXPECT is used because ASSERT
    // cannot return from a function that gives back a value.
    for (auto mode : { ProcessingMode::none, ProcessingMode::autoTrim })
        for (auto format : { OutputFormat::standard, OutputFormat::lumaspan })
            EXPECT_TRUE (loader.appendDeviceBlock (&record, mode, format, blocks));
    Hash hash;
    hash.add (blocks.getData(), blocks.getSize());
    return hash.text();
}

std::vector<double> slotBuffer (const TavrinSession& session, int which)
{
    // The lock is held until the samples are copied into the returned vector, so the caller gets a
    // snapshot and not a pointer into the session's buffer.
    const juce::ScopedLock sl (session.getLock());
    const auto* samples = session.getSlotBuffer (0, which);
    return { samples, samples + SessionSlot::bufferLength };
}

// The slot's loaded and conditioned buffers, and what the loaded file gives
// as a reference IR.
juce::String slotHash (const TavrinSession& session, const IRRecord& record)
{
    Hash hash;
    hash.add (slotBuffer (session, SessionSlot::sourceBuffer));
    hash.add (slotBuffer (session, SessionSlot::conditionedBuffer));

    // Filling with -1.0 gives entries that the call leaves unwritten a fixed value, which then
    // shows in the hash. The spectrum itself is not hashed.
    std::vector<double> samples (IRGeometry::bufferLength, -1.0), re (samples.size()), im (samples.size());
    if (TavrinProcessing::loadReferenceSpectrum (record.path, samples.data(), re.data(), im.data()))
        hash.add (samples);
    return hash.text();
}

// Runs one engine cycle before reading, so the processed buffer and the mix come from the same
// pass. Call it after slotHash, which then reads the loaded buffers before this cycle.
juce::String mixHash (TavrinSession& session, TavrinProcessing& engine)
{
    engine.runCycle();
    std::vector<double> mix;
    engine.getMix (mix);
    Hash hash;
    hash.add (slotBuffer (session, SessionSlot::processedBuffer));
    hash.add (mix);
    return hash.text();
}

struct Expected
{
    const char* file;
    int channel;
    const char* record;
    const char* deviceBlocks;
    const char* slot;
    const char* mix;
};

// One row for each file and channel: nine mono files and three stereo ones taken twice make
// fifteen. Rows are found by file name and channel, so their order is free.
const Expected expectedHashes[] = {
    { "mono48k16long.wav", 1, "abf1a41769f26a3f", "4104e1519759aa25", "202f556fa1cf3e31", "10b215d5970178d9" },
    { "mono44k24short.wav", 1, "c5ef18f38e423486", "ffee6cd9e8720f39", "0f43c8cde7153eed", "3b5f00de641f2235" },
    { "mono96k16short.wav", 1, "c9b1c48b92ecb72b", "c0dbc4140a84a9c5", "fa7d292c149546db", "cf78f339f98f9749" },
    { "mono88k24long.wav", 1, "f909351db2304807", "4753db6b487ca8dd", "3e23aa2a03bf77de", "4f22e1d5edef1d65" },
    { "stereo96k32long.wav", 1, "1bd92024f235a79d", "16e5bc2b1c58edcd", "615968b8a0281c85", "7cd48172b90378dd" },
    { "stereo96k32long.wav", 2, "1bd92024f235a79d", "056920a6816d3391", "0e26c916f212f679", "a354804863401e05" },
    { "stereo48kFloatShort.wav", 1, "c1d62c18f8539268", "5a6e718fd865d809", "e01580955b288185", "91c53e273c1ed6a1" },
    { "stereo48kFloatShort.wav", 2, "c1d62c18f8539268", "641e1b2a7c8be9fd", "c182e9665b45b4dd", "d9dd69af91a004f9" },
    { "stereo44k16long.wav", 1, "0b917af7ba4a0c37", "b71af449eebcdb41", "d0f2b5896b49004f", "e3e966c560fba585" },
    { "stereo44k16long.wav", 2, "0b917af7ba4a0c37", "9f6a96e6041cd52d", "92c34278684ea829", "a4da09ab65db6a7d" },
    { "mono48kFloatLong.wav", 1, "c3ecf08cb0893f21", "a49bffe8176aaa45", "58dca5f97f3222b2", "6659babb479cbe81" },
    { "cab.syx", 1, "4c60ecde8b6c8028", "114c31e8b8129d0d", "849d90bbd347a2f1", "03dc2030cc844a0d" },
    { "raw.syx", 1, "6ae41c658e8c1d5d", "bbbcecff208f0cf5", "33989112d675cf0f", "3ead97a1b605dd99" },
    { "plain.ir", 1, "eca94e982fe293e6", "6980910f8f916a75", "d63fc3bd5de94eb3", "079bbefa4db26f71" },
    { "processed.ir", 1, "eca94e982fe293e6", "b46ec6ff7a2a04c5", "d63fc3bd5de94eb3", "079bbefa4db26f71" },
};
} // namespace

TEST (LoadedRecordReaders, SeeTheValuesTheyAlwaysSaw)
{
    // Windows is a flag bit shared by the values for its separate versions, so a bitwise test
    // catches them all where a comparison would not.
    if ((juce::SystemStats::getOperatingSystemType() & juce::SystemStats::Windows) != 0)
        GTEST_SKIP() << "the hashes pin the doubles that glibc's sin and cos give the resampler's filter; the Windows "
                        "build's maths library rounds some of them otherwise, so the records resampled to 48 kHz "
                        "differ in their last bits there (their device blocks, rounded to 24 bits, match)";
    TestFolder folder;
    juce::StringArray paths;
    for (const auto& fixture : makeFixtures())
        paths.add (folder.writeBytes (fixture.name, fixture.bytes).getFullPathName());

    IRBatchLoader loader (paths);
    loader.loadAllFiles();
    juce::Array<IRRecord*> records;
    loader.getRecords (records);
    // Stops here if a file was dropped or split, since the loop below would simply never visit a
    // missing record.
    ASSERT_EQ (records.size(), paths.size());

    FakeMixerOwner owner;
    owner.defaultProcessingMode = ProcessingMode::none;
    RecordingLiveSink sink;
    juce::String actual;

    for (auto* record : records)
    {
        ASSERT_TRUE (record->ok) << record->path;
        const auto file = juce::File (record->path).getFileName();
        // Taken once, before a channel is selected, and compared again for each channel.
        const auto loadedHash = recordHash (*record);

        for (const auto channel : record->isStereo ? std::vector<int> { 1, 2 } : std::vector<int> { 1 })
        {
            // Select the channel before loading the slot and exporting the blocks, since both work
            // from this record.
            record->channel = channel;
            // A new session and engine for each channel keep state from one run out of the next.
            // The engine is declared after the session it attaches to, so it is destroyed first.
            TavrinSession session (&owner);
            TavrinProcessing engine;
            engine.attach (session, owner, &sink);
            session.loadSlots (juce::Array<IRRecord*> { record }, 0);

            const auto blocks = deviceBlockHash (loader, *record);
            const auto slot = slotHash (session, *record);
            const auto mix = mixHash (session, engine);
            // Builds a line in the form of a table row, so a failing run prints text that can be
            // pasted into expectedHashes.
            actual << "    { \"" << file << "\", " << channel << ", \"" << loadedHash << "\", \"" << blocks << "\", \"" << slot << "\", \"" << mix << "\" },\n";

            const auto* expected = std::find_if (std::begin (expectedHashes), std::end (expectedHashes), [&] (const Expected& e)
                                                 { return file == e.file && e.channel == channel; });
            if (expected == std::end (expectedHashes))
            {
                // A fixture without a row fails the test but does not end it; its hashes are
                // already in the printed list.
                ADD_FAILURE() << "no hashes for " << file << " channel " << channel;
                continue;
            }
            EXPECT_EQ (loadedHash, expected->record) << file << " channel " << channel;
            EXPECT_EQ (blocks, expected->deviceBlocks) << file << " channel " << channel;
            EXPECT_EQ (slot, expected->slot) << file << " channel " << channel;
            EXPECT_EQ (mix, expected->mix) << file << " channel " << channel;
        }
    }

    if (HasFailure())
        std::cout << "Hashes as loaded now:\n"
                  << actual;
}
