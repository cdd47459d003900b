/*
 * Pins down the lowest layer of the protocol against literal bytes: whole frames with their
 * checksum, septet packing, reads at the edge of the data, text fields, and the maker and model
 * check. Inputs are small hand-written buffers, so a wrong order or offset shows up as a differing
 * byte. Writers drop bits that do not fit, and readers answer zero or an empty string outside the
 * data.
 */
#include "FrameTestHelpers.h"

#include "device/protocol/DeviceModel.h"
#include "device/protocol/SysExBuilders.h"

TEST (SysExFrame, BuildsTheUnitsExampleFrames)
{
    juce::MidiMessage whoAmI, version, sysInfo;
    buildWhoAmI (whoAmI);
    buildQueryVersion (version, 3);
    buildGetSysInfo (sysInfo, 16);

    // The checksum is the XOR of all bytes before it, F0 included, cut to seven bits. Here the XOR
    // is 0xFA, which leaves 0x7A.
    EXPECT_EQ (bytesOf (whoAmI), (Bytes { 0xF0, 0x00, 0x01, 0x74, 0x7F, 0x00, 0x7A, 0xF7 }));
    EXPECT_EQ (bytesOf (version), (Bytes { 0xF0, 0x00, 0x01, 0x74, 0x03, 0x08, 0x0E, 0xF7 }));
    EXPECT_EQ (bytesOf (sysInfo), (Bytes { 0xF0, 0x00, 0x01, 0x74, 0x10, 0x47, 0x52, 0xF7 }));
}

TEST (SysExFrame, NullPayloadGivesAnEightByteFrame)
{
    juce::MidiMessage message;
    // The length of 5 is ignored when the pointer is null; otherwise the frame would have 13
    // bytes.
    EXPECT_EQ (buildSysExMessage (message, 0x20, nullptr, 5, 3), 8);
    EXPECT_EQ (message.getRawDataSize(), 8);
    EXPECT_TRUE (hasValidSysExChecksum (message));
}

TEST (SysExFrame, SeptetsPackLeastSignificantFirstAndDropHighBits)
{
    struct Case
    {
        juce::uint32 value;
        int count;
        Bytes expected;
    };

    // 1023 is 127 + 7 * 128. In 0xFFFFFFFF the fifth septet has only four bits left, hence 0x0F.
    // Bit 14 of 0x4000 lies outside two septets, so it packs as zero without an error.
    const Case cases[] = {
        { 2048, 2, { 0x00, 0x10 } },
        { 1023, 2, { 0x7F, 0x07 } },
        { 0xFFFFFFFF, 5, { 0x7F, 0x7F, 0x7F, 0x7F, 0x0F } },
        { 0x4000, 2, { 0x00, 0x00 } },
        { 0x12345678, 5, { 0x78, 0x2C, 0x51, 0x11, 0x01 } },
    };

    for (const auto& c : cases)
    {
        juce::MemoryBlock block;
        writeSeptets (block, 0, c.value, c.count);
        EXPECT_EQ (bytesOf (block), c.expected) << c.value;

        const auto readBack = readSeptets (block, 0, c.count);
        // Five septets cover all 32 bits, and shifting a 32-bit value by 35 would be undefined, so
        // that case has its own mask.
        EXPECT_EQ (readBack, c.value & (c.count >= 5 ? 0xFFFFFFFFu : (1u << (7 * c.count)) - 1)) << c.value;
    }
}

TEST (SysExFrame, ReadingPastTheEndYieldsZero)
{
    const Bytes data { 0x7F, 0x7F, 0x7F };
    const SysExView view (data.data(), 3);

    EXPECT_EQ (readSeptets (view, 1, 2), 0x3FFFu);
    // A field that is only partly inside gives 0 as a whole, not the 0x7F that could still be
    // read.
    EXPECT_EQ (readSeptets (view, 2, 2), 0u); // ends one byte past the end
    EXPECT_EQ (readSeptets (view, -1, 2), 0u);
    EXPECT_EQ (readSeptets ({}, 0, 1), 0u);
}

TEST (SysExFrame, TextStopsAtZeroAndAtTheFrameEnd)
{
    const Bytes withZero { 0xF0, 'a', 'b', 0, 'c', 0xF7 };
    const Bytes unterminated { 'x', 'y' };

    EXPECT_EQ (getStringFromSysEx (SysExView (withZero.data(), 6), 1), "ab");
    // Text also ends at F7, so the trailer does not become a character.
    EXPECT_EQ (getStringFromSysEx (SysExView (withZero.data(), 6), 4), "c");
    EXPECT_EQ (getStringFromSysEx (SysExView (unterminated.data(), 2), 0), "xy");
    EXPECT_EQ (getStringFromSysEx (SysExView (unterminated.data(), 2), 2), "");
}

TEST (SysExFrame, UserTextBecomesPrintableAscii)
{
    EXPECT_EQ (toSysExText (juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9\t1\x7f"))).toStdString(), "Caf  1 ");

    juce::uint8 field[6];
    // The literal is split because a hex escape takes every hex digit that follows: joined up, A
    // and B would become part of the second escape.
    copySysExText (juce::String (juce::CharPointer_UTF8 ("\xc3\xa9"
                                                         "AB")),
                   field,
                   6,
                   0);
    EXPECT_EQ (Bytes (field, field + 6), (Bytes { ' ', 'A', 'B', 0, 0, 0 }));
}

TEST (SysExFrame, MakerHeaderAndModel)
{
    juce::uint8 model = 0;
    EXPECT_TRUE (getDeviceSysExModel (deviceFrame (6, 0x08, {}), model));
    EXPECT_EQ (model, 6);

    const Bytes otherMaker { 0xF0, 0x00, 0x20, 0x33, 0x06, 0x08, 0x00, 0xF7 };
    EXPECT_FALSE (getDeviceSysExModel (messageOf (otherMaker), model));
    // The maker bytes are right, but the frame stops before its function byte, so the header does
    // not count as present.
    EXPECT_FALSE (hasMakerHeader (messageOf ({ 0xF0, 0x00, 0x01, 0x74, 0x06 })));
}

TEST (DeviceModel, NamesComeFromTheTable)
{
    EXPECT_EQ (getDeviceModelName (9), "");
    EXPECT_EQ (getDeviceModelName (10), "Pedalion MK II");
    EXPECT_EQ (getDeviceModelName (17), "Compacta");
    EXPECT_EQ (getDeviceModelName (-1), "");
    // Holds only while nothing run earlier in the same process has changed the global model.
    EXPECT_EQ (currentDeviceModel.load(), initialDeviceModel);
}
