// The main content component's slot operations, on a content component of
// its own (no window, no skin) with the test's panels in place.

#include "app/content/TavrinDialog.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/FixturePanels.h"
#include "tests/ir/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class SlotOperations : public ::testing::Test
{
protected:
    SlotOperations()
    {
        content.setSelectDialog (std::unique_ptr<SelectorPanel> (selector), {});
        content.setMixDialog (std::unique_ptr<MixerPanel> (mixer), {});
        content.setSaveExportDialog (std::unique_ptr<SaveExportPanel> (saveExport), {});
    }

    TavrinSession& session() { return *content.getSession(); }

    void load (int slot)
    {
        auto record = makeRecord ("/irs/slot" + juce::String (slot) + ".wav", "IR " + juce::String (slot), makeTestIR (2000, (unsigned) slot + 1));
        session().loadSlots ({ record.get() }, slot);
    }

    void clearFlags()
    {
        session().setChanged (false);
        session().clearMixChangedFlag();
    }

    bool isLoaded (int slot)
    {
        juce::String path;
        session().getSlotPath ((unsigned) slot, path);
        return path.isNotEmpty();
    }

    ScopedTestHome home;
    DeviceIOCleanup deviceIO;
    TavrinDialog content;
    FixtureSelector* selector = new FixtureSelector();
    FixtureMixer* mixer = new FixtureMixer (0, 60, 58);
    FixtureSaveExport* saveExport = new FixtureSaveExport();
};
} // namespace

TEST_F (SlotOperations, SettersWriteSlotsZeroToEightAndMarkTheSessionForAnyIndex)
{
    for (int slot : { 0, 8, 9, -1 })
    {
        clearFlags();
        content.setSlotLevel (slot, -6.5);
        EXPECT_TRUE (content.isSessionModified()) << slot;
        EXPECT_TRUE (session().isMixChanged()) << slot;
    }
    for (unsigned slot = 0; slot < TavrinSession::numSlots; ++slot)
    {
        SlotParameters p;
        session().getSlotParameters (slot, p);
        EXPECT_EQ (p.level, slot == 0 || slot == 8 ? -6.5 : 0.0) << "slot " << slot;
    }

    content.setSlotDephase (8, 4.0);
    content.setSlotDelay (8, 0.5);
    content.setSlotLowCut (8, 80.0);
    content.setSlotHighCut (8, 8000.0);
    EXPECT_EQ (content.getSlotDephase (8), 4.0);
    EXPECT_EQ (content.getSlotDelay (8), 0.5);
    EXPECT_EQ (content.getSlotLowCut (8), 80.0);
    EXPECT_EQ (content.getSlotHighCut (8), 8000.0);
    for (int outside : { 9, -1 })
    {
        content.setSlotDelay (outside, 0.7);
        EXPECT_EQ (content.getSlotDephase (outside), 0.0) << outside;
        EXPECT_EQ (content.getSlotDelay (outside), 0.0) << outside;
        EXPECT_EQ (content.getSlotLowCut (outside), 20.0) << outside;
        EXPECT_EQ (content.getSlotHighCut (outside), 20000.0) << outside;

        SlotParameters untouched;
        untouched.name = "mine";
        content.getSlotParameters (outside, untouched);
        EXPECT_EQ (untouched.name, "mine") << outside;
    }
}

TEST_F (SlotOperations, RemovingAnEmptySlotDoesNothing)
{
    load (0);
    clearFlags();
    content.removeIR (3, true);
    content.removeIR (-1, true);
    EXPECT_FALSE (content.isSessionModified());
    EXPECT_TRUE (mixer->log.isEmpty());
    EXPECT_TRUE (saveExport->log.isEmpty());
    EXPECT_TRUE (isLoaded (0));
}

TEST_F (SlotOperations, RemoveAllKeepsTheReferenceAndRemovingSlotEightTellsTheSavePanel)
{
    for (int slot : { 0, 3, 8 })
        load (slot);
    content.showSlotTools (3, true);
    clearFlags();

    content.removeAllIRs();
    EXPECT_FALSE (isLoaded (0));
    EXPECT_FALSE (isLoaded (3));
    EXPECT_TRUE (isLoaded (8));
    EXPECT_TRUE (content.isSessionModified());
    EXPECT_EQ (saveExport->log, juce::StringArray ({ "sessionSlotsCleared(false)", "sessionSlotsCleared(false)" }));
    EXPECT_EQ (mixer->log.joinIntoString (" "),
               "moveStripsBelow(3,true) setStripActive(0,false) resetStripTools(0) setStripActive(3,false) resetStripTools(3) resetStripPositions()")
        << "remove all leaves the drawers to the panels' reset";
    EXPECT_TRUE (selector->log.contains ("shiftSlotTargets(-1,false,true)"));
    EXPECT_EQ (selector->log[selector->log.size() - 1], "animateToSkinPositions()");
    EXPECT_FALSE (content.isSlotToolsOpen (3)) << "every drawer is shown closed, and is";

    saveExport->log.clear();
    content.removeIR (8, true);
    EXPECT_FALSE (isLoaded (8));
    EXPECT_EQ (saveExport->log, juce::StringArray ({ "sessionSlotsCleared(true)" }));
    EXPECT_TRUE (content.getReferenceIRPath().isEmpty());
}

TEST_F (SlotOperations, RemovingASlotWithItsDrawerOpenClosesTheDrawerOnlyWhenAsked)
{
    for (bool closeTools : { false, true })
    {
        load (2);
        content.showSlotTools (2, true);
        mixer->log.clear();
        content.removeIR (2, closeTools);
        EXPECT_FALSE (isLoaded (2));
        EXPECT_EQ (content.isSlotToolsOpen (2), ! closeTools) << closeTools;
        EXPECT_EQ (mixer->log.contains ("closeStripTools(2)"), closeTools);
        EXPECT_EQ (mixer->log.contains ("moveStripsBelow(2,false)"), closeTools) << "the strips below move back up";
        content.showSlotTools (2, false);
    }
}

TEST_F (SlotOperations, MixerWideSwitchesReachPreferencesSessionAndPanels)
{
    load (0);
    struct Case
    {
        ProcessingMode mode;
        int stored;
    } const modes[] = { { ProcessingMode::none, 1 }, { ProcessingMode::minimumPhase, 3 }, { ProcessingMode::autoTrim, 2 } };
    session().setSlotProcessingMode (0, ProcessingMode::autoTrim);
    for (auto& c : modes)
    {
        content.setDefaultProcessingMode (c.mode);
        EXPECT_EQ (static_cast<int> (content.getPreferences()->defaultProcessingMode), c.stored);
        SlotParameters empty, loaded;
        session().getSlotParameters (5, empty);
        session().getSlotParameters (0, loaded);
        EXPECT_EQ (empty.processingMode, c.mode) << "every empty slot takes the new mode";
        EXPECT_EQ (loaded.processingMode, ProcessingMode::autoTrim) << "a loaded slot keeps its own";
    }

    content.setOutputFormat (OutputFormat::standard);
    EXPECT_EQ (content.getPreferences()->outputFormat, 1);
    content.setOutputFormat (OutputFormat::lumaspan);
    EXPECT_EQ (content.getPreferences()->outputFormat, 2);

    const bool soloBefore = content.isSingleSoloMode();
    content.toggleSingleSoloMode();
    EXPECT_NE (content.isSingleSoloMode(), soloBefore);
    EXPECT_EQ (mixer->singleSolo, content.isSingleSoloMode());

    content.toggleAnimation();
    EXPECT_EQ (content.getAnimationTime(), 0);
    EXPECT_EQ (mixer->animationTime, 0);
    EXPECT_EQ (selector->animationTime, 0);
    EXPECT_FALSE (content.getPreferences()->enableAnimation);
    content.toggleAnimation();
    EXPECT_EQ (selector->animationTime, 150);
    EXPECT_TRUE (content.getPreferences()->enableAnimation);

    content.resetTransferButtons();
    EXPECT_TRUE (selector->log.contains ("cancelPendingTransfers()"));
    EXPECT_EQ (saveExport->log, juce::StringArray ({ "cancelPendingTransfer()" }));
    content.setSelectedSlot (4, 2);
    content.unsoloOthers (4);
    content.clearSelectedParameter();
    EXPECT_EQ (mixer->log.joinIntoString (" "), "setSelectedSlot(4,2) unsoloOthers(4) clearSelection()");
    EXPECT_TRUE (selector->log.contains ("setSelectedSlot(4,2)"));
}
