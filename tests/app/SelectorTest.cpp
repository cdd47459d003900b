// The selector and its IR slots alone in a real window, made from the
// program's skin on a real session and slot editor: files made by sox and
// the program's own writers, loaded as a user loads them, and the notice
// answered as a user answers it.

#include "app/boxes/ImportNotification.h"
#include "app/boxes/StereoIRChannelChooser.h"
#include "ir/core/IRRecord.h"
#include "ir/core/IrFile.h"
#include "ir/engine/SessionFile.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/BoxAnswerer.h"
#include "tests/app/ChooserDriver.h"
#include "tests/app/FixturePanels.h"
#include "tests/app/SelectMixPanelRig.h"
#include "tests/ir/core/TestFolder.h"
#include "tests/widgets/GuiTestSupport.h"
#include "tests/widgets/ReferenceImage.h"
#include "tests/widgets/TextContrast.h"
#include "widgets/VortanReadout.h"
#include "widgets/list/ListDrag.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// Searches depth first: a child is tested itself before its own children are, and the first text
// editor met is returned. Null means that no editor is open anywhere below the parent.
juce::TextEditor* findEditor (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
            return editor;
        if (auto* editor = findEditor (*child))
            return editor;
    }
    return nullptr;
}

// Each test gets its own home, rig and file folder. Loads run on the message loop, so a test
// starts one, waits for it with waitForImport, and only then reads the session or, after refresh,
// the widgets.
class Selector : public ::testing::Test
{
protected:
    // Set before any file is loaded, so that a loaded slot starts in mode None whatever the
    // preferences' own default is; the refresh test reads that text back.
    Selector() { rig.preferences.defaultProcessingMode = ProcessingMode::none; }
    ~Selector() override
    {
        // Runs while the rig is still alive, as members are destroyed after this body. A box left
        // open by a failed test would otherwise outlive the panel it belongs to.
        BoxAnswerer::closeAll();
        juce::Desktop::setMousePosition (restingPointer);
    }

    /** The pointer rests beside the selector, so that no control or menu shows
        its hover look, wherever an earlier test left it. */
    void restPointerOffSelector()
    {
        // Two pixels right of the selector's edge and two down from the top. The desktop call
        // needs the point in screen coordinates, the window's own call is given it as it stands in
        // the content.
        const juce::Point<int> offSelector (selector.getRight() + 2, 2);
        juce::Desktop::setMousePosition (rig.window.getContent().localPointToGlobal (offSelector));
        rig.window.moveTo (offSelector);
    }

    TavrinSession& session() { return rig.session; }
    /** Files dropped on a slot at the point, once the load has ended (its notice answered). */
    void dropOn (int i, const juce::StringArray& paths, int x, int y)
    {
        // Only starts the load: the files are read while messages run, so the slots may be read
        // only after the wait.
        slot (i).importFiles (paths, x, y);
        waitForImport();
    }
    /** Files as LOAD's chooser gives them, once the load has ended. */
    void choose (int i, const juce::Array<juce::File>& chosen)
    {
        // Goes straight to the importer with the chosen files, so no chooser window opens;
        // TheLoadChooserTakesPickedFilesOrATypedPath covers the window itself.
        rig.importer.importChosen (chosen, i);
        waitForImport();
    }
    void waitForImport()
    {
        // A load that has not ended after 10 seconds is recorded as a failure, but the test goes
        // on, so later checks may fail as a consequence. When no load was started the wait ends at
        // once.
        EXPECT_TRUE (runMessagesUntil ([this]
                                       { return ! rig.importer.isLoading(); },
                                       10000));
    }
    // Needed before reading widgets when a test has set the session directly, as the mode and
    // smoothing tests do.
    void refresh() { rig.panels.refresh(); }
    TavrinSlotComponent& slot (int i) { return *selector.getSlot (i); }
    // A slot's widgets, found by the skin's names as the slot shows them.
    ZEBPaintedButton* slotButton (int i, const char* skinName) { return findChildComponent<ZEBPaintedButton> (slot (i), skinName); }
    // These finders return null when the slot has no such widget, and most tests dereference the
    // result directly.
    ZEBLabelComponent* nameLabel (int i) { return findChildComponent<ZEBLabelComponent> (slot (i), "IRName"); }
    ZEBLabelComponent* modeText (int i) { return findChildComponent<ZEBLabelComponent> (slot (i), "processingModeDropdownLabel"); }
    ZEBDrawableButton* lumaspanIcon (int i) { return findChildComponent<ZEBDrawableButton> (slot (i), "LumaspanIcon"); }
    ZEBRotaryKnob* dephaseKnob (int i) { return findChildComponent<ZEBRotaryKnob> (slot (i)); }

    juce::File wav (const juce::String& name, int channels = 1) const
    {
        // 2000 samples of a 1 kHz sine, about 42 ms at 48 kHz, lowered by 6 dB. The channel count
        // picks the case: 1 loads plainly, 2 asks for a channel, 6 is refused.
        return files.sox (name, { "-r", "48000", "-b", "16", "-c", juce::String (channels) }, { "synth", "2000s", "sine", "1000", "gain", "-6" });
    }

    juce::StringArray wavs (int count) const
    {
        // The number in a name is its index in the array, ir0.wav at 0, so a test can tell from a
        // slot's path which file landed there. A second call uses the same names again in the same
        // folder.
        juce::StringArray paths;
        for (int i = 0; i < count; ++i)
            paths.add (wav ("ir" + juce::String (i) + ".wav").getFullPathName());
        return paths;
    }

    juce::File irFile (const juce::String& fileName, const juce::String& irName) const
    {
        // The vector starts as zeros and only the first 200 samples are filled, alternating in
        // sign under a decay: 1.0, then -0.485, then about 0.941. The buffer must therefore hold
        // at least 200 samples.
        std::vector<double> samples (IRRecord::bufferLength);
        for (size_t i = 0; i < 200; ++i)
            samples[i] = std::pow (0.97, (double) i) * (i % 2 == 0 ? 1.0 : -0.5);
        const auto file = files.file (fileName);
        // The name inside the file is independent of the file's own name, which lets a test see
        // which of the two a slot shows.
        EXPECT_TRUE (writeIrFile (file.getFullPathName(), irName, samples.data(), false));
        return file;
    }

    juce::String pathIn (int i)
    {
        // The session fills the string passed to it. The result of the call is not looked at, so a
        // slot without a file reads as the empty string the tests compare with.
        juce::String path;
        session().getSlotPath ((unsigned) i, path);
        return path;
    }

    juce::String nameIn (int i)
    {
        juce::String name;
        session().getSlotName ((unsigned) i, name);
        return name;
    }

    // Declared before the rig because members are made in this order and destroyed in reverse: the
    // rig has to be made inside a test home and be gone before it ends.
    ScopedTestHome home;
    SelectMixPanelRig rig { SelectMixPanelRig::Panel::selector };
    // The rig leaves this pointer null when the skin has no SelectorBox, so the whole fixture
    // depends on a skin that has one.
    SelectDialog& selector = *rig.selector;
    TestFolder files;
    BoxAnswerer boxes;
    // Read while the fixture is being made, before a test moves the pointer, and given back in the
    // destructor.
    const juce::Point<int> restingPointer = juce::Desktop::getMousePosition();
};
} // namespace

TEST_F (Selector, SkinBuildsEightSlotsOverlappingByTheirRows)
{
    // Slots are 128 high but start only 62 or 64 apart, so the lower half of each, where its
    // drawer opens, shares its place with the next slot's row. Slot 1 starts at 62 and slot 0 ends
    // at 128, an overlap of 66.
    const int skinY[] = { 0, 62, 126, 190, 254, 318, 382, 446 };
    for (int i = 0; i < 8; ++i)
    {
        ASSERT_NE (selector.getSlot (i), nullptr) << i;
        EXPECT_EQ (slot (i).getBounds(), juce::Rectangle<int> (0, skinY[i], 268, 128)) << i;
        EXPECT_NE (slotButton (i, "Browse"), nullptr);
        EXPECT_NE (dephaseKnob (i), nullptr);
        EXPECT_FALSE (slotButton (i, "Send")->isEnabled());
        EXPECT_FALSE (slotButton (i, "Metadata")->isVisible());
    }
    // One past the last index gives null. The fixture's slot() dereferences without a check, so it
    // may be called with 0 to 7 only.
    EXPECT_EQ (selector.getSlot (8), nullptr);
}

TEST_F (Selector, LoadsPlaceFromTheTargetSlotByEntryAndDropPoint)
{
    // Files fill slots downwards from the target and never wrap round: five from index 5 fill 5, 6
    // and 7 and leave two out. A drop at y 100 loads when the drawer is closed, but an open drawer
    // takes no files there.
    const struct
    {
        const char* what;
        int slot;
        int files;
        int dropY; // -1: the chooser
        bool drawerOpen;
        std::vector<int> filled;
    } cases[] = {
        { "five files via slot 6's LOAD", 5, 5, -1, false, { 5, 6, 7 } },
        { "eight dropped low on slot 1", 0, 8, 100, false, { 0, 1, 2, 3, 4, 5, 6, 7 } },
        { "two on slot 3's open drawer", 2, 2, 100, true, {} },
        { "two on slot 3's row", 2, 2, 10, false, { 2, 3 } },
        { "five dropped on slot 6's row", 5, 5, 10, false, { 5, 6, 7 } },
    };

    for (const auto& c : cases)
    {
        // Without the reset, slots filled by the case before would count as full and change where
        // the files of this one go.
        session().resetAllSlots();
        rig.panels.showSlotTools (c.slot, c.drawerOpen);
        const auto paths = wavs (c.files);
        if (c.dropY < 0)
        {
            juce::Array<juce::File> chosen;
            for (auto& path : paths)
                chosen.add (juce::File (path));
            choose (c.slot, chosen);
        }
        else
            dropOn (c.slot, paths, 20, c.dropY);

        for (int i = 0; i < 8; ++i)
        {
            // A slot's place in the filled list is the index of its file: with { 5, 6, 7 }, slot 6
            // is at 1 and must hold ir1.wav. A slot that is not in the list must have an empty
            // path.
            const auto at = std::find (c.filled.begin(), c.filled.end(), i);
            const auto expected = at == c.filled.end() ? juce::String() : paths[(int) (at - c.filled.begin())];
            EXPECT_EQ (pathIn (i), expected) << c.what << ", slot " << i;
        }
        // Closes the drawer so that the next case sets up only its own.
        rig.panels.showSlotTools (c.slot, false);
    }
    // The two loads that left files out, the chooser's and the drop's, say
    // so in their notice; good mono files show no other.
    ASSERT_EQ (boxes.getBoxes().size(), 2u);
    for (const auto& box : boxes.getBoxes())
    {
        // The text counts slots from 1 as the user sees them, so target index 5 appears as slot 6:
        // two of five files left out.
        EXPECT_EQ (box.title, ImportNotification::importTitle);
        EXPECT_EQ (box.text, IRImporter::leftOutText (2, 5, 6));
    }
    EXPECT_EQ (IRImporter::leftOutText (2, 5, 6), "2 of the 5 files were left out: the slots from slot 6 on are full.");
}

// Entries dragged from the browser reach the slots as the files the drag
// carries, placed from the slot they land on; a drag that carries no files
// loads nothing.
TEST_F (Selector, ADropFromTheBrowserLoadsTheFilesTheDragCarries)
{
    const auto paths = wavs (2);
    juce::Component source;
    // An empty file list stands for a drag without files. No load starts, so the wait returns at
    // once and the count must still be 0.
    slot (2).itemDropped ({ ListDrag::describe ("Tavrin 3 Browser", {}), &source, { 20, 10 } });
    waitForImport();
    EXPECT_EQ (session().countLoadedSlots(), 0);

    // The same drop point with two files fills index 2, where they land, and then index 3.
    slot (2).itemDropped ({ ListDrag::describe ("Tavrin 3 Browser", paths), &source, { 20, 10 } });
    waitForImport();
    for (int i = 0; i < TavrinSession::numMixerSlots; ++i)
        EXPECT_EQ (pathIn (i), i == 2 ? paths[0] : i == 3 ? paths[1]
                                                          : juce::String())
            << "slot " << i;
}

TEST_F (Selector, TheChooserRemembersTheFirstFilesFolderAndADropLeavesIt)
{
    // Held by reference, so that the checks below read what the importer wrote to the preferences.
    // It starts at the home folder because that differs from the folder the WAV files are in.
    auto& browseDir = rig.preferences.browseDir;
    browseDir = home.getHome().getFullPathName();
    dropOn (0, wavs (1), 20, 20);
    EXPECT_EQ (browseDir, home.getHome().getFullPathName());

    choose (0, { juce::File (wavs (1)[0]) });
    EXPECT_EQ (browseDir, files.getFolder().getFullPathName());
}

// LOAD's chooser takes several files picked in its list, or one path typed
// into its name box (absolute, or a name in the folder shown); a typed path
// naming no file chooses nothing, and Cancel loads nothing.
TEST_F (Selector, TheLoadChooserTakesPickedFilesOrATypedPath)
{
    const auto paths = wavs (2);
    TestFolder far;
    // Lies in a second folder, so that the absolute path case cannot pass by looking up the name
    // in the folder shown.
    const auto elsewhere = far.sox ("cab.wav", { "-r", "48000", "-b", "16", "-c", "1" }, { "synth", "2000s", "sine", "1000" });

    const struct
    {
        const char* what;
        juce::String typed; // empty: the list's two files are picked
        bool chooses;
        juce::StringArray loaded;
    } cases[] = {
        { "an absolute path", elsewhere.getFullPathName(), true, { elsewhere.getFullPathName() } },
        { "a name in the folder shown", "ir1.wav", true, { paths[1] } },
        { "two files picked", {}, true, paths },
        { "a missing file, then Cancel", files.getFolder().getChildFile ("none.wav").getFullPathName(), false, {} },
    };

    for (const auto& c : cases)
    {
        session().resetAllSlots();
        // Set again for each case because a choice moves the remembered folder: after the absolute
        // path it is the other folder, and "ir1.wav" would not be found there.
        rig.preferences.browseDir = files.getFolder().getFullPathName();
        slot (0).browseForIRs();
        auto* window = waitForChooser();
        ASSERT_NE (window, nullptr) << c.what;
        // The window goes with the chooser, once the chosen files are placed.
        const juce::Component::SafePointer<juce::Component> chooserWindow (window);

        if (c.typed.isEmpty())
        {
            auto& list = window->getList();
            // The second call differs in its third argument, so that the first entry stays picked
            // when the second is added; both files are expected in the slots.
            list.setCellSelected (0, true, true, true);
            list.setCellSelected (1, true, false, true);
            runMessagesUntil ([]
                              { return false; },
                              100);
            window->getChooseButton().triggerClick();
        }
        else
            typeAndReturn (*window, c.typed);
        // The condition is never true, so messages run for the full 100 ms. That gives the window
        // time to close, and for the missing file it gives a wrong close time to show before the
        // check below.
        runMessagesUntil ([]
                          { return false; },
                          100);
        EXPECT_EQ (chooserWindow == nullptr, c.chooses) << c.what;
        // The raw window pointer may be used only while the safe pointer is still set, as the
        // window is deleted with the chooser. Here the missing file left it open, and closing it
        // stands for Cancel.
        if (chooserWindow != nullptr)
            window->closeButtonPressed();

        ASSERT_TRUE (runMessagesUntil ([&chooserWindow]
                                       { return chooserWindow == nullptr; },
                                       5000))
            << c.what << ": the chooser stayed open";
        // A StringArray read past its end gives an empty string, so one loaded path also states
        // that slots 1 and 2 are empty.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (pathIn (i), c.loaded[i]) << c.what << ", slot " << i;
    }
}

TEST_F (Selector, AStereoFileAsksForItsChannel)
{
    for (const bool right : { false, true })
    {
        session().resetAllSlots();
        // Called for the notice when it appears. It makes the choice and then closes the notice,
        // which lets the waiting import go on.
        boxes.onBox = [right] (const BoxAnswerer::Box&)
        {
            auto* window = juce::Component::getCurrentlyModalComponent();
            for (auto* child : window->getChildren())
                if (auto* chooser = dynamic_cast<StereoIRChannelChooser*> (child))
                {
                    // The chooser's ids are the channel numbers the session stores, 1 for left and
                    // 2 for right. Left is selected already, so only the right case has to touch
                    // the combo box.
                    EXPECT_EQ (chooser->getSelectedId(), 1) << "Left comes first";
                    if (right)
                        findChildComponent<juce::ComboBox> (*chooser)->setSelectedId (2);
                }
            // Escape closes the notice as its OK button does.
            window->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        };
        // Calls the slot directly and not through dropOn, which would wait until the load had
        // ended. The next check has to see the slot before any message has run.
        slot (0).importFiles ({ wav ("wide.wav", 2).getFullPathName() }, 20, 20);
        EXPECT_EQ (pathIn (0), "") << "placed before the channel was chosen";
        ASSERT_TRUE (runMessagesUntil ([this]
                                       { return pathIn (0).isNotEmpty(); },
                                       5000));

        ASSERT_FALSE (boxes.getBoxes().empty());
        EXPECT_EQ (boxes.getBoxes().back().title, "Import Notification");
        EXPECT_EQ (boxes.getBoxes().back().text, "The following stereo IRs have been selected. Use the options below to choose which channel to import for each IR.");
        EXPECT_EQ (session().getSlotChannel (0), right ? 2 : 1);
        // Only the right channel is marked by a prefix in the slot's name, so both rounds compare
        // with the flag.
        EXPECT_EQ (nameIn (0).startsWith ("R-"), right) << nameIn (0);
    }
}

TEST_F (Selector, ALoadWhereEveryFileFailsListsThemAndChangesNothing)
{
    // A good file fills slot 0 first, so that a failing load which replaced or cleared it would be
    // seen at the end.
    dropOn (0, { wav ("kept.wav").getFullPathName() }, 20, 20);
    const auto six = wav ("six.wav", 6);
    const auto text = files.file ("text.wav");
    text.replaceWithText ("not a sound file\n");
    // A sound header over no samples, and the same header claiming 2 GB of
    // them: read to the file's real end, both hold no sample.
    const auto empty = files.sox ("empty.wav", { "-r", "48000", "-b", "16", "-c", "1" }, { "trim", "0", "0" });
    // In this 44-byte header the last four bytes, from offset 40, hold the length of the sample
    // data. Overwriting them changes only what the file claims, which is why the size is asserted
    // before the copy.
    juce::MemoryBlock header;
    ASSERT_TRUE (empty.loadFileAsData (header));
    ASSERT_EQ (header.getSize(), 44u);
    header.copyFrom ("\xf0\xff\xff\x7f", 40, 4);
    const auto claims = files.writeBytes ("claims.wav", header);
    // Loading the good file changed the session. The mark is cleared here so that the last check
    // speaks only of the failed load.
    session().setChanged (false);

    dropOn (0, { six.getFullPathName(), text.getFullPathName(), empty.getFullPathName(), claims.getFullPathName() }, 20, 20);

    // Waits for the answer as well as for the box, as a box is recorded while it is still open.
    // The four failures share one box and are listed in the order they were dropped.
    ASSERT_TRUE (runMessagesUntil ([this]
                                   { return ! boxes.getBoxes().empty() && juce::Component::getCurrentlyModalComponent() == nullptr; },
                                   5000));
    ASSERT_EQ (boxes.getBoxes().size(), 1u);
    EXPECT_EQ (boxes.getBoxes()[0].text, "The following file(s) could not be imported.\n\nsix.wav: File contains an unsupported number of channels.\ntext.wav: File data cannot be read.\n"
                                         "empty.wav: File contains invalid data.\nclaims.wav: File contains invalid data.\n");
    EXPECT_EQ (juce::File (pathIn (0)).getFileName(), "kept.wav");
    EXPECT_EQ (pathIn (1), "");
    EXPECT_FALSE (session().hasUnsavedChanges());
}

TEST_F (Selector, TheRefreshShowsNamesMarksAndWhatMayBeEdited)
{
    // The two lengths sit on either side of the tooltip's limit: 31 characters show without one,
    // while 32 get a tooltip with the whole name.
    const auto name31 = juce::String::repeatedString ("a", 31);
    const auto name32 = juce::String::repeatedString ("b", 32);
    dropOn (0, { wav ("plain.wav").getFullPathName(), irFile ("short.ir", name31).getFullPathName(), irFile ("long.ir", name32).getFullPathName() }, 20, 20);
    refresh();

    // A WAV file shows its name without the extension, has the Lumaspan mark and cannot be
    // renamed. An .ir file shows the name stored inside it, has no mark and can be renamed. Slot 3
    // was given no file, so its texts are empty.
    const struct
    {
        int slot;
        juce::String text, tooltip;
        bool lumaspan, editable;
    } expected[] = {
        { 0, "plain", "", true, false },
        { 1, name31, "", false, true },
        { 2, name32, name32, false, true },
        { 3, "", "", false, false },
    };
    for (const auto& e : expected)
    {
        auto& label = *nameLabel (e.slot);
        EXPECT_EQ (label.getText(), e.text) << e.slot;
        EXPECT_EQ (label.getTooltip(), e.tooltip) << e.slot;
        EXPECT_EQ (lumaspanIcon (e.slot)->isVisible(), e.lumaspan) << e.slot;
        EXPECT_EQ (label.isEditableOnDoubleClick(), e.editable) << e.slot;
        EXPECT_FALSE (label.isEditableOnSingleClick());
        EXPECT_EQ (modeText (e.slot)->getText(), e.slot < 3 ? "None" : "") << e.slot;
    }
    EXPECT_FALSE (dephaseKnob (0)->isEnabled()) << "mode None";

    // The refresh leaves an open editor alone.
    nameLabel (1)->showEditor();
    // The false keeps the change from being announced, so the text exists in the editor only and a
    // refresh that rebuilt the label would lose it.
    nameLabel (1)->getCurrentTextEditor()->setText ("typing", false);
    refresh();
    ASSERT_TRUE (nameLabel (1)->isBeingEdited());
    EXPECT_EQ (nameLabel (1)->getCurrentTextEditor()->getText(), "typing");
    // True throws the typed text away, so closing the editor does not rename the file.
    nameLabel (1)->hideEditor (true);
}

TEST_F (Selector, DrawersMoveTheSlotsBelowFromTheirSkinPlaces)
{
    const int skinY[] = { 0, 62, 126, 190, 254, 318, 382, 446 };
    // Polls until all eight slots stand at their expected places at once, since an opening drawer
    // moves them over several messages. False after 3 seconds means that at least one never got
    // there.
    const auto settled = [this] (std::function<int (int)> expectedY)
    {
        return runMessagesUntil ([&]
                                 {
                                     for (int i = 0; i < 8; ++i)
                                         if (slot (i).getY() != expectedY (i))
                                             return false;
                                     return true; },
                                 3000);
    };

    // A drawer is 64 high and moves only the slots below it: slot 1 goes from 62 to 126, while
    // slot 0 stays at 0.
    rig.panels.showSlotTools (0, true);
    EXPECT_TRUE (settled ([&] (int i)
                          { return skinY[i] + (i > 0 ? 64 : 0); }));
    rig.panels.showSlotTools (0, false);
    EXPECT_TRUE (settled ([&] (int i)
                          { return skinY[i]; }));

    // Quick opens, one before the other's move has ended.
    rig.panels.showSlotTools (0, true);
    rig.panels.showSlotTools (1, true);
    // Slot 1 is below one open drawer and ends at 62 + 64 = 126; slot 2 is below two and ends at
    // 126 + 128 = 254. Had the second opening measured from where the first move had got to, these
    // sums would come out short.
    EXPECT_TRUE (settled ([&] (int i)
                          { return skinY[i] + (i == 1 ? 64 : i > 1 ? 128
                                                                   : 0); }));

    rig.panels.showSlotTools (7, true);
    bool knobTakesClicks = false, knobPartsTakeClicks = false;
    // The call fills two flags, one for the knob and one for its children. Only the first matters
    // here; the other is there because the call needs it.
    dephaseKnob (7)->getInterceptsMouseClicks (knobTakesClicks, knobPartsTakeClicks);
    EXPECT_TRUE (knobTakesClicks) << "the open drawer's knob takes a click";
    EXPECT_EQ (slot (7).getY(), skinY[7] + 128) << "the last drawer moves nothing";
}

TEST_F (Selector, LooksAsTheSkinDrawsIt)
{
    // One file of each kind, so that the picture has a slot with the Lumaspan mark and one
    // without, above the empty slots.
    dropOn (0, { wav ("Open Back 4x12.wav").getFullPathName(), irFile ("studio.ir", "Studio Room Close").getFullPathName() }, 20, 20);
    refresh();
    // Has to come before the drawer opens, so that the picture cannot catch slots in the middle of
    // a move.
    rig.switchAnimationsOff();
    restPointerOffSelector();
    rig.panels.showSlotTools (1, true);
    ASSERT_TRUE (runMessagesUntil ([this]
                                   { return slot (2).getY() == 126 + 64; },
                                   3000));
    // The look at rest: the window takes the focus the pointer gives it, on
    // its first stop; no control keeps it. On a busy machine the display can
    // hand the window its focus late, so the wait is long.
    runMessagesUntil ([this]
                      {
                          auto* peer = rig.window.getContent().getPeer();
                          return peer != nullptr && peer->isFocused(); },
                      10000);
    // Comes after the wait for the window's focus. Done earlier, the focus arriving late would go
    // to a control again and its focus look would be in the picture.
    juce::Component::unfocusAllComponents();
    // The part of the selector that the content shows: the eight rows and the open drawer.
    const auto shown = selector.getLocalBounds().withHeight (rig.shownHeight());
    EXPECT_TRUE (ReferenceImage::matches (selector.createComponentSnapshot (shown), "selector"));
}

TEST_F (Selector, TheModeMenuAndTheSmoothingKnob)
{
    dropOn (0, { wav ("cab.wav").getFullPathName() }, 20, 20);
    // Written to the session directly, which the widgets show only after the refresh below.
    session().setSlotProcessingMode (0, ProcessingMode::minimumPhase);
    session().setSlotDephase (0, 4.0);
    refresh();
    auto& knob = *dephaseKnob (0);
    const auto shown = [&knob]
    { return knob.getReadout()->getText(); };
    EXPECT_TRUE (knob.isEnabled());
    EXPECT_EQ (shown(), "4.00");
    EXPECT_EQ (modeText (0)->getText(), "Min Phase");

    // Another mode shows 0 on a disabled knob; the session keeps its value.
    slot (0).chooseProcessingMode (ProcessingMode::none);
    EXPECT_FALSE (knob.isEnabled());
    EXPECT_EQ (shown(), "0.00");
    EXPECT_EQ (modeText (0)->getText(), "None");
    // The value survives the mode that does not use it, which is how the knob can show 4.00 again
    // when minimum phase comes back.
    EXPECT_EQ (session().getSlotDephase (0), 4.0);
    SlotParameters parameters;
    session().getSlotParameters (0, parameters);
    EXPECT_EQ (parameters.processingMode, ProcessingMode::none);
    slot (0).chooseProcessingMode (ProcessingMode::minimumPhase);
    EXPECT_TRUE (knob.isEnabled());
    EXPECT_EQ (shown(), "4.00");

    // The Small codes move the value by 1.0 and the Large codes by 0.1: from 3.0, stepUpSmall
    // gives 4.0 and stepUpLarge 3.1. Results are held between 0 and 10, so 0.5 - 1.0 stops at 0
    // and 9.95 + 0.1 at 10. A double click goes back to 0.
    const struct
    {
        double start;
        int code;
        double stored;
        const char* text;
    } steps[] = {
        { 0.05, ZEBEffectParam::stepDownLarge, 0.0, "0.00" }, // the fine key, 0.1, held at the bottom
        { 3.0, ZEBEffectParam::stepUpSmall, 4.0, "4.00" },
        { 3.0, ZEBEffectParam::stepUpLarge, 3.1, "3.10" },
        { 0.5, ZEBEffectParam::stepDownSmall, 0.0, "0.00" },
        { 9.95, ZEBEffectParam::stepUpLarge, 10.0, "10.00" },
        { 4.0, ZEBEffectParam::doubleClicked, 0.0, "0.00" },
    };
    for (const auto& step : steps)
    {
        // No refresh follows, so the step has to start from the value now in the session and not
        // from the number left by the step before.
        session().setSlotDephase (0, step.start);
        knob.sendEvent (step.code, true, 0);
        // Compared with a tolerance because sums such as 3.0 + 0.1 are not exact in a double.
        EXPECT_NEAR (session().getSlotDephase (0), step.stored, 1e-9) << step.start << " code " << step.code;
        EXPECT_EQ (shown(), step.text) << step.start << " code " << step.code;
    }
    EXPECT_EQ (slot (0).getSelectedWidget(), &knob);
    EXPECT_TRUE (knob.hasKeyboardFocus (false)) << "the arrow keys step the selected knob";

    // A typed value is held to the knob's range.
    ASSERT_TRUE (knob.showTextEntry());
    // The readout makes its editor when text entry starts, somewhere among its children, so it can
    // be looked for only now.
    auto* editor = findEditor (*knob.getReadout());
    ASSERT_NE (editor, nullptr);
    editor->setText ("12");
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // The typed value arrives through messages, hence the wait. The exact comparison works because
    // 12 is replaced by the limit itself.
    EXPECT_TRUE (runMessagesUntil ([this]
                                   { return session().getSlotDephase (0) == 10.0; },
                                   3000));

    // A mode without smoothing drops the knob's selection.
    slot (0).chooseProcessingMode (ProcessingMode::autoTrim);
    EXPECT_EQ (slot (0).getSelectedWidget(), nullptr);
}

namespace
{
// A picture of the menu once it shows, then Escape.
class MenuShot : private juce::Timer
{
public:
    // Looks every 20 ms, as the menu opens at some later point of the message loop. The object
    // must exist before the click and live until the picture is taken.
    MenuShot() { startTimer (20); }
    ~MenuShot() override { stopTimer(); }
    juce::Image picture;

private:
    void timerCallback() override
    {
        auto& desktop = juce::Desktop::getInstance();
        // A JUCE popup menu is a window of its own on the desktop and not a child of the selector,
        // so it is searched for there by the component name "menu".
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* menu = desktop.getComponent (i); menu->getName() == "menu" && menu->isShowing())
            {
                // Stopped first, so that no later tick takes a second picture of a menu that is
                // closing. The Escape below closes the menu without choosing a mode.
                stopTimer();
                picture = menu->createComponentSnapshot (menu->getLocalBounds());
                menu->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
            }
    }
};
} // namespace

// A click on the processing mode opens its menu with the slot's mode ticked.
TEST_F (Selector, TheModeMenuTicksTheSlotsMode)
{
    dropOn (0, { wav ("cab.wav").getFullPathName() }, 20, 20);
    session().setSlotProcessingMode (0, ProcessingMode::minimumPhase);
    refresh();
    rig.panels.showSlotTools (0, true);
    // A pointer over the menu would highlight the item under it and change the picture.
    restPointerOffSelector();

    MenuShot shot;
    modeText (0)->sendEvent (ZEBEffectParam::pressed, true, 0);
    ASSERT_TRUE (runMessagesUntil ([&shot]
                                   { return shot.picture.isValid(); },
                                   3000))
        << "no menu opened";
    EXPECT_TRUE (ReferenceImage::matches (shot.picture, "processing-mode-menu"));
}

TEST_F (Selector, ARenameWritesTheFileFirstAndTheSessionFollows)
{
    const auto file = irFile ("studio.ir", "Studio");
    dropOn (0, { file.getFullPathName() }, 20, 20);
    refresh();
    auto& label = *nameLabel (0);
    // Does what a user's edit does: open the editor, replace the text, and close with false, which
    // keeps the text and so starts the rename.
    const auto rename = [&label] (const juce::String& text)
    {
        label.showEditor();
        label.getCurrentTextEditor()->setText (text, false);
        label.hideEditor (false);
    };
    // Reads the file from disk on each call, so it shows what was really written and not what the
    // session believes.
    const auto nameInFile = [&file]
    {
        juce::MemoryBlock data;
        juce::String name;
        file.loadFileAsData (data);
        readIrFileName (data.getData(), data.getSize(), name);
        return name;
    };

    rename ("Studio Far");
    EXPECT_EQ (nameInFile(), "Studio Far");
    EXPECT_EQ (nameIn (0), "Studio Far");

    // An empty name is refused before anything is written. The label shows the old name behind the
    // editor that opens again, and that editor has to be closed by hand below before the next
    // rename.
    rename ("");
    ASSERT_TRUE (boxes.waitForText ("You must enter a new name for the IR."));
    EXPECT_EQ (boxes.getBoxes().back().title, "Error");
    EXPECT_EQ (label.getText(), "Studio Far");
    EXPECT_TRUE (label.isBeingEdited()) << "the editor opens again";
    label.hideEditor (true);
    EXPECT_EQ (nameInFile(), "Studio Far");

    // A file that cannot take the name keeps the session's name too.
    ASSERT_TRUE (file.deleteFile());
    rename ("Gone");
    ASSERT_TRUE (boxes.waitForText ("The IR cannot be renamed.\n\nThe file is not a whole .ir or .irx file."));
    EXPECT_EQ (nameIn (0), "Studio Far");
    EXPECT_EQ (label.getText(), "Studio Far");
    EXPECT_FALSE (file.exists());

    // A read-only file says so, and keeps its bytes and its bits.
    ASSERT_TRUE (irFile ("studio.ir", "Studio Far").existsAsFile());
    ASSERT_TRUE (file.setReadOnly (true));
    juce::MemoryBlock before, after;
    ASSERT_TRUE (file.loadFileAsData (before));
    rename ("Locked");
    ASSERT_TRUE (boxes.waitForText ("The IR cannot be renamed.\n\n" + file.getFullPathName() + " is read-only; it was left unchanged."));
    ASSERT_TRUE (file.loadFileAsData (after));
    EXPECT_EQ (after, before);
    // Read for all and write for none is what setReadOnly left. A rename that switched the write
    // bit on for its own use would show up here, even with the bytes unchanged.
    const auto bits = std::filesystem::status (file.getFullPathName().toStdString()).permissions();
    EXPECT_EQ (bits & std::filesystem::perms::all, std::filesystem::perms::owner_read | std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    EXPECT_EQ (label.getText(), "Studio Far");
}

// Typed keys go through the editor as a user's do: an accented letter shows
// at once as the letter every tool stores, and the file takes the name shown.
TEST_F (Selector, ATypedNameShowsAndIsStoredAsEveryToolStoresIt)
{
    const auto file = irFile ("dessert.ir", "Dessert");
    dropOn (0, { file.getFullPathName() }, 20, 20);
    refresh();
    auto& label = *nameLabel (0);
    label.showEditor();
    auto& editor = *label.getCurrentTextEditor();
    // Selects the old name so that the first typed key replaces it; otherwise the new letters
    // would be added to "Dessert".
    editor.selectAll();
    // Some accents are part of their letter and others are characters of their own after it; both
    // kinds vanish, and the last sign, which has no plain letter, becomes an underscore. The
    // literal is in two pieces because a hex escape takes every hex digit that follows, so the "e"
    // would be read as part of it.
    for (auto c : juce::String (juce::CharPointer_UTF8 ("Cr\xc3\xa8me Bru\xcc\x82le\xcc\x81"
                                                        "e \xe2\x84\xa6")))
        editor.keyPressed (juce::KeyPress (0, juce::ModifierKeys(), c));
    // Checked while the editor is still open: the letters are replaced as they are typed, not when
    // the name is stored.
    EXPECT_EQ (editor.getText(), "Creme Brulee _");
    label.hideEditor (false);

    juce::MemoryBlock data;
    juce::String stored;
    ASSERT_TRUE (file.loadFileAsData (data));
    ASSERT_TRUE (readIrFileName (data.getData(), data.getSize(), stored));
    EXPECT_EQ (stored, "Creme Brulee _");
    EXPECT_EQ (nameIn (0), "Creme Brulee _");
}

// Typing a value into a knob's readout shows the window's dark editor, its
// text as readable as the skin asks of every text.
TEST_F (Selector, AKnobsTypedValueShowsInTheDarkEditorLook)
{
    dropOn (0, { wav ("cab.wav").getFullPathName() }, 20, 20);
    refresh();
    rig.panels.showSlotTools (0, true);
    auto* knob = dephaseKnob (0);
    ASSERT_NE (knob, nullptr);
    auto& readout = *knob->getReadout();
    readout.showEditor();
    auto* editor = findEditor (readout);
    ASSERT_NE (editor, nullptr) << "no editor opened";
    editor->setText ("12", false);
    const auto picture = editor->createComponentSnapshot (editor->getLocalBounds());
    // One pixel in from the corner, taken as the editor's background because the typed digits do
    // not reach it.
    const auto background = picture.getPixelAt (1, 1);
    EXPECT_LT (background.getPerceivedBrightness(), 0.25f) << "the editor is light: " << background.toDisplayString (true);
    EXPECT_GE (TextContrast::ofTextIn (picture, picture.getBounds()), 4.5);
}

// The renamable name is a Tab stop: Return or F2 there opens its editor as a
// double-click does, and the typed name is the file's.
TEST_F (Selector, ReturnOrF2OnTheFocusedNameOpensItsEditor)
{
    const auto file = irFile ("studio.ir", "Studio");
    dropOn (0, { file.getFullPathName() }, 20, 20);
    refresh();
    auto& label = *nameLabel (0);
    ASSERT_TRUE (label.getWantsKeyboardFocus());
    // Keys given to the peer go to whichever component has the focus, as real ones do. That is why
    // each key press below waits for the focus first.
    auto* peer = rig.window.getContent().getPeer();
    ASSERT_NE (peer, nullptr);

    for (const auto key : { juce::KeyPress::returnKey, juce::KeyPress::F2Key })
    {
        label.grabKeyboardFocus();
        ASSERT_TRUE (runMessagesUntil ([&label]
                                       { return label.hasKeyboardFocus (false); },
                                       2000));
        peer->handleKeyPress (juce::KeyPress (key));
        ASSERT_TRUE (label.isBeingEdited()) << "key " << key << " did not open the name's editor";
        auto& editor = *label.getCurrentTextEditor();
        // The key's code is part of the name, so the two rounds store different names and the
        // second cannot pass on what the first one left.
        editor.setText ("Studio " + juce::String (key), false);
        // Until the editor has the focus, Return would reach the label instead and the edit would
        // not be ended.
        ASSERT_TRUE (runMessagesUntil ([&editor]
                                       { return editor.hasKeyboardFocus (false); },
                                       2000));
        peer->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_TRUE (runMessagesUntil ([&label]
                                       { return ! label.isBeingEdited(); },
                                       2000));
        EXPECT_EQ (nameIn (0), "Studio " + juce::String (key));
    }
}

// Return on a slot's remove button empties the slot; the button then is no
// stop, and the keys go on from the slot's LOAD.
TEST_F (Selector, ARemoveButtonThatEmptiedItsSlotPassesTheKeysToLoad)
{
    dropOn (0, { wav ("cab.wav").getFullPathName() }, 20, 20);
    refresh();
    auto& remove = *findChildComponent<ZEBDrawableButton> (slot (0), "RemoveIR");
    // A loaded slot's remove button can be reached with Tab. The same check is made with the
    // opposite result once the slot is empty.
    ASSERT_TRUE (remove.getWantsKeyboardFocus());
    remove.grabKeyboardFocus();
    ASSERT_TRUE (runMessagesUntil ([&remove]
                                   { return remove.hasKeyboardFocus (false); },
                                   2000));

    // The cast picks juce::Component's public keyPressed; the call is virtual, so the button's own
    // handling still runs.
    static_cast<juce::Component&> (remove).keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (runMessagesUntil ([this]
                                   { return pathIn (0).isEmpty(); },
                                   3000));
    // The empty slot is shown only now, and the button that had the focus can no longer hold it.
    refresh();
    EXPECT_FALSE (remove.getWantsKeyboardFocus());
    EXPECT_TRUE (slotButton (0, "Browse")->hasKeyboardFocus (false));
}

// A session's IR that was not found shows in its slot until the slot's
// remove button lets it go; one that is there but cannot be read says so.
TEST_F (Selector, ASlotWhoseIRIsMissingSaysSoUntilItIsRemoved)
{
    // Writes a session file by hand, as an IR that can no longer be found cannot be loaded into a
    // slot first. Slot numbers count from 0 here: 4 is the slot nameLabel (4) shows.
    SessionFile::Content written;
    SessionFile::Slot missing;
    missing.number = 4;
    // The folder "gone" is never made, so the path leads nowhere.
    missing.parameters.path = files.file ("gone").getChildFile ("Green 4x12.syx").getFullPathName();
    missing.parameters.lowCut = SlotParameters::lowCutOffHz;
    missing.parameters.highCut = SlotParameters::highCutOffHz;
    written.slots.push_back (missing);
    auto unreadable = missing;
    unreadable.number = 5;
    // A path that exists but is no sound file, which separates "Unreadable" from "Missing".
    unreadable.parameters.path = "/dev/zero";
    written.slots.push_back (unreadable);
    const auto sessionFile = files.file ("set.cls");
    ASSERT_TRUE (SessionFile::write (sessionFile, written));
    // The document loads with success although neither slot's file can be used; the trouble is
    // shown in the slots alone.
    ASSERT_TRUE (session().loadDocument (sessionFile).wasOk());
    refresh();

    auto& label = *nameLabel (4);
    EXPECT_EQ (label.getText(), "Missing: Green 4x12.syx");
    EXPECT_EQ (label.getTooltip(), missing.parameters.path);
    EXPECT_FALSE (label.isEditableOnDoubleClick());
    // Finding an IR missing is not a change by the user, so the session must not ask to be saved
    // because of it.
    EXPECT_FALSE (session().hasUnsavedChanges());
    EXPECT_EQ (nameLabel (5)->getText(), "Unreadable: zero");
    // The button has to be a stop for a missing IR too, although no IR is loaded there, since it
    // is the way to let that slot go.
    const auto removeIsAStop = [this] (int i)
    { return findChildComponent<ZEBDrawableButton> (slot (i), "RemoveIR")->getWantsKeyboardFocus(); };
    EXPECT_TRUE (removeIsAStop (4)) << "the keys cannot let the missing IR go";
    EXPECT_FALSE (removeIsAStop (3)) << "the remove button of an empty slot is a stop";

    // Removing also makes the session forget the missing path, so the next save leaves the slot
    // out, and that counts as a change.
    rig.slots.removeIR (4, false);
    refresh();
    EXPECT_EQ (label.getText(), "");
    EXPECT_FALSE (removeIsAStop (4));
    EXPECT_EQ (session().getMissingSlotPath (4), "");
    EXPECT_TRUE (session().hasUnsavedChanges()) << "the session lost a slot";
}
