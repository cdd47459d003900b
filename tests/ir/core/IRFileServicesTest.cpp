/*
 * Checks the IR file services against real files in a test folder and against images held in
 * memory. Cab and raw images come from the shared test helpers and are written, classified or
 * placed beside WAV and IR files. Refusals count as much as successes: a refused write has to
 * leave the disk as it was, and a refused image must not be read past the length given.
 */
#include "SyxTestImages.h"
#include "TestFolder.h"

#include "ir/core/BlockScrambler.h"
#include "ir/core/IRFileServices.h"
#include "ir/core/IrFile.h"

#include <gtest/gtest.h>

using namespace syxtest;

TEST (IRFileServices, SyxFileHoldsExactlyTheModelsImage)
{
    TestFolder folder;
    const auto block = blockOf ("Written", decayingTone (500));

    for (const auto model : { 3, 7, 16 })
    {
        const auto image = cabImage (block, model);
        const auto target = folder.file ("deep/er/out" + juce::String (model) + ".syx");

        ASSERT_TRUE (writeSyxFile (target.getFullPathName(), image, (juce::uint8) model));
        juce::MemoryBlock written;
        target.loadFileAsData (written);
        EXPECT_EQ ((int) written.getSize(), getSyxImageSize (model));
        EXPECT_EQ (written, image);
    }
}

TEST (IRFileServices, SyxWriteThatCannotSucceedLeavesTheOldFile)
{
    TestFolder folder;
    const auto target = folder.writeBytes ("keep.syx", juce::MemoryBlock ("old contents", 12));
    const auto image = cabImage (blockOf ("x", decayingTone (10)), 6);
    // A block of its own with 1000 bytes, while a model 6 image takes 10905, so reading a full
    // image from it would run off the allocation.
    const juce::MemoryBlock shortImage (image.getData(), 1000);

    EXPECT_FALSE (writeSyxFile (target.getFullPathName(), image, 5)) << "model 5 takes no IR image";
    EXPECT_FALSE (writeSyxFile (target.getFullPathName(), shortImage, 6)) << "never read past the image";
    EXPECT_FALSE (writeSyxFile (folder.file ("new.syx").getFullPathName(), image, 4));

    juce::MemoryBlock contents;
    target.loadFileAsData (contents);
    EXPECT_EQ (contents, juce::MemoryBlock ("old contents", 12));
    // Nothing stood at this path before, so a refused write must not leave an empty file behind
    // either.
    EXPECT_FALSE (folder.file ("new.syx").exists());
}

TEST (IRFileServices, SyxClassification)
{
    // Scrambling comes before the image is built, so the framing covers the scrambled bytes and
    // only the content tells this image from a plain one.
    auto scrambled = blockOf ("Hi-Res", decayingTone (2040));
    scrambleIRBlock (scrambled.bytes);
    auto damaged = cabImage ("x", decayingTone (100), 6);
    // Flips one bit without updating the frame's checksum.
    static_cast<juce::uint8*> (damaged.getData())[300] ^= 1;
    const auto raw = rawDump (rawSamples (8192), 6);

    const std::pair<juce::MemoryBlock, int> cases[] = {
        { cabImage ("Plain", decayingTone (100), 3), syxUsable },
        { cabImage ("Plain", decayingTone (100), 17), syxUsable },
        { cabImage (scrambled, 3), syxLumaspan },
        { raw, syxUsable },
        { juce::MemoryBlock (raw.getData(), raw.getSize() / 2), syxNotUsable },
        { cabImage ("Model 4", decayingTone (100), 4), syxNotUsable },
        { damaged, syxNotUsable },
        { juce::MemoryBlock(), syxNotUsable },
    };

    int row = 0;

    for (const auto& [data, expected] : cases)
        EXPECT_EQ (classifySyxIR (data.getData(), data.getSize()), expected) << "row " << row++;

    // Only the given length is read: a header cut after its function byte.
    const auto image = cabImage ("Plain", decayingTone (100), 3);
    // Exactly six bytes on the heap, so a read of a seventh leaves the allocation, where a memory
    // checker can report it.
    std::unique_ptr<juce::uint8[]> six (new juce::uint8[6]);
    std::memcpy (six.get(), image.getData(), 6);
    EXPECT_EQ (classifySyxIR (six.get(), 6), syxNotUsable);
    EXPECT_EQ (classifySyxIR (nullptr, 100), syxNotUsable);
}

TEST (IRFileServices, UsableFilesAreTheOnesTheLoaderReads)
{
    TAVRIN_SKIP_UNLESS_SOX_RUNS();
    TestFolder folder;
    auto scrambled = blockOf ("Hi-Res", decayingTone (2040));
    scrambleIRBlock (scrambled.bytes);
    const auto tone = decayingTone (8192);

    // The s suffix makes sox count samples, so each of these files holds 500 per channel.
    folder.sox ("good.wav", { "-r", "44100", "-b", "24", "-c", "1" }, { "synth", "500s", "sine", "1000" });
    folder.sox ("LOUD.WAV", { "-r", "48000", "-b", "16", "-c", "2" }, { "synth", "500s", "sine", "1000" });
    folder.sox ("three.wav", { "-r", "48000", "-b", "16", "-c", "3" }, { "synth", "500s", "sine", "1000" });
    folder.writeBytes ("empty.wav", {});
    folder.writeBytes ("cab.syx", cabImage ("Cab", decayingTone (100), 8));
    folder.writeBytes ("hires.syx", cabImage (scrambled, 8));
    folder.writeBytes ("junk.ir", juce::MemoryBlock (33460, true));
    folder.writeBytes ("notes.txt", juce::MemoryBlock ("hello", 5));
    writeIrFile (folder.file ("own.ir").getFullPathName(), "Own", tone.data(), false);
    writeIrxFile (folder.file ("own.irx").getFullPathName(), "Own", tone.data(), false, { "a", "b" });

    // LOUD.WAV passes only if the extension is matched without regard to case, three.wav fails on
    // its channel count, and missing.syx is never created. hires.syx is scrambled, the kind
    // classified as syxLumaspan above, and does not count as usable.
    const std::pair<const char*, bool> cases[] = {
        { "good.wav", true },
        { "LOUD.WAV", true },
        { "three.wav", false },
        { "empty.wav", false },
        { "cab.syx", true },
        { "hires.syx", false },
        { "own.ir", true },
        { "own.irx", true },
        { "junk.ir", false },
        { "notes.txt", false },
        { "missing.syx", false },
    };

    for (const auto& [name, usable] : cases)
        EXPECT_EQ (isUsableIRFile (folder.file (name)), usable) << name;
}
