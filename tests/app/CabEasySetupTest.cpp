// The cab easy setup without a window: the engine on the emulated unit, and
// the easy-setup panel as a stand-in that hands back the test's choices.

#include "app/connection/CabEasySetup.h"
#include "device/protocol/SysExFunction.h"
#include "tests/app/EasySetupChoices.h"
#include "tests/support/EngineRig.h"

#include <gtest/gtest.h>

TEST (CabEasySetup, APresetsCabsFillTheRecordAndOnlyAcceptedChoicesReachTheUnit)
{
    // An older unit: blocks 108 and 109 hold the preset's two stereo cabs, and
    // "Cab 0" on are its 512 user and 100 factory cabs.
    EngineRig rig (6, EmulatedConnection::Transport::inMemory, 2000);
    ASSERT_TRUE (rig.isLinked());
    auto& unit = rig.unit();
    VortanEmulator::Preset preset;
    preset.name = "Crunch Stack";
    // The unit counts presets from zero and the record from one, so 41 here is expected as 42
    // below.
    preset.patchNumber = 41;
    preset.grid = { { 108, 0 }, { 109, 0 } };
    preset.blockStates = { 0x6C000001u, 0x6D000001u };
    // In each entry the block comes first, then the parameter, then its value. Parameters 0 and 2
    // of the two blocks hold cabs 100, 101, 102 and 103 in turn, which is why location n is later
    // expected to show "Cab 100 + n".
    preset.params = { { 108, 0, 100, 0, 0, 0, "" }, { 108, 2, 101, 0, 0, 0, "" }, { 108, 12, 1, 0, 0, 0, "Stereo" }, { 109, 0, 102, 0, 0, 0, "" }, { 109, 2, 103, 0, 0, 0, "" }, { 109, 12, 1, 0, 0, 0, "Stereo" } };
    unit.setPreset (preset);
    unit.setUserCabSlots (512);
    juce::StringArray cabNames;
    for (int i = 0; i < 612; ++i)
        cabNames.add ("Cab " + juce::String (i));
    unit.setCabNames (cabNames);
    // The pads start at 612, the first number after the cabs named 0 to 611.
    unit.setScratchpads (612, { "PAD A", "PAD B", "PAD C", "PAD D" });
    ASSERT_TRUE (rig.identify());
    // The names are fetched before the preset is read, as the record is checked for cab names and
    // not numbers.
    rig.comm.startRefreshCabNames();
    ASSERT_TRUE (rig.runUntilIdle());

    CabEasySetup setup (rig.comm);
    EXPECT_TRUE (setup.shouldShow()) << "shown after a preset load until the user says otherwise";
    ASSERT_TRUE (rig.comm.startLoadPreset());
    ASSERT_TRUE (rig.runUntilIdle());
    setup.readCabBlockSetup();
    const auto& record = setup.getInfo();
    EXPECT_EQ (record.presetName, "Crunch Stack");
    EXPECT_EQ (record.presetNumber, 42);
    for (int location = 0; location < CabEasySetupInfo::numLocations; ++location)
    {
        EXPECT_TRUE (record.used[location]) << location << " " << record.currentCab[location];
        // Only the end is compared, which leaves room for text in front of the cab's name.
        EXPECT_TRUE (record.currentCab[location].endsWith ("Cab " + juce::String (100 + location))) << record.currentCab[location];
    }

    EasySetupChoices panel;
    setup.show (panel, 4);
    EXPECT_EQ (panel.shown.presetName, "Crunch Stack");
    EXPECT_EQ (panel.shownScratchpads, 4);
    EXPECT_TRUE (panel.holder.isAlwaysOnTop());

    // Cancel sends nothing; OK sends the chosen pad to the unit.
    auto choices = record;
    // Location 2 is the first cab of the second block: block 109, parameter 0, which holds cab 102
    // until the choice is accepted.
    choices.choice[2] = 1;
    panel.chosen = choices;
    // Counted before either answer, so the growth checked after OK is not mistaken for frames sent
    // while loading.
    const auto paramSetsBefore = unit.countReceivedFrames (SYSEX_PARAM_SET);
    setup.finished (&panel, false);
    EXPECT_FALSE (panel.holder.isAlwaysOnTop());
    EXPECT_FALSE (rig.comm.isBusy());
    EXPECT_EQ (setup.getInfo().choice[2], CabEasySetupInfo::noChange);

    // The panel still holds the same choices, so the accept flag is all that differs from the
    // cancelled call.
    setup.finished (&panel, true);
    ASSERT_TRUE (rig.runUntilIdle());
    EXPECT_EQ (rig.comm.getTransaction (TransactionId::setMultipleParamsLegacy).getResult(), TransactionResult::done);
    EXPECT_GT (unit.countReceivedFrames (SYSEX_PARAM_SET), paramSetsBefore);
    int secondBlockLeftCab = -1;
    // Reads the emulated unit's own preset rather than the setup's record, to see what arrived
    // there.
    for (const auto& param : unit.getPreset().params)
        if (param.blockId == 109 && param.parameterId == 0)
            secondBlockLeftCab = param.value;
    EXPECT_NE (secondBlockLeftCab, 102) << "the unit's second block now holds the chosen pad";
    EXPECT_EQ (setup.getInfo().choice[2], 1);
}
