/*
 * Checks the SysEx image of an IR block in both directions: encoding for each model, decoding back
 * to samples, name and slot, and renaming in place. Several tests split an image into frames,
 * change something and decode the joined result. One decoder takes cab images and another takes
 * raw dumps, and both must refuse damaged input. Failed encodes and renames must leave the
 * caller's data as it was.
 */
#include "SyxTestImages.h"

#include "base/EnumNumber.h"
#include "device/protocol/DeviceModel.h"
#include "device/protocol/SysExParsers.h"

#include <gtest/gtest.h>

using namespace syxtest;

namespace
{
// These are the models with a nonzero size in ImageSizeByModel; a model added there belongs here
// too, or the round trip and rename tests pass it by.
const int imageModels[] = { 3, 6, 7, 8, 16, 17 };

int countFunction (const juce::MemoryBlock& image, int function)
{
    int count = 0;

    for (auto& frame : framesOf (image))
        count += SysExView (frame).functionId() == function ? 1 : 0;

    return count;
}
} // namespace

TEST (IRSyxImage, ImageHasTheModelsMessagesSizeAndChecksum)
{
    const auto block = blockOf ("Image", decayingTone (2040));

    for (const auto model : imageModels)
    {
        // Reset on each pass, so an encoder that stored the model it encodes for in this shared
        // variable would be noticed below.
        currentDeviceModel = 3;
        const auto image = cabImage (block, model);
        // The block's 2048 words come to 32 per message across 64 messages, or 256 across 8.
        const auto dataMessages = model >= 16 ? 8 : 64;

        EXPECT_EQ ((int) image.getSize(), getSyxImageSize (model)) << model;
        EXPECT_EQ (countFunction (image, SYSEX_CABIR_START), 1);
        EXPECT_EQ (countFunction (image, SYSEX_CABIR_DATA), dataMessages);
        EXPECT_EQ (countFunction (image, SYSEX_CABIR_END), 1);
        EXPECT_EQ (currentDeviceModel.load(), 3) << "the connected model is never borrowed";

        const auto frames = framesOf (image);
        juce::uint32 check = 0;
        ASSERT_TRUE (parseCabIREnd (frames.back(), check));
        // The end message carries the XOR of the block's 32-bit words, which lets a decoder notice
        // wrong or lost data even when each remaining frame has a valid checksum.
        EXPECT_EQ (check, xorWords32 (block));

        for (auto& frame : frames)
        {
            EXPECT_EQ (SysExView (frame).modelByte(), model);
            EXPECT_TRUE (hasValidSysExChecksum (frame));
        }
    }
}

// A model that takes no cab image has size 0, which the browser, the batch
// tools and the file reader take as "no image for this model".
TEST (IRSyxImage, ImageSizeByModel)
{
    // The sizes add up from 2048 words of five septets, 10240 bytes, plus framing. For model 6
    // that is 10 bytes around each of 64 data messages, a 12-byte start and a 13-byte end: 10240 +
    // 640 + 25 = 10905. Model 3 has a slot number one septet shorter, hence 10904. Models 16 and
    // 17 send 8 data messages: 10240 + 80 + 25 = 10345.
    const std::pair<int, int> sizes[] = {
        { 3, 10904 },
        { 6, 10905 },
        { 7, 10905 },
        { 8, 10905 },
        { 16, 10345 },
        { 17, 10345 },
        { 0, 0 },
        { 5, 0 },
        { 10, 0 },
        { 18, 0 },
        { noDeviceModel, 0 },
    };

    for (const auto& [model, size] : sizes)
        EXPECT_EQ (getSyxImageSize (model), size) << model;
}

TEST (IRSyxImage, SamplesAndNameSurviveEncodeAndDecode)
{
    const auto tone = decayingTone (2040);

    for (const auto model : imageModels)
    {
        const auto image = cabImage ("Round Trip 4x12", tone, model);

        IRDataBlock decoded;
        ASSERT_TRUE (decodeCabIRSyx (image, decoded)) << model;

        juce::String name;
        std::vector<double> samples (2048);
        unpackIRBlockName (&decoded, name);
        unpackIRBlockSamples (&decoded, samples.data());

        EXPECT_EQ (name, "Round Trip 4x12");

        // Samples are stored as 32-bit floats, so the expected value takes the same rounding.
        // ASSERT stops at the first mismatch rather than reporting each sample.
        for (int i = 0; i < IRDataBlock::numSamples; ++i)
            ASSERT_EQ (samples[(size_t) i], (double) (float) tone[(size_t) i]) << i;

        EXPECT_TRUE (readSyxIRName (image, name));
        EXPECT_EQ (name, "Round Trip 4x12");
    }
}

TEST (IRSyxImage, SlotNumbers)
{
    SystemInfo slots;
    slots.userCabSlots = 512;

    struct Case
    {
        int model;
        LocationKind kind;
        int n;
        const SystemInfo* system;
        int expected;
    };

    // Scratch pads follow the user slots: 512 + 2 = 514, and 4096 + 1 = 4097 when no counts are
    // given. Model 16 gives user slot 5 as 2048 + 5 = 2053, and model 3 keeps eight bits, so 0x1FF
    // becomes 0xFF. For LocationKind::none the result has every septet bit set: 127 in one septet,
    // 0x3FFF in two.
    const Case cases[] = {
        { 6, LocationKind::scratchPad, 2, &slots, 514 },
        { 16, LocationKind::userCab, 5, &slots, 2053 },
        { 16, LocationKind::scratchPad, 1, nullptr, 4097 }, // counts unknown: 4096 slots assumed
        { 3, LocationKind::userCab, 0x1FF, &slots, 0xFF },
        { 3, LocationKind::scratchPad, 1, &slots, 101 }, // old firmware: 100 fixed slots
        { 7, LocationKind::userCab, 300, &slots, 300 },
        { 3, LocationKind::none, 4, &slots, 127 },
        { 8, LocationKind::none, 4, &slots, 0x3FFF },
        { 17, LocationKind::none, 4, &slots, 0x3FFF },
        { 5, LocationKind::userCab, 4, &slots, 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (slotNumberFor (deviceOf (c.model, 19), c.system, c.kind, c.n), c.expected) << c.model << " " << toNumber (c.kind);
}

TEST (IRSyxImage, DecodedSlotIsTheStartMessagesSlot)
{
    const auto block = blockOf ("x", decayingTone (100));
    juce::MemoryBlock image;
    ASSERT_TRUE (encodeIRBlockToSyx (block, LocationKind::userCab, 5, deviceOf (16), nullptr, image));

    IRDataBlock decoded;
    int slot = 0;
    ASSERT_TRUE (decodeCabIRSyx (image, decoded, &slot));
    EXPECT_EQ (slot, 2053);
}

TEST (IRSyxImage, SlotTheModelCannotCarryIsRefused)
{
    // Model 3 carries the slot in one septet; 200 would wrap onto slot 72.
    const auto block = blockOf ("x", decayingTone (100));
    // The old contents show that a refused encode does not touch its output.
    juce::MemoryBlock image ("keep", 4);
    EXPECT_FALSE (encodeIRBlockToSyx (block, LocationKind::userCab, 200, deviceOf (3), nullptr, image));
    EXPECT_EQ (image, juce::MemoryBlock ("keep", 4));
}

TEST (IRSyxImage, DamagedImagesAreRefused)
{
    const auto good = cabImage ("Damaged", decayingTone (2040), 6);
    const auto frames = framesOf (good);

    // Edits the list of frames rather than single bytes, so these cases test the order, number and
    // kind of messages.
    auto withFrames = [&] (auto edit)
    {
        auto copy = frames;
        edit (copy);
        return join (copy);
    };

    auto withByte = [&] (size_t index, juce::uint8 value)
    {
        auto copy = good;
        static_cast<juce::uint8*> (copy.getData())[index] = value;
        return copy;
    };

    juce::MemoryBlock doubled (good);
    doubled.append (good.getData(), good.getSize());

    // Differs from the right XOR in the lowest bit only. The word goes out as five septets, since
    // 32 bits do not fit in four.
    juce::MemoryBlock wrongEnd;
    appendFrame (wrongEnd, 6, SYSEX_CABIR_END, { { 5, xorWords32 (blockOf ("Damaged", decayingTone (2040))) ^ 1u } });

    // The cut at a frame boundary drops the end message and the last two data messages, while the
    // missing data frame leaves the end in place.
    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        { "empty", juce::MemoryBlock() },
        { "five bytes", juce::MemoryBlock (good.getData(), 5) },
        { "no maker header", withByte (1, 0x42) },
        { "doubled", doubled },
        { "cut inside a frame", juce::MemoryBlock (good.getData(), good.getSize() - 500) },
        { "cut at a frame boundary", withFrames ([] (auto& f)
                                                 { f.erase (f.end() - 3, f.end()); }) },
        { "bad checksum", withByte (100, static_cast<const juce::uint8*> (good.getData())[100] ^ 1) },
        { "end before the data", withFrames ([] (auto& f)
                                             { std::swap (f[1], f.back()); }) },
        { "end with a wrong XOR", withFrames ([&] (auto& f)
                                              { f.back() = wrongEnd; }) },
        { "end without start", withFrames ([] (auto& f)
                                           { f.erase (f.begin()); }) },
        { "missing data frame", withFrames ([] (auto& f)
                                            { f.erase (f.begin() + 3); }) },
        { "foreign function", withFrames ([] (auto& f)
                                          {
              juce::MemoryBlock other;
              appendFrame (other, 6, SYSEX_PARAM_SET, { { 2, 1 } });
              f.insert (f.begin() + 2, other); }) },
    };

    for (const auto& [what, data] : cases)
    {
        IRDataBlock block;
        // Room for 8192 words, four times a cab block, so a refusal cannot come from the capacity.
        std::vector<juce::uint32> raw (8192);
        EXPECT_FALSE (decodeCabIRSyx (data, block)) << what;
        EXPECT_FALSE (decodeRawIRSyx (data.getData(), data.getSize(), raw.data(), 8192)) << what;
    }
}

TEST (IRSyxImage, HarmlessVariationsStillDecode)
{
    const auto good = cabImage ("Lenient", decayingTone (2040), 16);
    const auto frames = framesOf (good);

    auto padded = good;
    padded.append (juce::MemoryBlock (300, true).getData(), 300);

    // A bare run of data messages, as the unit dumps a block without framing.
    const auto dataOnly = join (std::vector<juce::MemoryBlock> (frames.begin() + 1, frames.end() - 1));

    for (const auto& data : { padded, dataOnly })
    {
        IRDataBlock block;
        // Neither expected slot is 0, so the decoder has to write one in both passes: -1 when
        // there is no start message to give it, 0x3FFF for the padded image.
        int slot = 0;
        ASSERT_TRUE (decodeCabIRSyx (data, block, &slot));
        juce::String name;
        unpackIRBlockName (&block, name);
        EXPECT_EQ (name, "Lenient");
        EXPECT_EQ (slot, data == dataOnly ? -1 : 0x3FFF);
    }
}

TEST (IRSyxImage, DecodersNeverWritePastTheCapacityTheyAreGiven)
{
    const auto image = cabImage ("x", decayingTone (100), 7);
    const auto dump = rawDump (rawSamples (8192), 6);

    // One word beyond the 2048 that the decoders are told about, filled with a pattern that shows
    // a write past the end.
    std::vector<juce::uint32> words (2048 + 1, 0xDEADBEEFu);
    EXPECT_FALSE (decodeCabIRSyx (image.getData(), image.getSize(), words.data(), 1024));
    EXPECT_FALSE (decodeRawIRSyx (dump.getData(), dump.getSize(), words.data(), 2048));
    EXPECT_EQ (words[2048], 0xDEADBEEFu);

    // A dump without START, so no count warns up front: the data itself overflows.
    auto dataOnly = framesOf (dump);
    dataOnly.erase (dataOnly.begin());
    dataOnly.pop_back();
    const auto bare = join (dataOnly);
    EXPECT_FALSE (decodeRawIRSyx (bare.getData(), bare.getSize(), words.data(), 2048));
    EXPECT_EQ (words[2048], 0xDEADBEEFu);
}

TEST (IRSyxImage, RawDumpsDecodeForEachGeneration)
{
    const auto samples = rawSamples (8192);

    for (const auto model : { 3, 6, 16 })
    {
        const auto dump = rawDump (samples, model);
        // Prefilled with ones so that clearing the tail after the 8192 samples is visible.
        std::vector<juce::uint32> words (16384, 1u);
        int count = 0;

        ASSERT_TRUE (decodeRawIRSyx (dump.getData(), dump.getSize(), words.data(), 16384, &count)) << model;
        EXPECT_EQ (count, 8192);
        EXPECT_EQ (words[8191], bitsOf (samples[8191]));
        EXPECT_EQ (words[8192], 0u) << "the rest of the buffer is cleared";

        std::vector<double> converted (8192);
        convertRawIRSamples (words.data(), converted.data());
        EXPECT_EQ (converted[17], (double) samples[17]);

        IRDataBlock block;
        EXPECT_FALSE (decodeCabIRSyx (dump, block)) << "a raw dump is not a cab image";
    }
}

TEST (IRSyxImage, RenameKeepsEverythingButTheName)
{
    const auto tone = decayingTone (2040);
    auto block = blockOf ("Before", tone);
    // Set so that a rename that rebuilt the block from the name and samples alone would lose it
    // and fail the flag check.
    block.bytes[IRDataBlock::flagByte] = IRDataBlock::lumaspanFlag;

    for (const auto model : imageModels)
    {
        juce::MemoryBlock image;
        ASSERT_TRUE (encodeIRBlockToSyx (block, LocationKind::userCab, 5, deviceOf (model), nullptr, image));
        IRDataBlock before;
        int slotBefore = 0;
        decodeCabIRSyx (image, before, &slotBefore);

        // A file with stray bytes after its image comes back as the whole image.
        auto file = image;
        file.append ("\0\0\0", 3);
        ASSERT_TRUE (renameSyxIR (file, "After"));
        EXPECT_EQ ((int) file.getSize(), getSyxImageSize (model));

        IRDataBlock after;
        int slotAfter = 0;
        ASSERT_TRUE (decodeCabIRSyx (file, after, &slotAfter));
        juce::String name;
        unpackIRBlockName (&after, name);
        EXPECT_EQ (name, "After");
        EXPECT_EQ (slotAfter, slotBefore) << model;
        EXPECT_EQ (after.getFlag(), IRDataBlock::lumaspanFlag);
        // Starts at byte 32, past the stored name: the 2040 samples that follow take 8160 of the
        // block's 8192 bytes.
        EXPECT_EQ (0, std::memcmp (after.bytes + 32, before.bytes + 32, IRDataBlock::numBytes - 32));
    }
}

TEST (IRSyxImage, RenameRefusesWhatItCannotRewrite)
{
    auto unknownModel = cabImage ("x", decayingTone (10), 5); // a model that takes no IR image
    auto rawIR = rawDump (rawSamples (8192), 6);
    // The explicit length matters because the literal holds a zero byte, which would end it early
    // as a C string.
    auto shortData = juce::MemoryBlock ("\xF0\x00\x01\x74", 4);

    // Pointers let the rename work on the blocks themselves, so the comparison with the earlier
    // copy shows whether a refusal changed them.
    for (auto* data : { &unknownModel, &rawIR, &shortData })
    {
        const auto before = *data;
        EXPECT_FALSE (renameSyxIR (*data, "New"));
        EXPECT_EQ (*data, before);
    }
}
