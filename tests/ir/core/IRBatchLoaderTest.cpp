/*
 * Writes impulse response files of every accepted type into a temporary folder, loads them through
 * IRBatchLoader and checks the records and device blocks that come out. Most tests go through
 * loadOne, which gives a file a loader of its own; the others keep a loader to test list order,
 * reuse of a record, export or threads. Loading brings samples to 48 kHz and keeps at most 8192 of
 * them, and appendDeviceBlock then turns a record into a block that blockSamples and blockName
 * unpack again. Failures are reported in the record, so the tests read ok and errorCode rather
 * than the return value of the load.
 */
#include "SyxTestImages.h"
#include "TestFolder.h"

#include "base/EnumNumber.h"
#include "ir/core/BlockScrambler.h"
#include "ir/core/IRBatchLoader.h"
#include "ir/core/IRFileServices.h"
#include "ir/core/IrFile.h"

#include "tests/support/SampleMeasures.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using namespace syxtest;

namespace
{
// A true result from loadNextFile means that a file was taken from the list, not that it loaded.
// It is true for a missing or damaged file too, so callers must look at ok and errorCode in the
// record.
std::unique_ptr<IRRecord> loadOne (const juce::String& path)
{
    IRBatchLoader loader (juce::StringArray { path });
    auto record = std::make_unique<IRRecord>();
    EXPECT_TRUE (loader.loadNextFile (*record));
    return record;
}

double peakOf (const IRSamples& samples, int from = 0, int to = 16384)
{
    return SampleMeasures::peak (samples.toBuffer(), from, to);
}

using SampleMeasures::energy;

// The offset counts bytes, not blocks: the second block in out starts at IRDataBlock::numBytes.
// The copy checks no bounds, so out must hold a whole block from the offset on.
std::vector<double> blockSamples (const juce::MemoryBlock& out, size_t offset = 0)
{
    IRDataBlock block;
    std::memcpy (block.bytes, static_cast<const char*> (out.getData()) + offset, IRDataBlock::numBytes);
    std::vector<double> samples (2048);
    unpackIRBlockSamples (&block, samples.data());
    return samples;
}

// A mono 16-bit 48 kHz WAV whose header claims dataBytes of samples and
// whose file holds the first heldBytes of them, a ramp.
juce::MemoryBlock wavClaiming (juce::uint32 dataBytes, juce::uint32 heldBytes)
{
    juce::MemoryOutputStream out;
    out.write ("RIFF", 4);
    // The RIFF size counts what follows it: 4 bytes of WAVE, 24 of the format chunk and 8 of the
    // data chunk's header make 36, plus the samples. For a claim of 0x7ffffff0 the sum is
    // 0x80000014, which is negative as an int but writes the same four bytes.
    out.writeInt ((int) (36 + dataBytes));
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    out.writeShort (1); // PCM
    out.writeShort (1);
    out.writeInt (48000);
    out.writeInt (96000);
    out.writeShort (2);
    out.writeShort (16);
    out.write ("data", 4);
    out.writeInt ((int) dataBytes);
    // Two bytes make one sample, so heldBytes / 2 samples follow. With heldBytes at 0 the file
    // ends right after its header, whatever that header claims.
    for (juce::uint32 i = 0; i < heldBytes / 2; ++i)
        out.writeShort ((short) (1000 + i));
    return out.getMemoryBlock();
}

// Reads the name of the first block only; blocks appended after it are ignored.
juce::String blockName (const juce::MemoryBlock& out)
{
    IRDataBlock block;
    std::memcpy (block.bytes, out.getData(), IRDataBlock::numBytes);
    juce::String name;
    unpackIRBlockName (&block, name);
    return name;
}
} // namespace

TEST (IRBatchLoader, WavVariantsLoadAt48kWithFullScaleAtOne)
{
    TestFolder folder;

    struct Case
    {
        const char* name;
        juce::StringArray options;
        int channels;
        double tolerance; // the depth's quantisation step
    };

    // A 1 kHz tone at 0.5 (-6.02 dB), 8192 samples long at every rate.
    const Case cases[] = {
        { "int16.wav", { "-r", "48000", "-b", "16", "-c", "1" }, 1, 1.0 / 32768 },
        { "int24-extensible.wav", { "-r", "48000", "-b", "24", "-c", "1" }, 1, 1.0 / 8388608 },
        { "int32.wav", { "-r", "48000", "-b", "32", "-c", "1" }, 1, 1.0e-8 },
        { "float32.wav", { "-r", "48000", "-e", "floating-point", "-b", "32", "-c", "1" }, 1, 1.0e-7 },
        { "uint8.wav", { "-r", "48000", "-b", "8", "-c", "1" }, 1, 1.0 / 128 },
        { "int16-44k1.wav", { "-r", "44100", "-b", "16", "-c", "1" }, 1, 0.01 },
        { "int24-88k2-stereo.wav", { "-r", "88200", "-b", "24", "-c", "2" }, 2, 0.01 },
        { "float-96k.wav", { "-r", "96000", "-e", "floating-point", "-b", "32", "-c", "1" }, 1, 0.01 },
    };

    for (const auto& c : cases)
    {
        // The file has 16384 samples at its own rate. At 96 kHz, the highest rate here, they
        // become 8192 at 48 kHz, so even that file fills the kept length and the same checks suit
        // every case.
        const auto file = folder.sox (c.name, c.options, { "synth", "16384s", "sine", "1000", "gain", "-6.0206" });
        const auto record = loadOne (file.getFullPathName());

        ASSERT_TRUE (record->ok) << c.name << " error " << toNumber (record->errorCode);
        EXPECT_EQ (record->length, 8192);
        // The two lengths use different scales: length counts the samples kept at 48 kHz,
        // fileLength those in the file at its own rate.
        EXPECT_EQ (record->fileLength, 16384);
        EXPECT_EQ (record->channelCount, c.channels);
        EXPECT_EQ (record->isStereo, c.channels == 2);
        // A stereo file loads both sides and leaves the choice open, while a mono file is settled
        // on the left channel at once.
        EXPECT_EQ (record->channel, c.channels == 2 ? IRRecord::unchosenStereoChannel : IRRecord::leftChannel);
        EXPECT_TRUE (record->isWavSource);
        EXPECT_EQ (record->name, file.getFileNameWithoutExtension());

        // The tone's peak is 0.5 at every depth and rate; a wrong scale
        // factor misses it by powers of two.
        EXPECT_NEAR (peakOf (record->left, 100, 8000), 0.5, 0.5 * 0.01 + c.tolerance) << c.name;
        EXPECT_EQ (peakOf (record->left, 8192), 0.0) << "only 8192 samples are kept";

        // At 48 kHz the samples are the file's own: sample 12 of a 1 kHz tone.
        if (c.options[1] == "48000")
        {
            // A 1 kHz tone has 48 samples to a period at 48 kHz, so sample 12 is a quarter period
            // in, at the crest of 0.5. The test for the rate reads options[1], which works because
            // each case lists its rate first.
            EXPECT_NEAR (record->left[12], 0.5 * std::sin (2 * juce::MathConstants<double>::pi * 12 / 48.0), c.tolerance + 1.0e-7) << c.name;
        }

        if (c.channels == 2)
        {
            EXPECT_NEAR (peakOf (record->right, 100, 8000), 0.5, 0.01);
        }
    }
}

// The 32-bit file is the yardstick for the two integer depths, and is itself compared with the
// tone it was written from, so a scale error shared by all depths would still show.
TEST (IRBatchLoader, JuceWrittenDepthsLoadAsTheSameValues)
{
    TestFolder folder;
    std::vector<float> tone (3000);

    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = (float) (0.8 * std::sin ((double) i * 0.13));

    const auto floats = loadOne (folder.writeWav ("f.wav", { tone }, 48000, 32).getFullPathName());
    ASSERT_TRUE (floats->ok);

    for (const auto bits : { 16, 24 })
    {
        const auto record = loadOne (folder.writeWav ("i" + juce::String (bits) + ".wav", { tone }, 48000, bits).getFullPathName());
        ASSERT_TRUE (record->ok);

        // The tolerance is two quantisation steps of the depth: 2 / 32768, about 0.00006, at 16
        // bits and 2 / 8388608 at 24.
        for (int i = 0; i < 3000; ++i)
            ASSERT_NEAR (record->left[(size_t) i], floats->left[(size_t) i], 2.0 / (1 << (bits - 1))) << bits << " bit, sample " << i;
    }

    // Exact equality is meant here: a float widens to double without loss, so any scaling or
    // resampling of a 48 kHz float file would show.
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ (floats->left[(size_t) i], (double) tone[(size_t) i]);
}

TEST (IRBatchLoader, StereoWavKeepsBothChannelsUnchosen)
{
    TestFolder folder;
    const auto file = folder.sox ("Two Sides.wav", { "-r", "48000", "-b", "16", "-c", "2" }, { "synth", "4000s", "sine", "1000", "sine", "3000", "gain", "-6" });
    const auto record = loadOne (file.getFullPathName());

    ASSERT_TRUE (record->ok);
    EXPECT_EQ (record->name, "Two Sides");
    EXPECT_EQ (record->channel, IRRecord::unchosenStereoChannel);
    EXPECT_GT (peakOf (record->left), 0.4);
    EXPECT_GT (peakOf (record->right), 0.4);
    // Sample 5 of the 1 kHz tone is 37.5 degrees in, with a sine of about 0.61; at 3 kHz it is
    // 112.5 degrees in, about 0.92. Equal values would mean that one side was copied over the
    // other.
    EXPECT_NE (record->left[5], record->right[5]) << "each side keeps its own tone";
}

// A long file is read only as far as the reader's limit: it loads as the
// same values as a short one of the same signal, and keeps its length.
TEST (IRBatchLoader, LongWavLoadsAsTheSameValuesAsAShortOne)
{
    TestFolder folder;
    const juce::StringArray options { "-r", "44100", "-b", "32", "-e", "floating-point", "-c", "2" };
    // 9000 frames at 44.1 kHz make about 9796 samples at 48 kHz, more than the 8192 kept. The
    // short file therefore fills the record as the long one does, and the two can be compared over
    // the whole buffer.
    const auto shortFile = folder.sox ("short.wav", options, { "synth", "9000s", "sine", "1000", "sine", "3000", "gain", "-6" });
    const auto longFile = folder.sox ("long.wav", options, { "synth", "1300000s", "sine", "1000", "sine", "3000", "gain", "-6" });
    // 1300000 frames of two 4-byte samples come to 10400000 bytes. If the read limit were raised
    // above that, the test would no longer reach the partial read, so this assertion guards its
    // premise.
    ASSERT_GT (longFile.getSize(), WavIRReader::maxReadBytes) << "longer than the read";

    const auto fromMemory = loadOne (shortFile.getFullPathName());
    const auto fromFile = loadOne (longFile.getFullPathName());
    ASSERT_TRUE (fromMemory->ok);
    ASSERT_TRUE (fromFile->ok);
    EXPECT_EQ (fromFile->left.toBuffer(), fromMemory->left.toBuffer());
    EXPECT_EQ (fromFile->right.toBuffer(), fromMemory->right.toBuffer());
    // The length must come from the size of the sample data and not from the part that was read,
    // which is shorter.
    EXPECT_EQ (fromFile->fileLength, 1300000);
}

namespace
{
// The WAV sox writes into a pipe, as a recorder streaming to a file does: it
// cannot go back to its header, so the sizes there are only its guess.
juce::File soxThroughPipe (const TestFolder& folder, const juce::String& name, const juce::StringArray& options, const juce::StringArray& effects)
{
    const auto output = folder.file (name);
    // The pipe into cat is what keeps sox from seeking back; redirecting its output straight to
    // the file would let it fill in the sizes. -D turns dither off so that the samples can be
    // compared exactly, and the quotes let the path contain spaces.
    const auto command = "sox -D " + options.joinIntoString (" ") + " -n " + options.joinIntoString (" ") + " -t wav - "
                         + effects.joinIntoString (" ") + " | cat > '" + output.getFullPathName() + "'";
    juce::ChildProcess process;
    EXPECT_TRUE (process.start (juce::StringArray { "sh", "-c", command }));
    // Reading the output to its end waits for the shell to finish, so the exit code and the file
    // are complete afterwards.
    process.readAllProcessOutput();
    EXPECT_EQ (process.getExitCode(), 0u);
    return output;
}

// Gives the offset of the chunk's four-letter tag, not of its contents: the size field is 4 bytes
// further on and the first sample 8.
size_t dataChunkAt (const juce::MemoryBlock& bytes)
{
    const auto* start = static_cast<const char*> (bytes.getData());
    const std::string tag ("data");
    const auto* found = std::search (start, start + bytes.getSize(), tag.begin(), tag.end());
    EXPECT_NE (found, start + bytes.getSize());
    return (size_t) (found - start);
}

// WAV sizes are stored lowest byte first. A value of 6000, which is 0x1770, becomes the bytes 70
// 17 00 00.
void putSize (juce::MemoryBlock& bytes, size_t at, juce::uint32 value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = (char) (value >> (8 * i));
}
} // namespace

// Streaming writers leave the RIFF and data sizes at 0, at 0xFFFFFFFF, at a
// guess or at those of an empty file, and a file cut short keeps the sizes it
// was meant to have: each loads the samples it holds, and its length is what
// it holds, not what it claims.
TEST (IRBatchLoader, WavWhoseSizesWereNeverFilledInLoadsTheSamplesItHolds)
{
    TestFolder folder;
    const juce::StringArray options { "-r", "48000", "-b", "24", "-c", "2" };
    const juce::StringArray effects { "synth", "1000s", "sine", "1000", "sine", "3000", "gain", "-6" };
    // The intact file gives the samples that every altered copy is compared with.
    const auto whole = loadOne (folder.sox ("whole.wav", options, effects).getFullPathName());
    ASSERT_TRUE (whole->ok);
    ASSERT_EQ (whole->fileLength, 1000);

    juce::MemoryBlock bytes;
    ASSERT_TRUE (folder.file ("whole.wav").loadFileAsData (bytes));
    const auto dataSizeAt = dataChunkAt (bytes) + 4;

    struct Case
    {
        juce::String name;
        juce::uint32 riffSize, dataSize;
        size_t framesCut;
    };

    constexpr auto unfilled = 0xffffffffu;
    // The RIFF size leaves out the tag and the size field itself, which are the first 8 bytes of
    // the file.
    const auto riffSize = (juce::uint32) bytes.getSize() - 8;
    // A frame is two channels of 3 bytes, so the 1000 frames held take 6000 bytes. The empty
    // header ends where the samples begin, at dataSizeAt + 4, less the 8 bytes that the RIFF size
    // leaves out. The case with a zero RIFF size claims 18000 bytes of data, three times what is
    // there. The cut file still claims 6000 but has lost 400 frames, or 2400 bytes, so it should
    // load 600.
    const Case cases[] = {
        { "zero.wav", 0, 0, 0 },
        { "empty header.wav", (juce::uint32) dataSizeAt + 4 - 8, 0, 0 },
        { "unfilled.wav", unfilled, unfilled, 0 },
        { "data unfilled.wav", riffSize, unfilled, 0 },
        { "riff zero.wav", 0, 3000 * 2 * 3, 0 },
        { "cut.wav", riffSize, 1000 * 2 * 3, 400 },
    };

    // The piped file goes through the same checks as the patched copies, with all of its 1000
    // frames expected.
    std::vector<std::pair<juce::File, int>> files { { soxThroughPipe (folder, "piped.wav", options, effects), 1000 } };

    for (const auto& c : cases)
    {
        // Each case starts from a fresh copy, so sizes patched for one do not carry over to the
        // next.
        auto changed = bytes;
        putSize (changed, 4, c.riffSize);
        putSize (changed, dataSizeAt, c.dataSize);
        changed.setSize (changed.getSize() - c.framesCut * 2 * 3);
        files.emplace_back (folder.writeBytes (c.name, changed), 1000 - (int) c.framesCut);
    }

    for (const auto& [file, frames] : files)
    {
        const auto record = loadOne (file.getFullPathName());
        ASSERT_TRUE (record->ok) << file.getFileName();
        EXPECT_EQ (record->fileLength, frames) << file.getFileName();
        EXPECT_EQ (record->channel, IRRecord::unchosenStereoChannel);

        // The loop covers 1000 samples even for the cut file: from sample 600 on its record must
        // be silent, not filled with leftovers. At 48 kHz a frame of the file is one sample of the
        // record, so the indices match.
        for (int i = 0; i < 1000; ++i)
        {
            ASSERT_EQ (record->left[i], i < frames ? whole->left[i] : 0.0) << file.getFileName() << " " << i;
            ASSERT_EQ (record->right[i], i < frames ? whole->right[i] : 0.0) << file.getFileName() << " " << i;
        }
    }
}

// The end of a resampled file has to be worked out at 48 kHz. Using the source length of 1000
// there would cut or fade the response too early, both in the record and in the exported block.
TEST (IRBatchLoader, ShortLowRateWavKeepsItsTailThroughTheBlockExport)
{
    TestFolder folder;

    for (const auto rate : { 44100, 22050 })
    {
        // 1000 source samples of constant level cover 1000 x 48000 / rate samples at 48 kHz.
        const auto file = folder.sox ("short" + juce::String (rate) + ".wav", { "-r", juce::String (rate), "-b", "16", "-c", "1" }, { "synth", "1000s", "square", "100", "0", "0", "100", "gain", "-6" });
        const auto record = loadOne (file.getFullPathName());
        ASSERT_TRUE (record->ok);
        EXPECT_EQ (record->fileLength, 1000);

        // The 1000 source samples end at 1088.4, rounded up to 1089, for 44.1 kHz and at 2176.9,
        // rounded up to 2177, for 22.05 kHz.
        const auto end48k = (int) std::ceil (1000.0 * 48000 / rate);
        EXPECT_EQ (record->getFileLengthAt48k(), end48k);
        // Just before the end the level of about 0.5 still stands. The next check starts 40
        // samples after the end, which leaves room for the resampler's ringing to fade.
        EXPECT_GT (peakOf (record->left, end48k - 100, end48k - 70), 0.4) << rate;
        EXPECT_LT (peakOf (record->left, end48k + 40), 1.0e-3) << rate;

        IRBatchLoader loader;
        juce::MemoryBlock out;
        ASSERT_TRUE (loader.appendDeviceBlock (record.get(), ProcessingMode::none, OutputFormat::standard, out));
        const auto samples = blockSamples (out);

        // Faded where the IR ends at 48 kHz, not at its source-rate length.
        if (end48k < 2040)
        {
            // Only the 44.1 kHz file gets here, as its end at 1089 lies inside the 2040 samples of
            // a block; the other file runs past the block.
            EXPECT_GT (std::abs (samples[(size_t) end48k - 100]), 0.01) << rate;
        }

        // Sample 1010 lies beyond the source length of 1000 but before either true end, so it
        // would be silent if the source length had been used. Export scales to unit energy, which
        // puts a constant level at about 0.03 over 1089 samples and 0.022 over 2040, both well
        // above the limit.
        EXPECT_GT (std::abs (samples[1010]), 0.01) << rate;
    }
}

TEST (IRBatchLoader, FailuresCarryTheirCodeAndName)
{
    TestFolder folder;
    folder.file ("sub").createDirectory();
    folder.writeBytes ("garbage.wav", juce::MemoryBlock ("RIFF-not-really-a-wave-file", 27));
    // A header sound in itself over no samples, and over 2 GB the file ends
    // before: it holds no sample either.
    folder.writeBytes ("empty.wav", wavClaiming (0, 0));
    // The claimed size stays just below 2^31 bytes, while the file holds nothing after its header.
    // Loading must go by what is there.
    folder.writeBytes ("claims.wav", wavClaiming (0x7ffffff0u, 0));
    folder.writeBytes ("noise.syx", juce::MemoryBlock ("\xF0\x00\x01\x74\x03\x12\x00\x00\xF7", 9));
    folder.writeBytes ("empty.syx", {});
    folder.writeBytes ("tone.wave", juce::MemoryBlock ("x", 1));
    folder.writeBytes ("junk.ir", juce::MemoryBlock (33460, true));
    folder.sox ("three.wav", { "-r", "48000", "-b", "16", "-c", "3" }, { "synth", "100s", "sine", "1000" });

    auto damaged = cabImage ("Damaged", decayingTone (100), 3);
    // One flipped bit is enough: the image must be refused as a whole instead of loading with a
    // wrong sample.
    static_cast<juce::uint8*> (damaged.getData())[500] ^= 1;
    folder.writeBytes ("damaged.syx", damaged);
    // Floats that are none of them a number would load as silence.
    const std::vector<float> nans (1000, std::numeric_limits<float>::quiet_NaN());
    std::vector<float> infinities (1000, std::numeric_limits<float>::infinity());
    infinities[1] = -infinities[1];
    folder.writeWav ("nan.wav", { nans }, 48000, 32);
    // This file is stereo and at 44.1 kHz, so the values that are not numbers are also tried on
    // both channels and at a rate that needs resampling.
    folder.writeWav ("inf.wav", { infinities, nans }, 44100, 32);

    struct Case
    {
        juce::String path;
        IRErrorCode errorCode;
        juce::String name;
    };

    // Where there is no file to speak of, which includes an empty path and a folder, the name
    // stays empty; the other failures carry the file name with its extension. A WAV with a sound
    // header but no usable sample gets notIrSyx, while unreadableWav is for one whose header
    // cannot be understood.
    const Case cases[] = {
        { "", IRErrorCode::noSuchFile, "" },
        { folder.file ("sub").getFullPathName(), IRErrorCode::noSuchFile, "" },
        { folder.file ("missing.wav").getFullPathName(), IRErrorCode::noSuchFile, "" },
        { folder.file ("tone.wave").getFullPathName(), IRErrorCode::unknownExtension, "tone.wave" },
        { folder.file ("junk.ir").getFullPathName(), IRErrorCode::unreadableIrFile, "junk.ir" },
        { folder.file ("empty.syx").getFullPathName(), IRErrorCode::notIrSyx, "empty.syx" },
        { folder.file ("noise.syx").getFullPathName(), IRErrorCode::notIrSyx, "noise.syx" },
        { folder.file ("damaged.syx").getFullPathName(), IRErrorCode::notIrSyx, "damaged.syx" },
        { folder.file ("three.wav").getFullPathName(), IRErrorCode::channelCount, "three.wav" },
        { folder.file ("garbage.wav").getFullPathName(), IRErrorCode::unreadableWav, "garbage.wav" },
        { folder.file ("empty.wav").getFullPathName(), IRErrorCode::notIrSyx, "empty.wav" },
        { folder.file ("claims.wav").getFullPathName(), IRErrorCode::notIrSyx, "claims.wav" },
        { folder.file ("nan.wav").getFullPathName(), IRErrorCode::notIrSyx, "nan.wav" },
        { folder.file ("inf.wav").getFullPathName(), IRErrorCode::notIrSyx, "inf.wav" },
    };

    for (const auto& c : cases)
    {
        const auto record = loadOne (c.path);
        EXPECT_FALSE (record->ok) << c.path;
        EXPECT_EQ (record->errorCode, c.errorCode) << c.path;
        EXPECT_EQ (record->name, c.name);
        // A failed record shows no trace of the attempt: the file with three channels also reports
        // 0 channels, and no samples stay behind.
        EXPECT_EQ (record->channelCount, 0);
        EXPECT_EQ (peakOf (record->left), 0.0);
    }
}

TEST (IRBatchLoader, OnlyRegularFilesAreRead)
{
    // A device never ends and reports size 0; a FIFO without a writer blocks
    // its reader for ever. Under an IR's name, both are refused unread.
    TestFolder folder;
    ASSERT_EQ (::mkfifo (folder.file ("pipe").getFullPathName().toRawUTF8(), 0600), 0);
    folder.writeBytes ("good.syx", cabImage ("Linked", decayingTone (100), 3));

    const struct
    {
        const char* name;
        const char* target;
    } links[] = {
        { "zero.syx", "/dev/zero" },
        { "zero.ir", "/dev/zero" },
        { "zero.irx", "/dev/zero" },
        { "zero.wav", "/dev/zero" },
        { "pipe.syx", "pipe" },
        { "pipe.ir", "pipe" },
        { "pipe.irx", "pipe" },
        { "pipe.wav", "pipe" },
    };

    for (const auto& link : links)
    {
        // An absolute target is used as it is, and a bare name is looked up in the test folder,
        // where the FIFO was made.
        const auto target = juce::String (link.target).startsWith ("/") ? juce::File (link.target) : folder.file (link.target);
        ASSERT_TRUE (target.createSymbolicLink (folder.file (link.name), true)) << link.name;
        // There, so the user is told it cannot be read, not asked to find it.
        const auto record = loadOne (folder.file (link.name).getFullPathName());
        EXPECT_FALSE (record->ok) << link.name;
        // The code is the same for all four extensions, so despite its name it does not mean that
        // the file was a WAV.
        EXPECT_EQ (record->errorCode, IRErrorCode::unreadableWav) << link.name;
        EXPECT_EQ (record->name, link.name) << link.name;
        EXPECT_FALSE (isUsableIRFile (folder.file (link.name))) << link.name;
    }

    const auto namedPipe = folder.file ("named.wav");
    ASSERT_EQ (::mkfifo (namedPipe.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_EQ (loadOne (namedPipe.getFullPathName())->errorCode, IRErrorCode::unreadableWav) << "a FIFO under its own name";
    EXPECT_EQ (loadOne (folder.file ("absent.wav").getFullPathName())->errorCode, IRErrorCode::noSuchFile);
    ASSERT_TRUE (folder.file ("folder.wav").createDirectory());
    // A folder counts as no file at all, even with an IR's extension, whereas a FIFO counts as
    // there but unreadable.
    EXPECT_EQ (loadOne (folder.file ("folder.wav").getFullPathName())->errorCode, IRErrorCode::noSuchFile);

    ASSERT_TRUE (folder.file ("good.syx").createSymbolicLink (folder.file ("link.syx"), true));
    const auto linked = loadOne (folder.file ("link.syx").getFullPathName());
    EXPECT_TRUE (linked->ok) << "a link to a regular file is followed";
    EXPECT_EQ (linked->name, "Linked");
}

// A name can become a FIFO between any check and the read: the WAV reader's
// own read refuses it at once instead of waiting for a writer.
TEST (IRBatchLoader, WavReaderNeverWaitsOnAFifo)
{
    TestFolder folder;
    const auto pipe = folder.file ("swapped.wav");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    // The read runs on a thread of its own so that the test can give up on it after ten seconds.
    auto reading = std::async (std::launch::async, [pipe]
                               {
                                   WavIRReader reader;
                                   auto record = std::make_unique<IRRecord>();
                                   return reader.read (pipe, *record); });
    // A future from std::async waits for its thread when it is destroyed, so a stuck read must be
    // released before the assertion leaves the test. Opening the FIFO for writing and closing it
    // gives the reader an end of file, and O_NONBLOCK makes that open return at once even if
    // nobody is reading.
    const bool returned = reading.wait_for (std::chrono::seconds (10)) == std::future_status::ready;
    if (! returned)
        ::close (::open (pipe.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK)); // lets a stuck read end
    ASSERT_TRUE (returned) << "the read waited for a writer";
    EXPECT_FALSE (reading.get());
}

TEST (IRBatchLoader, ExtensionsAreMatchedWithoutRegardToCase)
{
    struct Case
    {
        const char* name;
        IRFileType type;
    };

    // Only the last extension counts, so a .syx.bak file is not taken for a .syx, and a longer
    // form such as .wave does not match .wav.
    const Case cases[] = {
        { "a.syx", IRFileType::syx },
        { "a.SYX", IRFileType::syx },
        { "a.Ir", IRFileType::ir },
        { "a.Wav", IRFileType::wav },
        { "a.IRX", IRFileType::irx },
        { "a.wave", IRFileType::other },
        { "a.syx.bak", IRFileType::other },
        { "noextension", IRFileType::other },
    };

    for (const auto& c : cases)
        EXPECT_EQ (IRBatchLoader::getIRFileType (juce::File ("/tmp").getChildFile (c.name)), c.type) << c.name;

    // Recognising the type is not enough: the files must also load through the reader that belongs
    // to it, so mixed case is tried on real files too.
    TestFolder folder;
    const auto wav = folder.sox ("LOUD.WAV", { "-r", "48000", "-b", "16", "-c", "1" }, { "synth", "100s", "sine", "1000" });
    const auto syx = folder.writeBytes ("CAB.SyX", cabImage ("Upper", decayingTone (100), 6));
    EXPECT_TRUE (loadOne (wav.getFullPathName())->ok);
    EXPECT_TRUE (loadOne (syx.getFullPathName())->ok);
}

// A cab image already holds a finished device block. It is unpacked for use in the record, yet on
// export its bytes must come back exactly as they came in.
TEST (IRBatchLoader, CabImageLoadsAsItsBlockAndExportsUnchanged)
{
    TestFolder folder;
    const auto tone = decayingTone (2040);
    const auto original = blockOf ("Green 4x12", tone);
    const auto file = folder.writeBytes ("cab.syx", cabImage (original, 7));

    const auto record = loadOne (file.getFullPathName());
    ASSERT_TRUE (record->ok);
    EXPECT_EQ (record->name, "Green 4x12");
    EXPECT_EQ (record->length, 2040);
    EXPECT_EQ (record->channelCount, 1);
    EXPECT_TRUE (record->isNameEditable());
    EXPECT_FALSE (record->isRawDump);
    // The block stores single precision, so the expected value goes through float first. Comparing
    // with the double itself would fail on rounding.
    EXPECT_EQ (record->left[2039], (double) (float) tone[2039]);
    EXPECT_EQ (peakOf (record->left, 2040), 0.0);

    // Neither normalised nor processed on the way back out.
    IRBatchLoader loader;
    // The four bytes already in the buffer show that the export appends: they must remain, with
    // the block starting right behind them.
    juce::MemoryBlock out ("head", 4);
    ASSERT_TRUE (loader.appendDeviceBlock (record.get(), ProcessingMode::minimumPhase, OutputFormat::standard, out));
    ASSERT_EQ (out.getSize(), 4u + IRDataBlock::numBytes);
    EXPECT_EQ (0, std::memcmp (static_cast<const char*> (out.getData()) + 4, original.bytes, IRDataBlock::numBytes));
}

// A scrambled image cannot be shown as samples, so the load counts as failed, but the whole image
// is kept in rawSyx. That makes lumaspanSyx the one error code here whose record can still be
// exported.
TEST (IRBatchLoader, ScrambledCabImageIsKeptAndPassedOnAsItWas)
{
    TestFolder folder;
    auto block = blockOf ("Hi-Res", decayingTone (2040));
    scrambleIRBlock (block.bytes);
    const auto image = cabImage (block, 16);
    const auto file = folder.writeBytes ("hires.syx", image);

    const auto record = loadOne (file.getFullPathName());
    EXPECT_FALSE (record->ok);
    EXPECT_EQ (record->errorCode, IRErrorCode::lumaspanSyx);
    EXPECT_EQ (record->rawSyx, image);
    // The name is that of the file, not the Hi-Res stored in the block.
    EXPECT_EQ (record->name, "hires.syx");

    IRBatchLoader loader;
    juce::MemoryBlock out;
    ASSERT_TRUE (loader.appendDeviceBlock (record.get(), ProcessingMode::autoTrim, OutputFormat::lumaspan, out));
    // What goes out is the bare block, still scrambled, without the framing of the .syx image
    // around it. The requested trimming has no effect on it.
    ASSERT_EQ (out.getSize(), (size_t) IRDataBlock::numBytes);
    EXPECT_EQ (0, std::memcmp (out.getData(), block.bytes, IRDataBlock::numBytes));
}

// A raw dump carries up to 8192 samples, against 2040 in a cab image, and has no name of its own.
// The record leaves the name empty and does not fall back on the file name.
TEST (IRBatchLoader, RawDumpLoadsAllItsSamplesWithoutAName)
{
    TestFolder folder;
    const auto samples = rawSamples (8192);
    const auto file = folder.writeBytes ("capture.syx", rawDump (samples, 16));

    const auto record = loadOne (file.getFullPathName());
    ASSERT_TRUE (record->ok);
    EXPECT_TRUE (record->isRawDump);
    EXPECT_EQ (record->name, "");
    EXPECT_EQ (record->length, 8192);
    EXPECT_EQ (record->left[8191], (double) samples[8191]);
}

TEST (IRBatchLoader, IrFilesReadBackWithNameFlagAndMetadata)
{
    TestFolder folder;
    const auto tone = decayingTone (8192);
    juce::StringArray texts;

    // Each text contains its own index, so a field that was stored or read in the wrong place
    // shows up by its number.
    for (int id = 0; id < IRMetadata::numFields; ++id)
        texts.add ("field " + juce::String (id));

    ASSERT_TRUE (writeIrFile (folder.file ("plain.IR").getFullPathName(), "Plain", tone.data(), true));
    ASSERT_TRUE (writeIrxFile (folder.file ("meta.irx").getFullPathName(), "With Meta", tone.data(), false, texts));

    const auto plain = loadOne (folder.file ("plain.IR").getFullPathName());
    ASSERT_TRUE (plain->ok);
    EXPECT_EQ (plain->fileType, IRFileType::ir);
    EXPECT_EQ (plain->name, "Plain");
    EXPECT_TRUE (plain->isProcessed);
    EXPECT_EQ (plain->length, 8192);
    // The .ir format was written without texts, so its record must have the metadata of a new one.
    EXPECT_EQ (plain->metadata, IRMetadata());

    for (int i = 0; i < 8192; ++i)
        ASSERT_EQ (plain->left[(size_t) i], (double) (float) tone[(size_t) i]) << i;

    const auto meta = loadOne (folder.file ("meta.irx").getFullPathName());
    ASSERT_TRUE (meta->ok);
    EXPECT_EQ (meta->fileType, IRFileType::irx);
    EXPECT_FALSE (meta->isProcessed);
    // The expected texts tie the named fields to their positions in the file, 8 and 16. Reordering
    // the field numbers would make existing files read back wrongly, and would fail here.
    EXPECT_EQ (meta->metadata.getField (IRMetadata::micModel), "field 8");
    EXPECT_EQ (meta->metadata.getField (IRMetadata::rightsNotice), "field 16");
}

TEST (IRBatchLoader, IrFileIsProcessedUnlessItSaysItIsAlready)
{
    TestFolder folder;
    auto delayed = decayingTone (4000);
    // The 300 zeros move the tone back, and sample 250 then becomes the one small value inside
    // that silence. The later resize pads the end with zeros.
    delayed.insert (delayed.begin(), 300, 0.0);
    delayed[250] = 0.001; // just under 1 % of the peak: where Auto Trim cuts
    delayed.resize (16384);

    struct Case
    {
        const char* name;
        bool processed;
        bool trimmed;
    };

    const Case cases[] = { { "raw.ir", false, true }, { "raw.irx", false, true }, { "done.ir", true, false } };

    for (const auto& c : cases)
    {
        // The last letter of the path picks the writer: .irx files end in x and .ir files do not.
        const auto path = folder.file (c.name).getFullPathName();
        if (path.endsWith ("x"))
            ASSERT_TRUE (writeIrxFile (path, "x", delayed.data(), c.processed, {}));
        else
            ASSERT_TRUE (writeIrFile (path, "x", delayed.data(), c.processed));

        const auto record = loadOne (path);
        ASSERT_TRUE (record->ok) << c.name;

        IRBatchLoader loader;
        juce::MemoryBlock out;
        loader.appendDeviceBlock (record.get(), ProcessingMode::autoTrim, OutputFormat::standard, out);
        // Untrimmed, the block begins with the silence and its first sample is exactly 0. After
        // trimming it begins at the small value put in at 250, so a first sample other than 0
        // shows that processing took place. The file marked as processed must stay untrimmed
        // although Auto Trim is asked for.
        EXPECT_EQ (blockSamples (out)[0] != 0.0, c.trimmed) << c.name;
    }
}

TEST (IRBatchLoader, DeviceBlockFromWavIsNormalisedProcessedAndNamed)
{
    TestFolder folder;
    std::vector<float> ir (1500, 0.0f);

    for (size_t i = 0; i < ir.size(); ++i)
        ir[i] = (float) (0.3 * std::exp (-(double) i / 100.0) * std::cos ((double) i * 0.2));

    // A pre-delay of 200 samples for Auto Trim to remove: silence, with one
    // sample just under 1 % of the peak where the trim lands.
    ir.insert (ir.begin(), 200, 0.0f);
    // The peak is 0.3, so 1 % of it is 0.003 and this value of 0.002 lies below. The insertion has
    // moved the peak to sample 200.
    ir[150] = 0.002f;
    folder.writeWav ("Delayed.wav", { ir }, 48000, 24);

    IRBatchLoader loader (juce::StringArray { folder.file ("Delayed.wav").getFullPathName() });
    loader.loadAllFiles();
    juce::Array<IRRecord*> records;
    // The array receives plain pointers that nothing here deletes, and the loader stays alive for
    // as long as they are used.
    loader.getRecords (records);
    ASSERT_EQ (records.size(), 1);
    ASSERT_TRUE (records[0]->ok);

    juce::MemoryBlock out;
    // The same record is exported three times in a row, so an export that changed the record's own
    // samples would spoil the blocks after it.
    ASSERT_TRUE (loader.appendDeviceBlock (records[0], ProcessingMode::none, OutputFormat::standard, out));
    ASSERT_TRUE (loader.appendDeviceBlock (records[0], ProcessingMode::autoTrim, OutputFormat::standard, out));
    ASSERT_TRUE (loader.appendDeviceBlock (records[0], ProcessingMode::minimumPhase, OutputFormat::lumaspan, out));
    ASSERT_EQ (out.getSize(), 3u * IRDataBlock::numBytes);
    EXPECT_EQ (blockName (out), "Delayed");

    const auto plain = blockSamples (out, 0);
    const auto trimmed = blockSamples (out, IRDataBlock::numBytes);
    // Export scales the 2040 samples so that their squares add up to 1.
    EXPECT_NEAR (energy (plain.data(), 2040), 1.0, 1.0e-5);
    EXPECT_EQ (plain[100], 0.0);
    // The trim starts the block at sample 150, so the peak moves from 200 to 200 - 150 = 50. The
    // tolerance allows for the slightly different scaling of the two blocks.
    EXPECT_NEAR (trimmed[50], plain[200], 1.0e-6) << "the pre-delay is gone";
    EXPECT_GT (trimmed[0], 0.0);

    IRDataBlock lumaspan;
    // The third block starts after two whole ones. Its flag is what marks it as being in the other
    // output format.
    std::memcpy (lumaspan.bytes, static_cast<const char*> (out.getData()) + 2 * IRDataBlock::numBytes, IRDataBlock::numBytes);
    EXPECT_EQ (lumaspan.getFlag(), IRDataBlock::lumaspanFlag);
}

// The record is built by hand, without a file, so each condition of the export can be changed
// alone: the name, the chosen channel, ok and a null record.
TEST (IRBatchLoader, BlockOfAnUnnamedIrIsCalledEmpty)
{
    IRRecord record;
    record.ok = true;
    record.fileType = IRFileType::syx;
    record.length = 2040;
    const double first = 0.5;
    record.left.assign (&first, 1);

    IRBatchLoader loader;
    juce::MemoryBlock out;
    ASSERT_TRUE (loader.appendDeviceBlock (&record, ProcessingMode::none, OutputFormat::standard, out));
    EXPECT_EQ (blockName (out), "EMPTY");

    // The right channel was never filled, so its block must begin with 0. The left one would have
    // given a value other than 0.
    record.channel = IRRecord::rightChannel;
    ASSERT_TRUE (loader.appendDeviceBlock (&record, ProcessingMode::none, OutputFormat::standard, out));
    EXPECT_EQ (blockSamples (out, IRDataBlock::numBytes)[0], 0.0) << "the chosen channel goes out";

    // With ok false and no kept image there is nothing to export. A refused record must leave the
    // buffer as it was, or later blocks would sit at the wrong offsets.
    record.ok = false;
    const auto sizeBefore = out.getSize();
    EXPECT_FALSE (loader.appendDeviceBlock (&record, ProcessingMode::none, OutputFormat::standard, out));
    EXPECT_FALSE (loader.appendDeviceBlock (nullptr, ProcessingMode::none, OutputFormat::standard, out));
    EXPECT_EQ (out.getSize(), sizeBefore);
}

TEST (IRBatchLoader, EveryListedFileGivesOneRecordInOrder)
{
    TestFolder folder;
    const auto good = folder.writeBytes ("good.syx", cabImage ("Good", decayingTone (100), 3));
    // The missing file stands between two good ones, and one path is listed twice. A failure takes
    // its place in the results and a repeated path is loaded again, so positions in the list and
    // in the records stay matched.
    IRBatchLoader loader (juce::StringArray { good.getFullPathName(), folder.file ("gone.syx").getFullPathName(), good.getFullPathName() });
    loader.loadAllFiles();

    juce::Array<IRRecord*> records;
    loader.getRecords (records);
    ASSERT_EQ (records.size(), 3);
    EXPECT_TRUE (records[0]->ok);
    EXPECT_EQ (records[1]->errorCode, IRErrorCode::noSuchFile);
    EXPECT_EQ (records[1]->path, folder.file ("gone.syx").getFullPathName());
    EXPECT_TRUE (records[2]->ok);

    IRRecord untouched;
    untouched.name = "keep";
    // At the end of the list the call returns false and must not touch the record it was given,
    // not even to reset it.
    EXPECT_FALSE (loader.loadNextFile (untouched));
    EXPECT_EQ (untouched.name, "keep");

    // A new list drops the records held so far and starts again at its first file. Pointers taken
    // from getRecords before this call must not be used afterwards.
    loader.setFileList ({ good.getFullPathName() });
    EXPECT_EQ (loader.getNumRecords(), 0);
    EXPECT_TRUE (loader.loadNextFile (untouched));
    EXPECT_EQ (untouched.name, "Good");
}

// One record loaded file after file, as the slot component reuses its own:
// nothing of a stereo WAV or a kept scrambled image survives into the next
// file's record.
TEST (IRBatchLoader, ReusedRecordCarriesNothingOverFromTheFileBefore)
{
    TestFolder folder;
    // 16384 frames at 96 kHz fill all 8192 kept samples of both channels, so anything left over in
    // a later record is easy to see.
    const auto wide = folder.sox ("wide.wav", { "-r", "96000", "-b", "24", "-c", "2" }, { "synth", "16384s", "sine", "1000", "sine", "3000" });
    auto scrambled = blockOf ("Hi-Res", decayingTone (2040));
    scrambleIRBlock (scrambled.bytes);
    const auto hires = folder.writeBytes ("hires.syx", cabImage (scrambled, 6));
    const auto cab = folder.writeBytes ("cab.syx", cabImage ("Small", decayingTone (2040), 6));

    IRBatchLoader loader (juce::StringArray { wide.getFullPathName(), hires.getFullPathName(), cab.getFullPathName() });
    IRRecord record;
    // Metadata is the one thing that is meant to outlive the loads; the last check looks for this
    // text again.
    record.metadata.setField (IRMetadata::notes, "kept");

    ASSERT_TRUE (loader.loadNextFile (record));
    ASSERT_TRUE (record.ok);
    ASSERT_GT (peakOf (record.right), 0.1);

    // The second file fails to load as samples, yet it must still clear both channels and the
    // stereo and WAV marks of the first.
    ASSERT_TRUE (loader.loadNextFile (record));
    EXPECT_EQ (record.errorCode, IRErrorCode::lumaspanSyx);
    EXPECT_FALSE (record.isStereo);
    EXPECT_FALSE (record.isWavSource);
    EXPECT_EQ (record.channel, IRRecord::leftChannel);
    EXPECT_EQ (peakOf (record.left), 0.0);
    EXPECT_EQ (peakOf (record.right), 0.0);
    EXPECT_FALSE (record.rawSyx.isEmpty());

    ASSERT_TRUE (loader.loadNextFile (record));
    ASSERT_TRUE (record.ok);
    EXPECT_EQ (record.errorCode, IRErrorCode::none);
    EXPECT_TRUE (record.rawSyx.isEmpty());
    // Length and rate of the source are filled in for WAV files only in this sequence, so the .syx
    // record must show 0 and not the values of the first file.
    EXPECT_EQ (record.fileLength, 0);
    EXPECT_EQ (record.sampleRate, 0.0);
    EXPECT_EQ (record.path, cab.getFullPathName());
    // A cab image fills 2040 samples, while the WAV before it filled 8192; the rest of the buffer
    // must have been cleared.
    EXPECT_EQ (peakOf (record.left, 2040), 0.0);
    EXPECT_EQ (peakOf (record.right), 0.0);
    EXPECT_EQ (record.metadata.getField (IRMetadata::notes), "kept") << "a reset leaves the metadata to their owner";
}

// A device image whose checksums hold may still carry NaN or infinite
// samples; they load as silence, as from WAV and .ir files, so they cannot
// spread through a mix or a reference spectrum.
TEST (IRBatchLoader, NonFiniteSyxSamplesLoadAsSilence)
{
    TestFolder folder;
    auto block = blockOf ("Broken", decayingTone (2040));
    // The words are changed before cabImage wraps the block, so the image's checksums are made for
    // the broken samples and the file is not refused as damaged.
    block.setWord (IRDataBlock::firstSampleWord + 3, 0x7FC00000u); // NaN
    block.setWord (IRDataBlock::firstSampleWord + 4, 0xFF800000u); // -infinity

    auto samples = rawSamples (8192);
    samples[3] = std::numeric_limits<float>::quiet_NaN();
    samples[4] = std::numeric_limits<float>::infinity();

    for (const auto& file : { folder.writeBytes ("cab.syx", cabImage (block, 7)), folder.writeBytes ("raw.syx", rawDump (samples, 6)) })
    {
        const auto record = loadOne (file.getFullPathName());
        ASSERT_TRUE (record->ok) << file.getFileName();
        EXPECT_EQ (record->left[3], 0.0);
        EXPECT_EQ (record->left[4], 0.0);
        // Sample 5 directly follows the replaced ones, which shows that single samples are
        // silenced and not the whole response.
        EXPECT_NE (record->left[5], 0.0) << "finite samples are kept";

        for (const auto sample : record->left.toBuffer())
            ASSERT_TRUE (std::isfinite (sample)) << file.getFileName();
    }
}

namespace
{
// Every field of two records, the samples compared bit for bit.
void expectSameRecord (const IRRecord& a, const IRRecord& b)
{
    SCOPED_TRACE (a.path.toStdString());
    EXPECT_EQ (a.path, b.path);
    EXPECT_EQ (a.name, b.name);
    EXPECT_EQ (a.fileType, b.fileType);
    EXPECT_EQ (a.ok, b.ok);
    EXPECT_EQ (a.errorCode, b.errorCode);
    EXPECT_EQ (a.isWavSource, b.isWavSource);
    EXPECT_EQ (a.isProcessed, b.isProcessed);
    EXPECT_EQ (a.isFileDataLoaded, b.isFileDataLoaded);
    EXPECT_EQ (a.isStereo, b.isStereo);
    EXPECT_EQ (a.isRawDump, b.isRawDump);
    EXPECT_EQ (a.channel, b.channel);
    EXPECT_EQ (a.metadata, b.metadata);
    EXPECT_EQ (a.length, b.length);
    EXPECT_EQ (a.fileLength, b.fileLength);
    EXPECT_EQ (a.sampleRate, b.sampleRate);
    EXPECT_EQ (a.channelCount, b.channelCount);
    EXPECT_EQ (a.rawSyx, b.rawSyx);

    const std::pair<const IRSamples*, const IRSamples*> channels[] = { { &a.left, &b.left }, { &a.right, &b.right } };
    for (const auto& [x, y] : channels)
    {
        const auto xs = x->toBuffer(), ys = y->toBuffer();
        // A comparison of bytes is stricter than one of values: it tells 0.0 from -0.0, which
        // compare as equal, and accepts equal NaN patterns, which do not.
        EXPECT_EQ (std::memcmp (xs.data(), ys.data(), xs.size() * sizeof (double)), 0);
        EXPECT_EQ (x->getNumKept(), y->getNumKept());
    }
}

// One file of every kind and outcome. The WAV files come at more rates above
// 48 kHz than a resampler keeps tables for, so each thread's tables are built,
// dropped and rebuilt in its own order.
juce::StringArray oneOfEveryKind (const TestFolder& folder)
{
    struct Wav
    {
        const char* name;
        juce::StringArray options;
    };
    const Wav wavs[] = {
        { "44k1-16.wav", { "-r", "44100", "-b", "16", "-c", "1" } },
        { "48k-24-stereo.wav", { "-r", "48000", "-b", "24", "-c", "2" } },
        { "88k2-float-stereo.wav", { "-r", "88200", "-e", "floating-point", "-b", "32", "-c", "2" } },
        { "96k-32.wav", { "-r", "96000", "-b", "32", "-c", "1" } },
        { "176k4-24.wav", { "-r", "176400", "-b", "24", "-c", "1" } },
        { "192k-16.wav", { "-r", "192000", "-b", "16", "-c", "1" } },
        { "352k8-24.wav", { "-r", "352800", "-b", "24", "-c", "1" } },
        { "22k05-8.wav", { "-r", "22050", "-b", "8", "-c", "1" } },
        { "three.wav", { "-r", "48000", "-b", "16", "-c", "3" } },
    };

    juce::StringArray paths;
    // 0.2 seconds make 9600 samples at 48 kHz, more than are kept, at each of these rates. The
    // sweep from 300 to 9000 Hz changes all the way through, so samples shifted or mixed up
    // between files would not match.
    for (const auto& wav : wavs)
        paths.add (folder.sox (wav.name, wav.options, { "synth", "0.2", "sine", "300-9000", "fade", "0", "0.2", "0.15" }).getFullPathName());

    auto scrambled = blockOf ("Hi-Res", decayingTone (2040));
    scrambleIRBlock (scrambled.bytes);
    juce::StringArray texts;
    for (int id = 0; id < IRMetadata::numFields; ++id)
        texts.add ("text " + juce::String (id));
    const auto tone = decayingTone (8192, 311.0);
    EXPECT_TRUE (writeIrxFile (folder.file ("meta.irx").getFullPathName(), "Meta", tone.data(), false, texts));
    EXPECT_TRUE (writeIrFile (folder.file ("plain.ir").getFullPathName(), "Plain", tone.data(), true));
    folder.file ("sub").createDirectory();

    // These add the two kinds of .syx that load, the scrambled one, damaged and unknown files,
    // both IR formats, a missing file, a folder and an empty path. Together with the nine WAV
    // files they make 20 paths, of which 12 load.
    paths.addArray ({
        folder.writeBytes ("cab.syx", cabImage ("Cab", decayingTone (2040, 501.0), 3)).getFullPathName(),
        folder.writeBytes ("raw.syx", rawDump (rawSamples(), 7)).getFullPathName(),
        folder.writeBytes ("hires.syx", cabImage (scrambled, 6)).getFullPathName(),
        folder.writeBytes ("noise.syx", juce::MemoryBlock ("\xF0\x00\x01\x74\x03\x12\x00\x00\xF7", 9)).getFullPathName(),
        folder.writeBytes ("garbage.wav", juce::MemoryBlock ("RIFF-not-really-a-wave-file", 27)).getFullPathName(),
        folder.writeBytes ("notes.txt", juce::MemoryBlock ("x", 1)).getFullPathName(),
        folder.file ("meta.irx").getFullPathName(),
        folder.file ("plain.ir").getFullPathName(),
        folder.file ("missing.wav").getFullPathName(),
        folder.file ("sub").getFullPathName(),
        "",
    });
    return paths;
}

// The loader itself is returned, since the caller goes on to read the records it holds. The thread
// count is set before the batch starts.
std::unique_ptr<IRBatchLoader> loadOnThreads (const juce::StringArray& paths, int threads)
{
    auto loader = std::make_unique<IRBatchLoader> (paths);
    loader->setThreadCount (threads);
    // A batch goes on from where single loads left it.
    IRRecord first;
    // A single load fills the caller's record and adds none to the loader, so the batch that
    // follows holds one record fewer than there are paths.
    EXPECT_TRUE (loader->loadNextFile (first));
    loader->loadAllFiles();
    return loader;
}
} // namespace

// Loading on many threads gives the records one thread gives, bit for bit and
// in list order, whichever thread loaded which file.
TEST (IRBatchLoaderThreads, EightThreadsGiveTheRecordsOfOne)
{
    TestFolder folder;
    const auto kinds = oneOfEveryKind (folder);
    juce::StringArray paths;
    // Four rounds of 20 paths make 80 files, enough for eight threads to take turns and meet the
    // same rates again in differing order.
    for (int i = 0; i < 4; ++i)
        paths.addArray (kinds);

    const auto one = loadOnThreads (paths, 1);
    const auto eight = loadOnThreads (paths, 8);
    juce::Array<IRRecord*> expected, actual;
    one->getRecords (expected);
    eight->getRecords (actual);

    ASSERT_EQ (expected.size(), paths.size() - 1);
    ASSERT_EQ (actual.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
    {
        // The first path went to the single load, so record i belongs to path i + 1.
        EXPECT_EQ (expected[i]->path, paths[i + 1]);
        expectSameRecord (*expected[i], *actual[i]);
    }

    // Two runs in which everything failed would also agree, so the number of successes is checked
    // as well. Four rounds of 12 make 48, less the first file, which loaded on its own: 47.
    int loaded = 0;
    for (auto* record : expected)
        loaded += record->ok ? 1 : 0;
    EXPECT_EQ (loaded, 4 * 12 - 1) << "eight WAV files, two .syx and two IR files of each round load";
}
