// What the engine keeps about the unit: slot labels in the older units'
// one-run numbering, cab-name lists, the preset, and the parameter changes
// the cab easy-setup asks for.

#include "device/transactions/ConnectedDeviceData.h"

#include <gtest/gtest.h>

namespace
{
// An older unit (model 3, later firmware) with 512 user slots and a cab list
// of 612 names: 100 factory cabs, then 512 user cabs; four scratchpads.
ConnectedDeviceData makeOlderUnit (int names = 612)
{
    ConnectedDeviceData data;
    data.identified = true;
    // The two model fields are set alike because the methods look at different ones: the
    // third-generation labels below are driven through deviceInfo.modelByte, the cab selections
    // through identifiedModel.
    data.identifiedModel = 3;
    data.deviceInfo.modelByte = 3;
    data.deviceInfo.majorVersion = 21;
    data.deviceInfoValid = true;
    data.systemInfo = { 1, 0, 512, 0 };
    data.systemInfoValid = true;

    for (int i = 0; i < names; ++i)
        data.cabList.add ({ i, "CAB " + juce::String (i), static_cast<juce::uint8> (i & 1) });
    // Scratchpad slots carry on from the last cab, 611, in the same numbering.
    for (int i = 0; i < 4; ++i)
        data.scratchpadList.add ({ 612 + i, "PAD " + juce::String (i), 0 });
    return data;
}

TEST (ConnectedDeviceData, OlderUnitLabelsCountFactoryUserAndScratchpadSlots)
{
    const auto data = makeOlderUnit();
    EXPECT_EQ (data.getFactoryCount(), 100);
    EXPECT_EQ (data.getScratchpadBaseSlot(), 612);

    // The label restarts at 1 in each group: index 100 less 100 factory cabs gives U001, and 612
    // less the scratchpad base of 612 gives S001. The rows sit on both sides of each border, and
    // 616 lies just past the fourth scratchpad.
    const struct
    {
        int index;
        bool exists;
        const char* label;
    } cases[] = {
        { 0, true, "F001" },
        { 99, true, "F100" },
        { 100, true, "U001" },
        { 611, true, "U512" },
        { 612, true, "S001" },
        { 615, true, "S004" },
        { 616, false, "" },
    };
    for (const auto& c : cases)
    {
        juce::String name, label;
        EXPECT_EQ (data.formatCabSlotLabel (c.index, name, label), c.exists) << c.index;
        EXPECT_EQ (label, c.label) << c.index;
    }
}

TEST (ConnectedDeviceData, LabelNamesAreTrimmedCapitalisedOrEmpty)
{
    auto data = makeOlderUnit();
    data.cabList.getReference (5).name = "   ";
    data.cabList.getReference (6).name = " 4X12 GREEN ";
    data.cabList.getReference (200).name = " MY CAB ";
    data.scratchpadList.getReference (0).name = "";

    // Entries 5 and 6 are factory cabs, whose names are trimmed and recased, so "4X12 GREEN"
    // becomes "4x12 Green". Entry 200 is a user cab and is only trimmed. A name of nothing but
    // blanks counts as empty, just like one with no characters.
    const struct
    {
        int index;
        const char* name;
    } cases[] = {
        { 5, "EMPTY" },
        { 6, "4x12 Green" },
        { 200, "MY CAB" }, // user names stay as the user wrote them
        { 612, "EMPTY" },
    };
    for (const auto& c : cases)
    {
        juce::String name, label;
        ASSERT_TRUE (data.formatCabSlotLabel (c.index, name, label));
        EXPECT_EQ (name, c.name) << c.index;
    }
}

TEST (ConnectedDeviceData, UserListAndRenamesUseUserSlotNumbers)
{
    auto data = makeOlderUnit();
    juce::StringArray names;
    juce::Array<juce::int16> slots;
    juce::Array<juce::uint8> flags;
    // User slots are counted from 0 after the factory cabs, so slot 0 is list entry 100 and slot
    // 511 is entry 611.
    data.getUserCabList (names, slots, flags);
    ASSERT_EQ (names.size(), 512);
    EXPECT_EQ (names[0], "CAB 100");
    EXPECT_EQ (slots[0], 0);
    EXPECT_EQ (slots[511], 511);
    // User slot 1 is list entry 101, whose flag is its lowest bit, 1. A list read from the factory
    // cabs on would also give 1 here, so it is the name check above that proves the offset.
    EXPECT_EQ (flags[1], 1);

    data.setUserCabName (0, "Renamed");
    EXPECT_EQ (data.cabList[100].name, "Renamed");
    EXPECT_EQ (data.cabList[100].slot, 100) << "slot and flag stay";

    // Both numbers are one past the last valid slot. Such a rename is ignored and must not make
    // either list grow.
    data.setUserCabName (512, "Nowhere");
    data.setScratchpadCabName (4, "Nowhere");
    EXPECT_EQ (data.cabList.size(), 612);
    EXPECT_EQ (data.scratchpadList.size(), 4);
}

TEST (ConnectedDeviceData, StoredNamesAreCutAt31BytesOnACharacterBoundary)
{
    auto data = makeOlderUnit();
    data.setScratchpadCabName (0, juce::String::repeatedString ("x", 40));
    EXPECT_EQ (data.scratchpadList[0].name, juce::String::repeatedString ("x", 31));

    // 30 ASCII bytes and a two-byte character would end at byte 32: the
    // character goes whole.
    const auto accented = juce::String::repeatedString ("a", 30) + juce::String::charToString (0x00E9);
    data.setScratchpadCabName (1, accented);
    EXPECT_EQ (data.scratchpadList[1].name, juce::String::repeatedString ("a", 30));

    // 29 ASCII bytes and a two-byte character make exactly 31 bytes, so nothing is cut.
    const auto fits = juce::String::repeatedString ("a", 29) + juce::String::charToString (0x00E9);
    data.setScratchpadCabName (2, fits);
    EXPECT_EQ (data.scratchpadList[2].name, fits);
}

TEST (ConnectedDeviceData, ThirdGenerationLabelsByBank)
{
    ConnectedDeviceData data;
    // The prefix depends on model and bank together: bank 3 is U2 on model 16 but L on model 17. A
    // bank without a prefix, such as 9 on model 17, still gets its number, which is the slot index
    // plus 1 in four digits.
    const struct
    {
        int model;
        int bank;
        const char* label;
    } cases[] = {
        { 16, 3, "U2.0001" },
        { 17, 3, "L.0001" },
        { 16, 5, "S.0001" },
        { 17, 9, "0001" },
    };
    for (const auto& c : cases)
    {
        data.deviceInfo.modelByte = static_cast<juce::uint8> (c.model);
        juce::String name, label;
        // No cab names have been stored, yet the call succeeds: the label does not depend on a
        // name being there.
        ASSERT_TRUE (data.formatV3CabSlotLabel (c.bank, 0, name, label));
        EXPECT_EQ (label, c.label);
    }
    // Model 6 has no labels by bank, so the call reports failure.
    data.deviceInfo.modelByte = 6;
    juce::String name, label;
    EXPECT_FALSE (data.formatV3CabSlotLabel (0, 0, name, label));
}

TEST (ConnectedDeviceData, LegacySelectionsPutScratchpadsIntoCabBlocks)
{
    const auto data = makeOlderUnit();
    CabEasySetupInfo info;
    info.used[0] = info.used[1] = info.used[3] = true;
    info.choice[0] = 2;
    info.choice[1] = 4; // no such scratchpad: nothing for it
    info.choice[2] = 1; // not used: nothing for it
    info.choice[3] = 0;

    const auto changes = data.buildLegacyCabSelections (info);
    ASSERT_EQ (changes.size(), 4);
    // A used cab with a valid choice gives two changes, the scratchpad's slot and then a 0 for the
    // next parameter. Cab 0 with choice 2 gives 612 + 2 = 614 in block 108; cab 3 with choice 0
    // gives 612 in block 109, parameter 2. Cabs 1 and 2 add nothing, which leaves four.
    const ParamChange expected[] = {
        { 108, 0, 614, 1 },
        { 108, 1, 0, 1 },
        { 109, 2, 612, 1 },
        { 109, 3, 0, 1 },
    };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (changes[i].blockId, expected[i].blockId) << i;
        EXPECT_EQ (changes[i].parameterId, expected[i].parameterId) << i;
        EXPECT_EQ (changes[i].value, expected[i].value) << i;
        EXPECT_EQ (changes[i].mode, expected[i].mode) << i;
    }

    EXPECT_TRUE (data.buildLegacyCabSelections (CabEasySetupInfo {}).isEmpty());
}

TEST (ConnectedDeviceData, ThirdGenerationSelectionsFollowTheModel)
{
    ConnectedDeviceData data;
    CabEasySetupInfo info;
    for (int i = 0; i < 4; ++i)
    {
        info.used[i] = true;
        // The choices 15, 14, 13 and 12 all differ, so a value in the result can be traced to its
        // location.
        info.choice[i] = 15 - i;
    }

    data.identifiedModel = 17;
    const auto compact = data.buildV3CabSelections (info, 70);
    ASSERT_EQ (compact.size(), 4) << "model 17 has two locations";
    // Changes come in pairs, one pair for each location. The first entry carries 4 on this model
    // and the second the choice, here 15 for location 0. The parameter of the second entry is 4
    // plus the location: 4 in entry 1 and 5 in entry 3.
    EXPECT_EQ (compact[0].value, 4);
    EXPECT_EQ (compact[1].parameterId, 4);
    EXPECT_EQ (compact[1].value, 15);
    EXPECT_EQ (compact[3].parameterId, 5);

    data.identifiedModel = 16;
    const auto full = data.buildV3CabSelections (info, 70);
    ASSERT_EQ (full.size(), 8);
    // Entry 6 opens the pair of location 3, hence parameter 3. Its value is 5 on model 16 where
    // model 17 has 4, and the block is the one passed in.
    EXPECT_EQ (full[6].blockId, 70);
    EXPECT_EQ (full[6].parameterId, 3);
    EXPECT_EQ (full[6].value, 5);
    EXPECT_EQ (full[7].mode, ParamChange::thirdGenerationMode);

    // A model that is not of the third generation gets an empty list, even with all four cabs in
    // use.
    data.identifiedModel = 6;
    EXPECT_TRUE (data.buildV3CabSelections (info, 70).isEmpty());
}

TEST (ConnectedDeviceData, PresetNumberNeedsAPatchAnswer)
{
    auto data = makeOlderUnit();
    juce::uint16 number = 0, second = 0;
    // Identity and system info are filled in, but without a patch number there is no preset to
    // report.
    EXPECT_FALSE (data.getCurrentPresetNumber (number, second));

    data.patchNumber = 130;
    data.displayOffset = 1;
    data.sceneNumber = 2;
    ASSERT_TRUE (data.getCurrentPresetNumber (number, second));
    // The number shown includes the display offset, 130 + 1, while the second value is the scene
    // number as stored.
    EXPECT_EQ (number, 131);
    EXPECT_EQ (second, 2);

    data.clearPreset();
    EXPECT_FALSE (data.getCurrentPresetNumber (number, second));
}

TEST (ConnectedDeviceData, CabBlockDescriptionReadsTheReportedCabs)
{
    auto data = makeOlderUnit();
    data.grid.assign ({ 108, 109 }, { 0, 0 });
    // Block 108's state word has bit 1 clear: its parameters are in list 1.
    data.blockStates.add ({ { 108, 0, 0, 0x01 } });

    // Files an entry for block 108 under list 1, the list that the state word above selects; the
    // description has to look there to find it.
    const auto report = [&] (int parameter, int value, const char* text)
    {
        DeviceParamEntry e;
        e.blockId = 108;
        e.parameterId = static_cast<juce::uint16> (parameter);
        e.value = static_cast<juce::uint16> (value);
        e.text = text;
        data.stateModel.updateParam (1, e);
    };
    // Parameter 0 names the left cab and parameter 2 the right one, both in the older units'
    // single numbering: 100 is the first user cab, 613 the second scratchpad. The scratchpad's
    // "PAD 1" comes out recased as "Pad 1", the user cab's name unchanged.
    report (0, 100, "");
    report (2, 613, "");
    report (12, 0, "Stereo");

    bool hasLeft = false, hasRight = false;
    juce::String left, right;
    ASSERT_TRUE (data.getCabBlockDescription (108, hasLeft, left, hasRight, right));
    EXPECT_TRUE (hasLeft);
    EXPECT_EQ (left, "U001: CAB 100");
    EXPECT_TRUE (hasRight);
    EXPECT_EQ (right, "S002: Pad 1");

    EXPECT_TRUE (data.getCabBlockDescription (109, hasLeft, left, hasRight, right)) << "in the grid, nothing reported";
    EXPECT_FALSE (hasLeft);
    // Block 110 is not in the grid, and that makes the call fail; a block in the grid with no
    // reported parameters still succeeds, without a left cab.
    EXPECT_FALSE (data.getCabBlockDescription (110, hasLeft, left, hasRight, right));
}
} // namespace
