// The slot editor without a window: a real session, engine and preferences,
// the test's panels, and drawers that are only flags.

#include "app/mixer/SlotEditor.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/FixturePanels.h"
#include "tests/app/PanelRigParts.h"
#include "tests/ir/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Plays the editor's host and also owns the fixture panels whose logs the tests read. The panel
// set is declared ahead of the three references because they bind to its parts.
class Drawers : public SlotEditor::Host
{
public:
    FixturePanelSet panels { 0, 60, 58 };
    FixtureSelector& selector = panels.selector;
    FixtureMixer& mixer = panels.mixer;
    FixtureSaveExport& saveExport = panels.saveExport;
    std::array<bool, TavrinSession::numMixerSlots> open {};
    juce::StringArray log;

    // A slot number without a drawer, such as -1, answers closed instead of indexing past the
    // array.
    bool isSlotToolsOpen (int slot) const override { return slot >= 0 && slot < (int) open.size() && open[(size_t) slot]; }
    void showSlotTools (int slot, bool isOpen) override
    {
        // Tests compare this text literally, so closing slot 2 must read "showSlotTools(2,false)".
        log.add ("showSlotTools(" + juce::String (slot) + "," + (isOpen ? "true" : "false") + ")");
        open[(size_t) slot] = isOpen;
    }
    void showAllDrawersClosed() override
    {
        log.add ("showAllDrawersClosed()");
        open.fill (false);
    }
};

// GoogleTest builds a new fixture for each test, so slots, logs and preferences never carry over
// from one test to the next.
class SlotEditing : public ::testing::Test
{
protected:
    // Starting from none keeps autoTrim, which the tests use as their marker value, from being the
    // default mode in the preferences.
    SlotEditing() { preferences.defaultProcessingMode = ProcessingMode::none; }

    // Gives each slot its own path, name and impulse response. Slot 8, for example, gets
    // "/irs/slot8.wav", which the remove-all test expects back as the reference path.
    void load (int slot)
    {
        auto record = makeRecord ("/irs/slot" + juce::String (slot) + ".wav", "IR " + juce::String (slot), makeTestIR (2000, (unsigned) slot + 1));
        session.loadSlots ({ record.get() }, slot);
    }

    // Called after the setup steps, so that what a test then finds comes from the editor call
    // under test. The mixer, selector and host logs are left alone; a test that reuses those must
    // clear them itself.
    void clearFlags()
    {
        session.setChanged (false);
        session.clearMixChangedFlag();
        host.saveExport.log.clear();
    }

    // A slot counts as loaded when its path is not empty. The path starts out empty, so a slot for
    // which the session writes nothing counts as unloaded.
    bool isLoaded (int slot)
    {
        juce::String path;
        session.getSlotPath ((unsigned) slot, path);
        return path.isNotEmpty();
    }

    SlotParameters parameters (int slot)
    {
        SlotParameters p;
        session.getSlotParameters ((unsigned) slot, p);
        return p;
    }

    // Declaration order matters from here to the editor: C++ builds members from top to bottom and
    // destroys them in reverse. The owner needs the preferences, the session needs the owner, and
    // the editor needs nearly all of them, so it comes last.
    ScopedTestHome home;
    AppPreferences preferences;
    PreferencesOwner owner { preferences };
    TavrinSession session { &owner };
    TavrinProcessing processing;
    Drawers host;
    SlotEditor editor { session, processing, preferences, host.panels.faces(), host };
};
} // namespace

TEST_F (SlotEditing, EachSetterWritesSlotsZeroToEightMarksTheSessionAndTellsTheSavePanel)
{
    // Each row pairs a write with a check of the one field it should change. Rows may leave their
    // values behind because no check looks at another row's field, but a value must differ from
    // the field's default, or untouched slots would seem written.
    struct Setter
    {
        const char* name;
        std::function<void (SlotEditor&, int)> write;
        std::function<bool (const SlotParameters&)> written;
    } const setters[] = {
        { "level", [] (SlotEditor& e, int s)
          { e.setSlotLevel (s, -6.5); },
          [] (const SlotParameters& p)
          { return p.level == -6.5; } },
        { "mode", [] (SlotEditor& e, int s)
          { e.setSlotProcessingMode (s, ProcessingMode::autoTrim); },
          [] (const SlotParameters& p)
          { return p.processingMode == ProcessingMode::autoTrim; } },
        { "dephase", [] (SlotEditor& e, int s)
          { e.setSlotDephase (s, 4.0); },
          [] (const SlotParameters& p)
          { return p.dephase == 4.0; } },
        { "delay", [] (SlotEditor& e, int s)
          { e.setSlotDelay (s, 0.5); },
          [] (const SlotParameters& p)
          { return p.delay == 0.5; } },
        { "low cut", [] (SlotEditor& e, int s)
          { e.setSlotLowCut (s, 80.0); },
          [] (const SlotParameters& p)
          { return p.lowCut == 80.0; } },
        { "high cut", [] (SlotEditor& e, int s)
          { e.setSlotHighCut (s, 8000.0); },
          [] (const SlotParameters& p)
          { return p.highCut == 8000.0; } },
        { "phase", [] (SlotEditor& e, int s)
          { e.setSlotPhaseInverted (s, true); },
          [] (const SlotParameters& p)
          { return p.phaseInverted; } },
        { "mute", [] (SlotEditor& e, int s)
          { e.setSlotMuted (s, true); },
          [] (const SlotParameters& p)
          { return p.muted; } },
        { "solo", [] (SlotEditor& e, int s)
          { e.setSlotSoloed (s, true); },
          [] (const SlotParameters& p)
          { return p.soloed; } },
    };

    for (auto& setter : setters)
    {
        // 0 and 8 are the ends of the accepted range, 9 and -1 the first numbers outside it. An
        // outside number stores nothing, yet the session is still marked and the save panel still
        // told.
        for (int slot : { 0, 8, 9, -1 })
        {
            // Clearing before every write means each one must set both flags again and log exactly
            // one "mixEdited()".
            clearFlags();
            setter.write (editor, slot);
            EXPECT_TRUE (session.hasUnsavedChanges()) << setter.name << " " << slot;
            EXPECT_TRUE (session.isMixChanged()) << setter.name << " " << slot;
            EXPECT_EQ (host.saveExport.log, juce::StringArray ({ "mixEdited()" })) << setter.name << " " << slot;
        }
        // Runs after all four writes, so an outside number that landed in slot 3, say, would fail
        // here.
        for (int slot = 0; slot < TavrinSession::numSlots; ++slot)
            EXPECT_EQ (setter.written (parameters (slot)), slot == 0 || slot == 8) << setter.name << " slot " << slot;
    }

    // The serial mix belongs to the session and takes no slot number, so it is checked apart from
    // the table.
    clearFlags();
    editor.setSerialMix (true);
    EXPECT_TRUE (session.isSerialMix());
    EXPECT_EQ (host.saveExport.log, juce::StringArray ({ "mixEdited()" }));
}

TEST_F (SlotEditing, GettersReadTheSlotAndGiveAnEmptySlotsValuesOutsideZeroToEight)
{
    // Slot 8 gets values unlike the defaults, so a getter that wrongly answered 9 with slot 8's
    // values would give a dephase of 4.0 instead of 0.0.
    editor.setSlotDephase (8, 4.0);
    editor.setSlotDelay (8, 0.5);
    editor.setSlotLowCut (8, 80.0);
    editor.setSlotHighCut (8, 8000.0);
    EXPECT_EQ (editor.getSlotDephase (8), 4.0);
    EXPECT_EQ (editor.getSlotDelay (8), 0.5);
    EXPECT_EQ (editor.getSlotLowCut (8), 80.0);
    EXPECT_EQ (editor.getSlotHighCut (8), 8000.0);
    for (int outside : { 9, -1 })
    {
        // Tries a write first, so the 0.0 read back also shows that 0.7 was not kept anywhere the
        // getter looks.
        editor.setSlotDelay (outside, 0.7);
        EXPECT_EQ (editor.getSlotDephase (outside), 0.0) << outside;
        EXPECT_EQ (editor.getSlotDelay (outside), 0.0) << outside;
        // The cut filters of an empty slot rest at their off constants, not at zero.
        EXPECT_EQ (editor.getSlotLowCut (outside), SlotParameters::lowCutOffHz) << outside;
        EXPECT_EQ (editor.getSlotHighCut (outside), SlotParameters::highCutOffHz) << outside;
    }
}

TEST_F (SlotEditing, RemovingAnEmptySlotDoesNothing)
{
    // Slot 0 is a bystander that must survive. Unlike the setters, a removal that finds nothing
    // leaves the session unmarked and the panels untold.
    load (0);
    clearFlags();
    editor.removeIR (3, true);
    editor.removeIR (-1, true);
    editor.removeIR (9, true);
    EXPECT_FALSE (session.hasUnsavedChanges());
    EXPECT_TRUE (host.mixer.log.isEmpty());
    EXPECT_TRUE (host.saveExport.log.isEmpty());
    EXPECT_TRUE (isLoaded (0));
}

TEST_F (SlotEditing, RemovingAnIREmptiesItsSlotAndStripAndTellsTheSavePanelWhetherItWasTheReference)
{
    load (2);
    load (8);
    // Moves the level off 0.0 so that the reset is visible. It must come before clearFlags, since
    // the setter itself marks the session and logs an edit.
    editor.setSlotLevel (2, -12.0);
    clearFlags();

    editor.removeIR (2, false);
    EXPECT_FALSE (isLoaded (2));
    EXPECT_EQ (parameters (2).level, 0.0) << "the slot is back to an empty slot's settings";
    EXPECT_TRUE (session.hasUnsavedChanges());
    // The whole log is compared, so the strip must go inactive before its tools are reset, and no
    // drawer call may slip in.
    EXPECT_EQ (host.mixer.log, juce::StringArray ({ "setStripActive(2,false)", "resetStripTools(2)" }));
    EXPECT_EQ (host.saveExport.log, juce::StringArray ({ "sessionSlotsCleared(false)" }));

    host.mixer.log.clear();
    host.saveExport.log.clear();
    // Asks for the tools to be closed as well, and the mixer log must still stay empty.
    editor.removeIR (8, true);
    EXPECT_FALSE (isLoaded (8));
    EXPECT_TRUE (editor.getReferenceIRPath().isEmpty());
    EXPECT_TRUE (host.mixer.log.isEmpty()) << "the reference has no strip";
    EXPECT_EQ (host.saveExport.log, juce::StringArray ({ "sessionSlotsCleared(true)" }));
}

TEST_F (SlotEditing, RemovingASlotClosesItsDrawerOnlyWhenAskedAndWhenOpen)
{
    // The last column is the expected result: the drawer closes only if it was open and closing
    // was asked for.
    struct Case
    {
        bool drawerOpen, closeTools, closes;
    } const cases[] = { { true, true, true }, { true, false, false }, { false, true, false } };
    for (auto& c : cases)
    {
        // The previous round emptied the slot, and removing an empty slot does nothing, so it has
        // to be loaded again.
        load (2);
        host.open[2] = c.drawerOpen;
        host.mixer.log.clear();
        host.log.clear();
        editor.removeIR (2, c.closeTools);
        EXPECT_FALSE (isLoaded (2));
        // Looks for one entry only, because the removal also logs the strip's own reset.
        EXPECT_EQ (host.mixer.log.contains ("closeStripTools(2)"), c.closes) << c.drawerOpen << c.closeTools;
        EXPECT_EQ (host.log, c.closes ? juce::StringArray ({ "showSlotTools(2,false)" }) : juce::StringArray()) << c.drawerOpen << c.closeTools;
    }
}

TEST_F (SlotEditing, RemoveAllKeepsTheReferenceAndShowsEveryDrawerClosedAfterTheSlotsGo)
{
    for (int slot : { 0, 3, 8 })
        load (slot);
    // An open drawer makes the check meaningful: a removal that closed drawers slot by slot would
    // add "closeStripTools(3)" to the mixer log.
    host.open[3] = true;
    clearFlags();

    editor.removeAllIRs();
    EXPECT_FALSE (isLoaded (0));
    EXPECT_FALSE (isLoaded (3));
    EXPECT_TRUE (isLoaded (8));
    EXPECT_EQ (editor.getReferenceIRPath(), "/irs/slot8.wav");
    // One report for each loaded mixer slot, 0 and 3; the empty slots between them give none.
    EXPECT_EQ (host.saveExport.log, juce::StringArray ({ "sessionSlotsCleared(false)", "sessionSlotsCleared(false)" }));
    EXPECT_EQ (host.mixer.log.joinIntoString (" "),
               "setStripActive(0,false) resetStripTools(0) setStripActive(3,false) resetStripTools(3) resetStripPositions()")
        << "remove all leaves the drawers to the panels' reset";
    EXPECT_EQ (host.log, juce::StringArray ({ "showAllDrawersClosed()" }));
    EXPECT_EQ (host.selector.log, juce::StringArray ({ "shiftSlotTargets(-1,false,true)", "animateToSkinPositions()" }));
}

TEST_F (SlotEditing, ANewSessionEmptiesTheReferenceTooAndBringsTheNamePromptBack)
{
    for (int slot : { 1, 8 })
        load (slot);
    clearFlags();

    editor.clearForNewSession();
    for (int slot = 0; slot < TavrinSession::numSlots; ++slot)
        EXPECT_FALSE (isLoaded (slot)) << slot;
    // Three reports are expected though two slots were loaded, and the reference's true must be
    // the second.
    EXPECT_EQ (host.saveExport.log, juce::StringArray ({ "sessionSlotsCleared(false)", "sessionSlotsCleared(true)", "sessionSlotsCleared(false)" }));
    EXPECT_TRUE (host.log.contains ("showAllDrawersClosed()"));
}

TEST_F (SlotEditing, MixerWideSwitchesReachPreferencesSessionAndPanels)
{
    load (0);
    // Set on the session directly, this gives the loaded slot a mode of its own that the
    // mixer-wide changes must not overwrite.
    session.setSlotProcessingMode (0, ProcessingMode::autoTrim);
    struct Case
    {
        ProcessingMode mode;
        // Pins the number behind each mode in the preferences, so reordering the enum fails here.
        int stored;
    } const modes[] = { { ProcessingMode::none, 1 }, { ProcessingMode::minimumPhase, 3 }, { ProcessingMode::autoTrim, 2 } };
    for (auto& c : modes)
    {
        editor.setDefaultProcessingMode (c.mode);
        EXPECT_EQ (static_cast<int> (preferences.defaultProcessingMode), c.stored);
        EXPECT_EQ (parameters (5).processingMode, c.mode) << "every empty slot takes the new mode";
        // Only the first two rows tell loaded from empty slots, since the third sets the mode slot
        // 0 already has.
        EXPECT_EQ (parameters (0).processingMode, ProcessingMode::autoTrim) << "a loaded slot keeps its own";
    }

    // Both formats are set in turn, so at least one call is a real change whatever the starting
    // value.
    editor.setOutputFormat (OutputFormat::standard);
    EXPECT_EQ (preferences.outputFormat, OutputFormat::standard);
    editor.setOutputFormat (OutputFormat::lumaspan);
    EXPECT_EQ (preferences.outputFormat, OutputFormat::lumaspan);

    // Both values are copied before the first toggle. Starting from false, the loop expects true
    // and then false.
    for (bool expected : { ! preferences.singleSoloMode, preferences.singleSoloMode })
    {
        editor.toggleSingleSoloMode();
        EXPECT_EQ (editor.isSingleSoloMode(), expected);
        EXPECT_EQ (preferences.singleSoloMode, expected);
        EXPECT_EQ (host.mixer.singleSolo, expected);
    }
}

TEST_F (SlotEditing, SelectionAndTransfersReachEveryPanelConcerned)
{
    editor.resetTransferButtons();
    EXPECT_EQ (host.selector.log, juce::StringArray ({ "cancelPendingTransfers()" }));
    EXPECT_EQ (host.saveExport.log, juce::StringArray ({ "cancelPendingTransfer()" }));

    host.selector.log.clear();
    editor.setSelectedSlot (4, 2);
    editor.unsoloOthers (4);
    editor.clearSelectedParameter();
    // The mixer log was not cleared, so this also shows that resetting the transfer buttons left
    // the mixer alone. unsoloOthers reaches the mixer but not the selector.
    EXPECT_EQ (host.mixer.log.joinIntoString (" "), "setSelectedSlot(4,2) unsoloOthers(4) clearSelection()");
    EXPECT_EQ (host.selector.log.joinIntoString (" "), "setSelectedSlot(4,2) clearSelection()");
}
