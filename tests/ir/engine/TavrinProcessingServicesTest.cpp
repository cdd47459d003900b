/*
 * Drives the engine's services around the mixing itself: encoding a mix or a single slot as a
 * device image, renaming an IR inside its file, and exporting while the engine's thread runs. A
 * record is loaded into the session, a cycle processes it, and only then can a mix be encoded; a
 * slot image needs no cycle. The image stays in the engine, where a refused encode leaves it
 * alone, and the tests decode it again to compare name and samples. Session and engine share the
 * fixture's owner, which also sets the output format.
 */
#include "EngineTestSupport.h"

#include "ir/core/IRBatchLoader.h"
#include "ir/core/IRFileServices.h"
#include "ir/core/IRSyxImage.h"
#include "ir/core/IrFile.h"
#include "ir/engine/TavrinProcessing.h"
#include "ir/engine/TavrinSession.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
struct ServicesFixture : public ::testing::Test
{
    // Members are destroyed in reverse order, so the engine goes before the session, and the
    // session before the owner whose address it was given.
    FakeMixerOwner owner;
    TavrinSession session { &owner };
    TavrinProcessing engine;
    std::vector<std::unique_ptr<IRRecord>> records;
    juce::TemporaryFile folderHolder;
    juce::File folder;

    void SetUp() override
    {
        owner.defaultProcessingMode = ProcessingMode::none;
        owner.device.modelByte = 3;
        engine.attach (session, owner, nullptr);
        // The folder takes over the temporary file's path. TearDown removes it with its contents,
        // because a plain delete works on a folder only while it is empty.
        folder = folderHolder.getFile();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its folder.
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override { folder.deleteRecursively(); }

    // Each call loads the same samples, length 8192 and seed 3, whatever the slot or path. The
    // record is kept in the fixture, so the pointer handed to the session stays valid after the
    // call.
    void loadSlot (int slot, const juce::String& path)
    {
        records.push_back (makeRecord (path, "ir", makeTestIR (8192, 3)));
        session.loadSlots (juce::Array<IRRecord*> { records.back().get() }, slot);
    }

    // The block copies the bytes, so it also serves as a snapshot of an engine image that a later
    // encode overwrites.
    static juce::MemoryBlock image (const juce::uint8* bytes, int size) { return { bytes, (size_t) size }; }

    // Uses EXPECT because the ASSERT macros return without a value and so cannot stand in a
    // function that returns a block.
    static IRDataBlock decode (const juce::MemoryBlock& syx)
    {
        IRDataBlock block;
        EXPECT_TRUE (decodeCabIRSyx (syx, block));
        return block;
    }
};
} // namespace

TEST_F (ServicesFixture, AnEngineWhoseThreadStoppedMixesOnTheCallersThreadOnceAttachedAgain)
{
    engine.startProcessing (session, owner, nullptr);
    engine.stopProcessing();
    // The second attach follows the stop on purpose: the cycle below runs on the test's own thread
    // and has to complete although the engine was told to exit before.
    engine.attach (session, owner, nullptr);
    loadSlot (0, "/irs/a.wav");
    EXPECT_TRUE (engine.runCycle()) << "the stopped thread's exit request cut the cycle short";
    EXPECT_TRUE (engine.isMixValid());
}

TEST_F (ServicesFixture, MixImageFollowsTheModelAndFailuresKeepThePreviousImage)
{
    DeviceInfo device;
    SystemInfo system;
    device.modelByte = 3;
    // A refused encode returns false and, with no earlier image to keep, leaves the size at 0.
    EXPECT_FALSE (engine.encodeMixForDevice (LocationKind::scratchPad, 0, &device, &system, "mix")) << "nothing loaded";
    EXPECT_EQ (engine.getMixImageSize(), 0);

    loadSlot (0, "/irs/a.wav");
    // The mix is made from processed slots, so the loaded slot needs one cycle before an encode
    // can succeed.
    engine.runCycle();

    const struct
    {
        juce::uint8 model;
        bool ok;
        int size;
    } models[] = { { 3, true, 10904 }, { 6, true, 10905 }, { 8, true, 10905 }, { 16, true, 10345 }, { 17, true, 10345 }, { 5, false, 10345 } };
    // The rows run in order on one engine. The last one, model 5, is refused, so its expected size
    // of 10345 is the one model 17 left behind.
    for (const auto& m : models)
    {
        device.modelByte = m.model;
        // The snapshot covers the whole capacity rather than the used size, so a refused encode
        // that touched bytes past the image would show as well.
        const auto before = image (engine.getMixImage(), TavrinProcessing::imageCapacity);
        EXPECT_EQ (engine.encodeMixForDevice (LocationKind::userCab, 1, &device, &system, "My Mix"), m.ok) << "model " << (int) m.model;
        EXPECT_EQ (engine.getMixImageSize(), m.size) << "model " << (int) m.model;
        if (! m.ok)
            EXPECT_EQ (image (engine.getMixImage(), TavrinProcessing::imageCapacity), before);
        else
            EXPECT_EQ (engine.getMixImage()[4], m.model);
    }

    // The image holds the mix as float samples under the padded name.
    device.modelByte = 3;
    ASSERT_TRUE (engine.encodeMixForDevice (LocationKind::scratchPad, 0, &device, &system, "My Mix"));
    const auto block = decode (image (engine.getMixImage(), engine.getMixImageSize()));
    juce::String name;
    unpackIRBlockName (&block, name);
    EXPECT_EQ (name, "My Mix");
    EXPECT_EQ (block.getFlag(), IRDataBlock::floatFlag);
    std::vector<double> mix, samples (2048);
    engine.getMix (mix);
    unpackIRBlockSamples (&block, samples.data());
    // The image stores floats, so the double mix is narrowed to float and widened again before the
    // comparison; after that the values have to match exactly.
    for (int i = 0; i < IRDataBlock::numSamples; ++i)
        ASSERT_EQ (samples[(size_t) i], (double) (float) mix[(size_t) i]) << i;

    // Only the owner's output format changes here; the model and the mix stay the same, so the
    // different flag can come from nothing else.
    owner.outputFormat = OutputFormat::lumaspan;
    ASSERT_TRUE (engine.encodeMixForDevice (LocationKind::scratchPad, 0, &device, &system, "My Mix"));
    EXPECT_EQ (decode (image (engine.getMixImage(), engine.getMixImageSize())).getFlag(), IRDataBlock::lumaspanFlag);
}

TEST_F (ServicesFixture, SlotImageHoldsTheIRAsLoaded)
{
    // Slot 0 exists but is empty, while 9 lies past the last slot, the reference at 8. Both are
    // refused.
    EXPECT_FALSE (engine.encodeSlotForDevice (0, "empty", LocationKind::scratchPad, 0)) << "an empty slot has nothing to send";
    EXPECT_FALSE (engine.encodeSlotForDevice (9, "none", LocationKind::scratchPad, 0));

    loadSlot (8, "/irs/ref.wav");
    // Applied to the samples, -20 dB would scale them by 0.1 and the inversion would flip their
    // sign, so either setting leaking into the image fails the comparison below.
    session.setSlotLevel (8, -20.0);
    session.setSlotPhaseInverted (8, true);
    ASSERT_TRUE (engine.encodeSlotForDevice (8, "Reference", LocationKind::scratchPad, 0));
    EXPECT_EQ (engine.getSlotImageSize(), 10904);

    const auto block = decode (image (engine.getSlotImage(), engine.getSlotImageSize()));
    std::vector<double> samples (2048);
    unpackIRBlockSamples (&block, samples.data());
    // The same length and seed as in loadSlot, so this is the loaded IR made anew.
    const auto source = makeTestIR (8192, 3);
    for (int i = 0; i < IRDataBlock::numSamples; ++i)
        ASSERT_EQ (samples[(size_t) i], (double) (float) source[(size_t) i]) << "no mixer setting applies, sample " << i;
}

TEST_F (ServicesFixture, RenameRewritesSyxAndIrFilesAndRefusesAnythingElse)
{
    // A device file made by the engine itself.
    const auto syx = folder.getChildFile ("cab.syx");
    // The slot is given the path of a file that does not exist yet; the engine's own slot image is
    // then written there, so the rename starts from a genuine device file.
    loadSlot (0, syx.getFullPathName());
    ASSERT_TRUE (engine.encodeSlotForDevice (0, "Old Name", LocationKind::userCab, 5));
    ASSERT_TRUE (writeSyxFile (syx.getFullPathName(), image (engine.getSlotImage(), engine.getSlotImageSize()), 3));

    EXPECT_TRUE (engine.renameSlotIR (0, "New Name", syx.getFullPathName()).wasOk());
    juce::MemoryBlock data;
    ASSERT_TRUE (syx.loadFileAsData (data));
    juce::String name;
    ASSERT_TRUE (readSyxIRName (data, name));
    EXPECT_EQ (name, "New Name");
    // The new name replaces the old one within the image, so the file keeps the size it was
    // encoded with.
    EXPECT_EQ (data.getSize(), 10904u);

    // An .ir or .irx file changes in its name field alone: a processed file
    // stays processed, and the samples and metadata stay byte for byte.
    std::vector<double> samples (16384);
    samples[0] = 0.5;
    samples[7] = -0.25;
    const auto ir = folder.getChildFile ("cab.ir");
    const auto irx = folder.getChildFile ("cab.irx");
    ASSERT_TRUE (writeIrFile (ir.getFullPathName(), "Old Name", samples.data(), true));
    ASSERT_TRUE (writeIrxFile (irx.getFullPathName(), "Old Name", samples.data(), true, { "Maker", "Cab" }));
    for (const auto& file : { ir, irx })
    {
        juce::MemoryBlock before, after;
        ASSERT_TRUE (file.loadFileAsData (before));
        // A name of 64 characters reads back whole while everything from byte 64 on stays the
        // same, so the longest name tried here does not spill into what follows it.
        const auto wide = juce::String::repeatedString ("w", 64);
        EXPECT_TRUE (engine.renameSlotIR (0, wide, file.getFullPathName()).wasOk()) << file.getFileName();
        ASSERT_TRUE (file.loadFileAsData (after));
        ASSERT_EQ (after.getSize(), before.getSize());
        EXPECT_EQ (std::memcmp (after.begin() + 64, before.begin() + 64, before.getSize() - 64), 0) << file.getFileName();
        IrFileContents contents;
        ASSERT_TRUE (readIrFile (after.getData(), after.getSize(), contents));
        EXPECT_EQ (contents.name, wide);
        EXPECT_TRUE (contents.processed);
    }
    EXPECT_TRUE (engine.renameSlotIR (0, "Missing", folder.getChildFile ("none.ir").getFullPathName()).failed());
    EXPECT_FALSE (folder.getChildFile ("none.ir").exists()) << "a rename never makes a file";

    // A byte for byte copy of a good device file, so the extension in capitals is the only ground
    // for refusing it.
    const auto upperCase = folder.getChildFile ("CAB.SYX");
    ASSERT_TRUE (syx.copyFileTo (upperCase));
    const auto garbage = folder.getChildFile ("garbage.syx");
    ASSERT_TRUE (garbage.replaceWithText ("not a device file"));
    // Each pair is a path and the text expected after the fixed first sentence. No cab.wav was
    // ever written, yet it gets the message about extensions, so the extension is judged before
    // the file is read. An empty path gives the first sentence alone.
    const std::pair<juce::String, juce::String> refusals[] = {
        { upperCase.getFullPathName(), "\n\nOnly .syx, .ir and .irx files hold an IR name." },
        { folder.getChildFile ("cab.wav").getFullPathName(), "\n\nOnly .syx, .ir and .irx files hold an IR name." },
        { garbage.getFullPathName(), "\n\nThe file is not a device .syx file." },
        { folder.getChildFile ("gone.syx").getFullPathName(), "\n\n" + folder.getChildFile ("gone.syx").getFullPathName() + " cannot be read." },
        { {}, "" },
    };
    for (const auto& [path, reason] : refusals)
    {
        const auto result = engine.renameSlotIR (0, "Refused", path);
        EXPECT_TRUE (result.failed()) << path;
        EXPECT_EQ (result.getErrorMessage(), "The IR cannot be renamed." + reason) << path;
    }
    // Loading appends to what the block already holds. Without the reset the name would be read
    // from the earlier image at its front, and the check would prove nothing.
    data.reset();
    ASSERT_TRUE (upperCase.loadFileAsData (data));
    readSyxIRName (data, name);
    EXPECT_EQ (name, "New Name") << "a refused file is left as it was";
}

// The message thread exports and loads and saves the session while the
// engine's thread mixes the same slots: run it under ThreadSanitizer too.
TEST_F (ServicesFixture, ExportsAndSessionFilesWhileTheEngineRuns)
{
    // The first letter of the file name is the seed, 97 for a and 98 for b, so the two slots hold
    // different IRs.
    for (const auto* name : { "a.wav", "b.wav" })
        ASSERT_TRUE (writeTestWav (folder.getChildFile (name), { makeTestIR (8192, (unsigned) name[0]) }, 8192));
    IRBatchLoader loader (juce::StringArray { folder.getChildFile ("a.wav").getFullPathName(), folder.getChildFile ("b.wav").getFullPathName() });
    loader.loadAllFiles();
    juce::Array<IRRecord*> loaded;
    loader.getRecords (loaded);
    session.loadSlots (loaded, 0);

    engine.startProcessing (session, owner, nullptr);
    ASSERT_TRUE (engine.isRunning());
    // An export mixes what the engine has processed; the first cycle processes both slots.
    const auto deadline = juce::Time::getMillisecondCounter() + 20000;
    // Waits up to 20 seconds for the first mix, so an engine that never delivers one fails the
    // assertion below instead of hanging the run.
    while (! engine.isMixValid() && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::sleep (5);
    ASSERT_TRUE (engine.isMixValid());
    DeviceInfo device;
    SystemInfo system;
    device.modelByte = 3;
    const auto file = folder.getChildFile ("running.cls");

    // The level goes from 0 down to -7.5 dB in steps of 1.5, and odd rounds mix in series. These
    // levels are exact in binary, which suits the exact comparison after the file is read back.
    for (int round = 0; round < 6; ++round)
    {
        const auto level = -1.5 * round;
        session.setSlotLevel (1, level);
        session.setSerialMix (round % 2 == 1);
        ASSERT_TRUE (engine.encodeMixForDevice (LocationKind::scratchPad, 0, &device, &system, "Running")) << round;
        const auto block = decode (image (engine.getMixImage(), engine.getMixImageSize()));
        std::vector<double> samples (2048);
        unpackIRBlockSamples (&block, samples.data());
        EXPECT_GT (*std::max_element (samples.begin(), samples.end()), 0.0) << "the exported mix is not silent";

        ASSERT_TRUE (session.saveDocument (file).wasOk()) << round;
        // No round saves 6 dB, so finding the round's level again proves that it came from the
        // file.
        session.setSlotLevel (1, 6.0);
        ASSERT_TRUE (session.loadDocument (file).wasOk()) << round;
        SlotParameters p;
        session.getSlotParameters (1, p);
        EXPECT_EQ (p.level, level) << "the saved level came back";
        EXPECT_EQ (session.isSerialMix(), round % 2 == 1);
        EXPECT_EQ (session.countLoadedSlots(), 2);
    }

    // The thread reads the session and its slots, so it is stopped while the fixture still holds
    // them.
    engine.stopProcessing();
}
