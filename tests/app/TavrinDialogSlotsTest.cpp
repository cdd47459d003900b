// The main content component's side of slot editing, on a content component
// of its own (no window) with the program's panels in place: the drawers
// it keeps for the slot editor, the commands' names and the animation switch.

#include "app/content/TavrinDialog.h"
#include "app/shell/TavrinCommandTarget.h"
#include "tests/app/AppTestSupport.h"
#include "tests/ir/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// The fixture drives a whole program without a window. Its members depend on their order: the test
// home is built before the program and outlives it, and the references are bound only once the
// parts exist.
class SlotOperations : public ::testing::Test
{
protected:
    TavrinSession& session() { return program.getSession(); }

    // Fills one slot by giving the session a list of a single record whose first slot is the one
    // asked for. Slot 3 gets the path /irs/slot3.wav and the name "IR 3". The record is owned here
    // and is released when the call returns.
    void load (int slot)
    {
        auto record = makeRecord ("/irs/slot" + juce::String (slot) + ".wav", "IR " + juce::String (slot), makeTestIR (2000, (unsigned) slot + 1));
        session().loadSlots ({ record.get() }, slot);
    }

    // The path starts out empty, so a slot counts as loaded only if the session fills in a path
    // for it.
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
    MixDialog& mixer = program.getPanels().mixer;
};
} // namespace

TEST_F (SlotOperations, RemoveAllShowsEveryDrawerClosedAndTheFlagsFollow)
{
    // Slot 8 is loaded beside 0 and 3 because it must survive: removing all the IRs clears 0 and 3
    // and leaves 8 in place.
    for (int slot : { 0, 3, 8 })
        load (slot);
    // Each try refreshes the mixer from the session before it looks at strip 3, since the strip
    // shows a load only after a refresh.
    ASSERT_TRUE (runMessagesUntil ([&]
                                   {
                                       mixer.refreshFromSession (&session());
                                       return mixer.getStrip (3)->isActive(); },
                                   3000));
    // Taken while the drawer is still closed, so it serves both as the base for the shift of one
    // drawer height and as the place strip 4 must return to.
    const auto skinPlace = mixer.getStripPosition (4);
    program.getSelectMix().showSlotTools (3, true);
    ASSERT_EQ (mixer.getStripPosition (4).y, skinPlace.y + MixerPanel::drawerHeight);

    program.getSlotEditor().removeAllIRs();
    EXPECT_FALSE (isLoaded (0));
    EXPECT_TRUE (isLoaded (8));
    EXPECT_FALSE (mixer.getStrip (3)->isActive());
    EXPECT_EQ (mixer.getStripPosition (4), skinPlace) << "remove all leaves the drawers to the panels' reset";
    EXPECT_FALSE (program.getSelectMix().isSlotToolsOpen (3)) << "every drawer is shown closed, and is";
}

TEST_F (SlotOperations, RemovingASlotWithItsDrawerOpenClosesTheDrawerOnlyWhenAsked)
{
    for (bool closeTools : { false, true })
    {
        load (2);
        program.getSelectMix().showSlotTools (2, true);
        // Measured with the drawer open: strip 3 must then rise by one drawer height when the
        // drawer is to close, and stay put when it is not.
        const auto below = mixer.getStripPosition (3);
        program.getSlotEditor().removeIR (2, closeTools);
        EXPECT_FALSE (isLoaded (2));
        EXPECT_EQ (program.getSelectMix().isSlotToolsOpen (2), ! closeTools) << closeTools;
        EXPECT_EQ (mixer.getStripPosition (3).y, below.y - (closeTools ? MixerPanel::drawerHeight : 0)) << "the strips below move back up";
        // The pass that keeps the drawer leaves it open, so it is closed here and the next pass
        // starts from the same layout.
        program.getSelectMix().showSlotTools (2, false);
    }
}

TEST_F (SlotOperations, CommandsReachTheSlotEditorAndTheAnimationSwitchThePreferences)
{
    // Compared with the earlier value, so the check holds whichever solo mode the program starts
    // in. The animation checks below do need it to start switched on.
    const bool soloBefore = program.getSlotEditor().isSingleSoloMode();
    program.getSlotEditor().toggleSingleSoloMode();
    EXPECT_NE (program.getSlotEditor().isSingleSoloMode(), soloBefore);

    program.getSelectMix().toggleAnimation();
    EXPECT_FALSE (program.getSelectMix().isAnimationEnabled());
    EXPECT_FALSE (program.getPreferences().enableAnimation);
    program.getSelectMix().toggleAnimation();
    EXPECT_TRUE (program.getPreferences().enableAnimation);
}
