// What the engine reads from a third-generation preset: the cab block's four
// locations, the preset number and name, with every index from the unit
// checked against the data it indexes.

#include "device/transactions/V3PresetData.h"

#include <gtest/gtest.h>

namespace
{
void put32 (juce::uint8* bytes, int offset, juce::uint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<juce::uint8> (value >> (8 * i));
}

// A cab block on channel `channel` with `perChannel` parameters per channel;
// cab i of every channel sits in bank i at slot 10 * channel + i.
V3PresetData makePreset (juce::uint32 channel, juce::uint32 perChannel, int numValues)
{
    V3PresetData preset;
    preset.cabBlockInfo[0] = 62;
    put32 (preset.cabBlockInfo, 16, channel);
    put32 (preset.cabBlockInfo, 28, perChannel);
    preset.cabBlockParameters.blockId = 62;
    for (int i = 0; i < numValues; ++i)
    {
        const auto inChannel = perChannel > 0 ? static_cast<juce::uint32> (i) % perChannel : 0;
        const auto ofChannel = perChannel > 0 ? static_cast<juce::uint32> (i) / perChannel : 0;
        preset.cabBlockParameters.values.add (static_cast<int> (inChannel < 4 ? inChannel : 10 * ofChannel + inChannel - 4));
    }
    return preset;
}

const V3PresetData::SlotLabeller labeller = [] (int bank, int slot, juce::String& name, juce::String& label)
{
    label = "B" + juce::String (bank) + "." + juce::String (slot);
    name = "Cab";
    return true;
};

TEST (V3PresetData, CabInfo_LabelsEachLocationByBlockChannelAndCab)
{
    struct Case
    {
        int model;
        const char* current[4];
    };
    const Case cases[] = {
        { 16, { "B0.20: Cab", "B1.21: Cab", "B2.22: Cab", "B3.23: Cab" } },
        { 17, { "B0.20: Cab", "B1.21: Cab", "--", "--" } },
    };

    for (const auto& c : cases)
    {
        CabEasySetupInfo info;
        ASSERT_TRUE (makePreset (2, 10, 40).getPresetCabInfo (c.model, labeller, info)) << c.model;
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_TRUE (info.used[i]);
            EXPECT_EQ (info.label[i], "Cab 1: C-" + juce::String (i + 1));
            EXPECT_EQ (info.currentCab[i], c.current[i]) << "model " << c.model << " location " << i;
        }
    }
}

// Channel letters stop at 'Z', and the banks and slots of the channel must lie
// within the parameters the unit sent; anything else leaves the record alone.
TEST (V3PresetData, CabInfo_RefusesLayoutsTheDataCannotHold)
{
    struct Case
    {
        const char* what;
        int model;
        V3PresetData preset;
    };
    auto noCabBlock = makePreset (0, 10, 40);
    noCabBlock.cabBlockParameters.blockId = 0;

    const Case cases[] = {
        { "an older model", 7, makePreset (0, 10, 40) },
        { "no cab block", 16, noCabBlock },
        { "channel past Z", 16, makePreset (26, 10, 400) },
        { "slots past the values", 16, makePreset (3, 10, 37) },
        { "model 17 slots past the values", 17, makePreset (3, 10, 35) },
        { "a huge channel stride", 16, makePreset (1, 0xFFFFFFFF, 40) },
    };

    for (const auto& c : cases)
    {
        CabEasySetupInfo info;
        EXPECT_FALSE (c.preset.getPresetCabInfo (c.model, labeller, info)) << c.what;
        EXPECT_FALSE (info.used[0]) << c.what;
        EXPECT_TRUE (info.label[0].isEmpty()) << c.what;
    }

    CabEasySetupInfo info;
    EXPECT_TRUE (makePreset (3, 10, 36).getPresetCabInfo (17, labeller, info)) << "model 17 reads only cabs 1 and 2";
}

TEST (V3PresetData, PresetNumberAndName)
{
    V3PresetData preset;
    preset.presetBlock[0] = 0x2C;
    preset.presetBlock[1] = 0x01;
    preset.presetBlock[8] = 3;
    preset.workerPresetValue = 12;
    juce::uint16 number = 0, second = 0;
    preset.getCurrentPresetNumber (number, second);
    EXPECT_EQ (number, 300 + 12);
    EXPECT_EQ (second, 3);

    std::fill (preset.presetBlock + 16, preset.presetBlock + 80, 'x');
    EXPECT_EQ (preset.getPresetName(), juce::String::repeatedString ("x", 32)) << "read within its 32 bytes";
    // A character the field's end cuts in two is not finished by the byte after it.
    preset.presetBlock[46] = 0xE2;
    preset.presetBlock[47] = 0x82;
    preset.presetBlock[48] = 0xAC;
    EXPECT_EQ (preset.getPresetName(), juce::String::repeatedString ("x", 30) + juce::String (juce::CharPointer_UTF8 ("\xc3\xa2\xe2\x80\x9a")));

    preset.presetBlock[16] = 0x07;
    EXPECT_TRUE (preset.getPresetName().isEmpty());
}
} // namespace
