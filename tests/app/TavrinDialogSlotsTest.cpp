// The main content component's side of slot editing, on a content component
// of its own (no window) with the test's panels in place: the drawers
// it keeps for the slot editor, the commands' names and the animation switch.

#include "app/content/TavrinDialog.h"
#include "app/shell/TavrinCommandTarget.h"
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

    TavrinSession& session() { return program.getSession(); }

    void load (int slot)
    {
        auto record = makeRecord ("/irs/slot" + juce::String (slot) + ".wav", "IR " + juce::String (slot), makeTestIR (2000, (unsigned) slot + 1));
        session().loadSlots ({ record.get() }, slot);
    }

    bool isLoaded (int slot)
    {
        juce::String path;
        session().getSlotPath ((unsigned) slot, path);
        return path.isNotEmpty();
    }

    ScopedTestHome home;
    ProgramContent parts;
    TavrinProgram& program = parts.program;
    TavrinDialog& content = parts.content;
    FixtureSelector* selector = new FixtureSelector();
    FixtureMixer* mixer = new FixtureMixer (0, 60, 58);
    FixtureSaveExport* saveExport = new FixtureSaveExport();
};
} // namespace

TEST_F (SlotOperations, RemoveAllShowsEveryDrawerClosedAndTheFlagsFollow)
{
    for (int slot : { 0, 3, 8 })
        load (slot);
    program.getSelectMix().showSlotTools (3, true);

    program.getSlotEditor().removeAllIRs();
    EXPECT_FALSE (isLoaded (0));
    EXPECT_TRUE (isLoaded (8));
    EXPECT_EQ (mixer->log.joinIntoString (" "),
               "moveStripsBelow(3,true) setStripActive(0,false) resetStripTools(0) setStripActive(3,false) resetStripTools(3) resetStripPositions()")
        << "remove all leaves the drawers to the panels' reset";
    EXPECT_FALSE (program.getSelectMix().isSlotToolsOpen (3)) << "every drawer is shown closed, and is";
}

TEST_F (SlotOperations, RemovingASlotWithItsDrawerOpenClosesTheDrawerOnlyWhenAsked)
{
    for (bool closeTools : { false, true })
    {
        load (2);
        program.getSelectMix().showSlotTools (2, true);
        mixer->log.clear();
        program.getSlotEditor().removeIR (2, closeTools);
        EXPECT_FALSE (isLoaded (2));
        EXPECT_EQ (program.getSelectMix().isSlotToolsOpen (2), ! closeTools) << closeTools;
        EXPECT_EQ (mixer->log.contains ("closeStripTools(2)"), closeTools);
        EXPECT_EQ (mixer->log.contains ("moveStripsBelow(2,false)"), closeTools) << "the strips below move back up";
        program.getSelectMix().showSlotTools (2, false);
    }
}

TEST_F (SlotOperations, CommandsReachTheSlotEditorAndAnimationReachesBothPanels)
{
    const bool soloBefore = program.getSlotEditor().isSingleSoloMode();
    program.getSlotEditor().toggleSingleSoloMode();
    EXPECT_NE (program.getSlotEditor().isSingleSoloMode(), soloBefore);
    EXPECT_EQ (mixer->singleSolo, program.getSlotEditor().isSingleSoloMode());

    program.getSelectMix().toggleAnimation();
    EXPECT_FALSE (program.getSelectMix().isAnimationEnabled());
    EXPECT_EQ (mixer->animationTime, 0);
    EXPECT_EQ (selector->animationTime, 0);
    EXPECT_FALSE (program.getPreferences().enableAnimation);
    program.getSelectMix().toggleAnimation();
    EXPECT_EQ (selector->animationTime, 150);
    EXPECT_TRUE (program.getPreferences().enableAnimation);

    program.getSlotEditor().setSlotLevel (0, -6.0);
    EXPECT_EQ (saveExport->log, juce::StringArray ({ "mixEdited()" })) << "the save panel in place is the editor's";
}
