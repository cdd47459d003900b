// What a new user meets in the main window of the real program, driven from
// outside: the remove-all button, the eighth slot, a new session after a
// mixed one, a stereo reference IR and the title bar after a box.

#include "ir/engine/SessionFile.h"
#include "tests/app/ProgramDriver.h"
#include "tests/widgets/ReferenceImage.h"

#include <gtest/gtest.h>

using namespace programtest;

class ProgramMainWindow : public ProgramTest
{
protected:
    // A session whose slot 1 holds a sox-made IR in minimum phase, its
    // filters off, opened in a started program, with strip 1's drawer slid open.
    bool openWithSlotOnesDrawer (const juce::File& sessionFile);
    // An empty session written and opened in a started program, with slot 1's
    // chooser open and its folder listed: the chooser's window, or nothing
    // when a step failed.
    juce::String openSlotOnesChooser (const juce::File& sessionFile);
};

namespace
{
// The Select & Mix view: 110 below the content's top, itself below the
// 28-pixel title bar; the selector's slots and the mixer's strips side by side.
constexpr int selectMixTop = 28 + 110;
const juce::Rectangle<int> selectMixArea { 0, selectMixTop, 627, 510 };
// Slot 1's and strip 1's rows, 64 high each.
const juce::Rectangle<int> firstRowsArea { 0, selectMixTop, 597, 128 };
// The remove-all button at 238, 83 of the content, 24 square.
constexpr int removeAllX = 238 + 12, removeAllY = 28 + 83 + 12;
// Strip 1's drawer button (293, 23 in the strip, 24 square).
constexpr int drawerButtonX = 268 + 293 + 12, drawerButtonY = selectMixTop + 23 + 12;
// LOAD in a slot: 8, 34 of it, 56 by 24.
constexpr int loadOffsetX = 8 + 28, loadOffsetY = 34 + 12;
// LOAD's chooser, "Select file(s)...", as a pattern for xdotool's search.
constexpr const char* loadChooserTitle = "Select file\\(s\\)\\.\\.\\.";
// The mix-mode label and buttons, and the save-and-export panel's name field.
const juce::Rectangle<int> mixModeArea { 280, 28 + 82, 240, 26 };
const juce::Rectangle<int> mixNameArea { 639 + 8, selectMixTop + 262, 336, 28 };
// The series button at 332, 82 of the content, 80 by 26.
constexpr int seriesX = 332 + 40, seriesY = 28 + 82 + 13;

// A sox-made mono IR of a tone.
bool makeIR (const juce::File& file, int frequency)
{
    file.getParentDirectory().createDirectory();
    return run (juce::StringArray { "sox", "-n", "-r", "48000", "-b", "24", "-c", "1", file.getFullPathName(), "synth", "0.05", "sine", juce::String (frequency), "fade", "0", "0.05", "0.04" });
}

// The pointer over a spot of the window and the wheel turned down.
bool wheelDown (const juce::String& window, int x, int y, int clicks)
{
    const auto [left, top] = windowPosition (window);
    return run (juce::StringArray { "xdotool", "mousemove", juce::String (left + x), juce::String (top + y), "click", "--repeat", juce::String (clicks), "--delay", "50", "5" });
}
} // namespace

bool ProgramMainWindow::openWithSlotOnesDrawer (const juce::File& sessionFile)
{
    const auto ir = home.getFolder().getChildFile ("IRs/cab.wav");
    if (! makeIR (ir, 1000))
        return false;
    const auto minimumPhase = [] (SessionFile::Slot& slot)
    { slot.parameters.processingMode = ProcessingMode::minimumPhase; };
    if (! writeSession (sessionFile, { { 0, ir } }, minimumPhase) || ! startProgram() || ! openSession (window, sessionFile)
        || ! clickAt (window, drawerButtonX, drawerButtonY))
        return false;
    juce::Thread::sleep (700); // the drawer's slide
    return true;
}

juce::String ProgramMainWindow::openSlotOnesChooser (const juce::File& sessionFile)
{
    if (! writeSession (sessionFile, {}) || ! startProgram() || ! openSession (window, sessionFile)
        || ! clickAt (window, loadOffsetX, selectMixTop + loadOffsetY))
        return {};
    const auto choosers = waitForWindows (loadChooserTitle, 1);
    if (choosers.size() != 1)
        return {};
    juce::Thread::sleep (1000); // the chooser lists its folder from a thread of its own
    return choosers[0];
}

// Two IRs loaded, then the × above slot 1: every slot is empty, on screen and
// in the session saved after it.
TEST_F (ProgramMainWindow, TheRemoveAllButtonEmptiesEverySlot)
{
    const auto low = home.getFolder().getChildFile ("IRs/low.wav"), high = home.getFolder().getChildFile ("IRs/high.wav");
    ASSERT_TRUE (makeIR (low, 300));
    ASSERT_TRUE (makeIR (high, 3000));
    const auto sessionFile = home.getFolder().getChildFile ("two.cls");
    ASSERT_TRUE (writeSession (sessionFile, { { 0, low }, { 1, high } }));

    ASSERT_TRUE (startProgram());
    ASSERT_TRUE (openSession (window, sessionFile)) << "the session did not open";

    ASSERT_TRUE (clickAt (window, removeAllX, removeAllY));
    ASSERT_TRUE (pointerAside (window));
    EXPECT_TRUE (ReferenceImage::matches (settledScreenshot (window, "e2e-remove-all", "e2e-remove-all", firstRowsArea), "e2e-remove-all", screenTolerance));

    const auto before = sessionFile.getLastModificationTime();
    ASSERT_TRUE (keys (window, { "ctrl+s" }));
    for (int i = 0; i < 50 && sessionFile.getLastModificationTime() == before; ++i)
        juce::Thread::sleep (100);
    SessionFile::Content saved;
    ASSERT_TRUE (SessionFile::read (sessionFile, saved));
    EXPECT_TRUE (saved.slots.empty()) << saved.slots.size() << " slots saved";

    EXPECT_TRUE (quitsOnInterrupt());
}

// Slot 8 and strip 8 show whole at the start; with the drawers of slots 1
// and 7 open the wheel scrolls them into view, and slot 8's LOAD takes an IR
// from a path typed into its chooser and one Return.
TEST_F (ProgramMainWindow, SlotEightIsReachableWithDrawersOpenOrClosedAndLoadsFromATypedPath)
{
    const auto first = home.getFolder().getChildFile ("IRs/first.wav"), seventh = home.getFolder().getChildFile ("IRs/seventh.wav");
    const auto eighth = home.getFolder().getChildFile ("IRs/eighth.wav");
    for (const auto& ir : { first, seventh, eighth })
        ASSERT_TRUE (makeIR (ir, 1000));
    const auto sessionFile = home.getFolder().getChildFile ("drawers.cls");
    ASSERT_TRUE (writeSession (sessionFile, { { 0, first }, { 6, seventh } }));

    ASSERT_TRUE (startProgram());
    ASSERT_TRUE (pointerAside (window));
    EXPECT_TRUE (ReferenceImage::matches (settledScreenshot (window, "e2e-select-mix-closed", "e2e-select-mix-closed", selectMixArea), "e2e-select-mix-closed", screenTolerance));
    ASSERT_TRUE (openSession (window, sessionFile)) << "the session did not open";

    // Strip 7's drawer first, while strip 7 is still at its own place.
    ASSERT_TRUE (clickAt (window, drawerButtonX, drawerButtonY + 6 * 64 - 2));
    juce::Thread::sleep (700); // the drawer's slide and the scroll that shows it
    ASSERT_TRUE (clickAt (window, drawerButtonX, drawerButtonY));
    juce::Thread::sleep (700);
    ASSERT_TRUE (wheelDown (window, 130, selectMixTop + 20, 10));
    ASSERT_TRUE (pointerAside (window));
    EXPECT_TRUE (ReferenceImage::matches (settledScreenshot (window, "e2e-select-mix-scrolled", "e2e-select-mix-scrolled", selectMixArea), "e2e-select-mix-scrolled", screenTolerance));

    // Scrolled to its end, the view shows slot 8's row at its bottom.
    const int slotEightTop = selectMixTop + 510 - 64;
    ASSERT_TRUE (clickAt (window, loadOffsetX, slotEightTop + loadOffsetY));
    ASSERT_TRUE (chooseInChooser (loadChooserTitle, eighth));
    EXPECT_TRUE (waitForNoWindows (loadChooserTitle)) << "one Return did not choose the typed file";

    ASSERT_TRUE (run (juce::StringArray { "xdotool", "windowfocus", "--sync", window }));
    const auto saved = savedWithKeys (window, sessionFile);
    ASSERT_EQ (saved.slots.size(), 3u);
    EXPECT_EQ (saved.slots[2].number, 7);
    EXPECT_EQ (saved.slots[2].parameters.path, eighth.getFullPathName());

    EXPECT_TRUE (quitsOnInterrupt());
}

// A quick triple click on a folder in slot 1's chooser enters the folder
// with its first two clicks; the third lands on the new listing's file and
// only picks it. A triple click on that file loads it, and its third click,
// on the spot where the chooser was, leaves strip 1's fader beneath alone.
TEST_F (ProgramMainWindow, ATripleClickInTheChooserLoadsOnlyTheFileDoubleClickedAndReachesNothingBeneath)
{
    // The chooser opens at the home folder, whose one entry is the folder.
    const auto cab = home.getFolder().getChildFile ("cabs/cab.wav");
    ASSERT_TRUE (makeIR (cab, 1000));
    const auto sessionFile = home.getFolder().getChildFile ("empty.cls");
    const auto chooser = openSlotOnesChooser (sessionFile);
    ASSERT_TRUE (chooser.isNotEmpty()) << "slot 1's chooser did not open";
    // The first row of the chooser's list, over strip 1's fader.
    const auto [left, top] = windowPosition (chooser);
    const auto tripleClick = [x = left + chooserFirstRowX, y = top + chooserFirstRowY]
    { return run (juce::StringArray { "xdotool", "mousemove", juce::String (x), juce::String (y), "click", "--repeat", "3", "--delay", "80", "1" }); };

    ASSERT_TRUE (tripleClick());
    juce::Thread::sleep (1000);
    EXPECT_EQ (findWindows (loadChooserTitle).size(), 1) << "the chooser closed on the third click of a triple click on a folder";

    ASSERT_TRUE (tripleClick());
    ASSERT_TRUE (waitForNoWindows (loadChooserTitle)) << "a triple click on the file did not choose it";
    juce::Thread::sleep (500);
    ASSERT_TRUE (run (juce::StringArray { "xdotool", "windowfocus", "--sync", window }));
    const auto saved = savedWithKeys (window, sessionFile);
    ASSERT_EQ (saved.slots.size(), 1u);
    EXPECT_EQ (saved.slots[0].number, 0);
    EXPECT_EQ (saved.slots[0].parameters.path, cab.getFullPathName());
    EXPECT_EQ (saved.slots[0].parameters.level, SlotParameters().level) << "the third click moved strip 1's fader";

    EXPECT_TRUE (quitsOnInterrupt());
}

// Four or five quick clicks on a folder, 90 ms apart, in LOAD's chooser and
// in Save Session As: the first two enter the folder, and those that follow
// fall on a listing their series did not start on, so they load nothing,
// ask nothing and replace nothing.
TEST_F (ProgramMainWindow, QuickClicksOnAFolderInTheChoosersLoadAndReplaceNothing)
{
    const auto cab = home.getFolder().getChildFile ("0 cabs/cab.wav");
    ASSERT_TRUE (makeIR (cab, 1000));
    const auto older = home.getFolder().getChildFile ("0 cabs/older.cls");
    ASSERT_TRUE (older.replaceWithText ("the user's older session"));
    const auto sessionFile = home.getFolder().getChildFile ("empty.cls");
    const auto chooser = openSlotOnesChooser (sessionFile);
    ASSERT_TRUE (chooser.isNotEmpty()) << "slot 1's chooser did not open";
    ASSERT_TRUE (tapKey ("Escape"));
    ASSERT_TRUE (waitForNoWindows (loadChooserTitle));

    for (const bool saving : { false, true })
        for (const int clicks : { 4, 5 })
        {
            SCOPED_TRACE (juce::String (saving ? "Save As, " : "LOAD, ") + juce::String (clicks) + " clicks");
            ASSERT_TRUE (run (juce::StringArray { "xdotool", "windowfocus", "--sync", window }));
            ASSERT_TRUE (saving ? keys (window, { "ctrl+shift+s" }) : clickAt (window, loadOffsetX, selectMixTop + loadOffsetY));
            const auto title = saving ? juce::String ("Save Session") : juce::String (loadChooserTitle);
            const auto shown = waitForWindows (title, 1);
            ASSERT_EQ (shown.size(), 1);
            juce::Thread::sleep (500);
            // The chooser opens at the home folder, whose first entry is the folder.
            // One series of quick clicks, sent once: the action under test.
            const auto [left, top] = windowPosition (shown[0]);
            ASSERT_TRUE (run (juce::StringArray { "xdotool", "mousemove", juce::String (left + chooserFirstRowX), juce::String (top + chooserFirstRowY), "click", "--repeat", juce::String (clicks), "--delay", "90", "1" }));
            juce::Thread::sleep (1500);
            EXPECT_EQ (findWindows (title).size(), 1) << "the chooser chose";
            EXPECT_TRUE (findWindows ("File already exists").isEmpty()) << "a question for a file nobody picked";
            EXPECT_EQ (older.loadFileAsString(), "the user's older session");
            ASSERT_TRUE (run (juce::StringArray { "xdotool", "windowfocus", "--sync", shown[0] }));
            ASSERT_TRUE (tapKey ("Escape"));
            ASSERT_TRUE (waitForNoWindows (title)) << "Escape did not close the chooser";
        }
    const auto saved = savedWithKeys (window, sessionFile);
    EXPECT_TRUE (saved.slots.empty()) << "an IR was loaded";

    EXPECT_TRUE (quitsOnInterrupt());
}

// In LOAD's chooser the row highlighted is the file it gives: a click picks
// c.wav, Ctrl+H shows a hidden file before it, and Return loads c.wav; a
// double click on the highlighted row loads that row's file.
TEST_F (ProgramMainWindow, TheRowHighlightedInTheChooserIsTheFileLoaded)
{
    for (const auto* name : { "b.wav", "c.wav", ".a.wav" })
        ASSERT_TRUE (makeIR (home.getFolder().getChildFile (juce::String ("cabs/") + name), 1000));
    const auto sessionFile = home.getFolder().getChildFile ("empty.cls");
    const auto chooser = openSlotOnesChooser (sessionFile);
    ASSERT_TRUE (chooser.isNotEmpty()) << "slot 1's chooser did not open";
    ASSERT_TRUE (tapKey ("Escape"));
    ASSERT_TRUE (waitForNoWindows (loadChooserTitle));

    const auto loadedAfter = [this, &sessionFile] (const std::function<bool (const juce::String&)>& pick)
    {
        if (! (run (juce::StringArray { "xdotool", "windowfocus", "--sync", window }) && clickAt (window, loadOffsetX, selectMixTop + loadOffsetY)))
            return juce::String ("no click");
        const auto shown = waitForWindows (loadChooserTitle, 1);
        if (shown.size() != 1)
            return juce::String ("no chooser");
        // Into the folder by its path typed in the name box.
        if (! (clickAt (shown[0], chooserNameBoxX, chooserNameBoxY) && tapKey ("ctrl+a")
               && run (juce::StringArray { "xdotool", "type", "--delay", "20", home.getFolder().getChildFile ("cabs").getFullPathName() }) && tapKey ("Return")))
            return juce::String ("no folder");
        juce::Thread::sleep (500);
        if (! pick (shown[0]) || ! waitForNoWindows (loadChooserTitle))
            return juce::String ("nothing chosen");
        juce::Thread::sleep (500);
        run (juce::StringArray { "xdotool", "windowfocus", "--sync", window });
        const auto saved = savedWithKeys (window, sessionFile);
        return saved.slots.empty() ? juce::String ("nothing loaded") : juce::File (saved.slots[0].parameters.path).getFileName();
    };
    // The rows: b.wav, c.wav; with the hidden file shown, .a.wav before them.
    // The second case's double click is one pair of clicks, sent once.
    constexpr int rowHeight = 22;
    EXPECT_EQ (loadedAfter ([] (const juce::String& shown)
                            { return clickAt (shown, chooserFirstRowX, chooserFirstRowY + rowHeight) && tapKey ("ctrl+h") && tapKey ("Return"); }),
               "c.wav");
    EXPECT_EQ (loadedAfter ([] (const juce::String& shown)
                            {
                                const auto [left, top] = windowPosition (shown);
                                return clickAt (shown, chooserFirstRowX, chooserFirstRowY)
                                       && (juce::Thread::sleep (800), run (juce::StringArray { "xdotool", "mousemove", juce::String (left + chooserFirstRowX), juce::String (top + chooserFirstRowY),
                                                                                                 "click", "--repeat", "2", "--delay", "90", "1" })); }),
               "b.wav");

    EXPECT_TRUE (quitsOnInterrupt());
}

// A pick made while a folder of 3,000 IRs is still being listed: the file
// the name box holds once the listing is over is the file Return loads.
TEST_F (ProgramMainWindow, APickWhileTheChooserListsLoadsTheFileItNames)
{
    const auto folder = home.getFolder().getChildFile ("pack");
    const auto first = folder.getChildFile ("cab 0000.wav");
    ASSERT_TRUE (makeIR (first, 1000));
    // Written in an order the names do not follow, so rows arrive out of order.
    for (int i = 2999; i > 0; --i)
        ASSERT_TRUE (first.copyFileTo (folder.getChildFile ("cab " + juce::String ((i * 7919) % 3000).paddedLeft ('0', 4) + ".wav")));
    const auto sessionFile = home.getFolder().getChildFile ("empty.cls");
    ASSERT_TRUE (writeSession (sessionFile, {}));
    ASSERT_TRUE (startProgram());
    ASSERT_TRUE (openSession (window, sessionFile));

    // LOAD's chooser opens at the folder of the last load: the pack.
    ASSERT_TRUE (clickAt (window, loadOffsetX, selectMixTop + loadOffsetY));
    ASSERT_TRUE (chooseInChooser (loadChooserTitle, first));
    juce::Thread::sleep (500);
    ASSERT_TRUE (clickAt (window, loadOffsetX, selectMixTop + loadOffsetY + 64));
    const auto shown = waitForWindows (loadChooserTitle, 1);
    ASSERT_EQ (shown.size(), 1);
    ASSERT_TRUE (clickAt (shown[0], chooserFirstRowX, chooserFirstRowY + 5 * 22));
    juce::Thread::sleep (1500);
    const auto [left, top] = windowPosition (shown[0]);
    ASSERT_TRUE (run (juce::StringArray { "xdotool", "mousemove", juce::String (left + chooserNameBoxX), juce::String (top + chooserNameBoxY), "click", "1" }));
    const auto named = focusedBoxText();
    ASSERT_TRUE (named.startsWith ("cab ")) << named;
    ASSERT_TRUE (tapKey ("Return"));
    ASSERT_TRUE (waitForNoWindows (loadChooserTitle));
    juce::Thread::sleep (500);
    ASSERT_TRUE (run (juce::StringArray { "xdotool", "windowfocus", "--sync", window }));
    const auto saved = savedWithKeys (window, sessionFile);
    ASSERT_EQ (saved.slots.size(), 2u);
    EXPECT_EQ (juce::File (saved.slots[1].parameters.path).getFileName(), named);

    EXPECT_TRUE (quitsOnInterrupt());
}

// Slot 1's chooser lists "\u00d6hm 4x12" between "1x10 Tweed" and "OHM upper", as
// the browser does: a click on the first row and one Down pick it, and
// Return loads it.
TEST_F (ProgramMainWindow, TheSlotsChooserListsAnAccentedNameBesideItsBaseLetters)
{
    const auto folder = home.getFolder();
    const auto accented = folder.getChildFile (juce::String::fromUTF8 ("\xc3\x96hm 4x12.wav"));
    for (const auto& ir : { folder.getChildFile ("1x10 Tweed.wav"), accented, folder.getChildFile ("OHM upper.wav"), folder.getChildFile ("Zed.wav") })
        ASSERT_TRUE (makeIR (ir, 1000));
    const auto sessionFile = folder.getChildFile ("empty.cls");
    const auto chooser = openSlotOnesChooser (sessionFile);
    ASSERT_TRUE (chooser.isNotEmpty()) << "slot 1's chooser did not open";
    ASSERT_TRUE (clickAt (chooser, chooserFirstRowX, chooserFirstRowY));
    ASSERT_TRUE (keys (chooser, { "Down", "Return" }));
    ASSERT_TRUE (waitForNoWindows (loadChooserTitle)) << "Return chose nothing";
    juce::Thread::sleep (500);
    ASSERT_TRUE (run (juce::StringArray { "xdotool", "windowfocus", "--sync", window }));
    const auto saved = savedWithKeys (window, sessionFile);
    ASSERT_EQ (saved.slots.size(), 1u);
    EXPECT_EQ (saved.slots[0].parameters.path, accented.getFullPathName());

    EXPECT_TRUE (quitsOnInterrupt());
}

// A mixed session in series, then Session > New Session and "Don't Save":
// the mix-name field shows its prompt and the mode is Parallel, as at a start.
TEST_F (ProgramMainWindow, ANewSessionStartsWithTheNamePromptInParallel)
{
    const auto wav = home.getFolder().getChildFile ("cab.wav");
    ASSERT_TRUE (makeIR (wav, 1000));
    const auto sessionFile = home.getFolder().getChildFile ("series.cls");
    ASSERT_TRUE (writeSession (sessionFile, { { 0, wav } }));

    ASSERT_TRUE (startProgram());
    ASSERT_TRUE (pointerAside (window));
    const auto freshMode = settledScreenshot (window, "e2e-fresh-mode", "e2e-mix-mode-parallel", mixModeArea);
    const auto freshName = settledScreenshot (window, "e2e-fresh-name", "e2e-mix-name-prompt", mixNameArea);
    EXPECT_TRUE (ReferenceImage::matches (freshMode, "e2e-mix-mode-parallel", screenTolerance));
    EXPECT_TRUE (ReferenceImage::matches (freshName, "e2e-mix-name-prompt", screenTolerance));

    ASSERT_TRUE (openSession (window, sessionFile)) << "the session did not open";
    ASSERT_TRUE (clickAt (window, seriesX, seriesY));
    ASSERT_TRUE (pointerAside (window));
    EXPECT_TRUE (ReferenceImage::matches (settledScreenshot (window, "e2e-series-name", "e2e-mix-name-proposed", mixNameArea), "e2e-mix-name-proposed", screenTolerance));

    ASSERT_TRUE (keys (window, { "ctrl+n" }));
    const auto question = waitForWindows ("Tavrin 3", 1);
    ASSERT_EQ (question.size(), 1) << "no question about the unsaved session";
    juce::Thread::sleep (300);
    const auto questionShot = screenshot (question[0], "e2e-new-session-question");
    // "Don't Save", the middle of the box's three buttons, along its bottom.
    ASSERT_TRUE (clickAt (question[0], questionShot.getWidth() / 2, questionShot.getHeight() - 22));
    ASSERT_TRUE (waitForNoWindows ("Tavrin 3")) << "the question stayed";
    ASSERT_EQ (waitForWindows (windowTitle, 1).size(), 1) << "no new session";
    ASSERT_TRUE (pointerAside (window));

    EXPECT_TRUE (ReferenceImage::matches (settledScreenshot (window, "e2e-new-session-mode", "e2e-mix-mode-parallel", mixModeArea), "e2e-mix-mode-parallel", screenTolerance));
    EXPECT_TRUE (ReferenceImage::matches (settledScreenshot (window, "e2e-new-session-name", "e2e-mix-name-prompt", mixNameArea), "e2e-mix-name-prompt", screenTolerance));

    EXPECT_TRUE (quitsOnInterrupt());
}

// Session A, with a reference IR, then session B, without one, opened from
// the menu: the save-and-export panel shows B's prompt for a reference and
// proposes B's mix name, not A's.
TEST_F (ProgramMainWindow, OpeningAnotherSessionShowsItsOwnReferenceAndMixName)
{
    // The reference's row: its label, mute and × (100, 6 of the panel, 244 by 24).
    const juce::Rectangle<int> referenceArea { 639 + 100, selectMixTop + 6, 244, 24 };
    const auto other = home.getFolder().getChildFile ("IRs/other.wav"), amp = home.getFolder().getChildFile ("IRs/Power Amp.wav");
    const auto cab = home.getFolder().getChildFile ("cab.wav");
    for (const auto& ir : { other, amp, cab })
        ASSERT_TRUE (makeIR (ir, 1000));
    const auto sessionA = home.getFolder().getChildFile ("with amp.cls"), sessionB = home.getFolder().getChildFile ("plain.cls");
    ASSERT_TRUE (writeSession (sessionA, { { 0, other }, { 8, amp } }));
    ASSERT_TRUE (writeSession (sessionB, { { 0, cab } }));

    ASSERT_TRUE (startProgram());
    ASSERT_TRUE (pointerAside (window));
    EXPECT_TRUE (ReferenceImage::matches (settledScreenshot (window, "e2e-fresh-reference", "e2e-reference-prompt", referenceArea), "e2e-reference-prompt", screenTolerance));

    ASSERT_TRUE (openSession (window, sessionA)) << "session A did not open";
    ASSERT_TRUE (openSession (window, sessionB)) << "session B did not open";
    ASSERT_TRUE (pointerAside (window));
    EXPECT_TRUE (ReferenceImage::matches (settledScreenshot (window, "e2e-b-reference", "e2e-reference-prompt", referenceArea), "e2e-reference-prompt", screenTolerance));
    EXPECT_TRUE (ReferenceImage::matches (settledScreenshot (window, "e2e-b-name", "e2e-mix-name-proposed", mixNameArea), "e2e-mix-name-proposed", screenTolerance));

    EXPECT_TRUE (quitsOnInterrupt());
}

namespace
{
// The minimise and close buttons at the title bar's right end.
const juce::Rectangle<int> titleButtonsArea { 1026 - 56, 0, 56, 28 };

// Whether the title bar's buttons show their resting art: full while the
// window is the active one, dimmed while it is not; never pressed or lit.
::testing::AssertionResult titleButtonsAtRest (const juce::String& window, const juce::String& name)
{
    juce::Image shot;
    for (int attempt = 0; attempt < 20; ++attempt)
    {
        shot = screenshot (window, name).getClippedImage (titleButtonsArea);
        for (const auto* reference : { "e2e-title-buttons-active", "e2e-title-buttons-inactive" })
            if (shot.isValid() && ReferenceImage::matchesFile (shot, ReferenceImage::fileFor (reference), screenTolerance))
                return ::testing::AssertionSuccess() << reference;
        juce::Thread::sleep (250);
    }
    return ::testing::AssertionFailure() << "the title bar's buttons are not at rest; see " << name << ".png";
}
} // namespace

// A box opened from the Help menu and closed again: the title bar's buttons go
// back to their resting look, dimmed while the window waits to be active again.
TEST_F (ProgramMainWindow, TitleBarButtonsRestAfterABoxCloses)
{
    ASSERT_TRUE (startProgram());
    ASSERT_TRUE (pointerAside (window));
    EXPECT_TRUE (ReferenceImage::matches (settledScreenshot (window, "e2e-title-buttons-start", "e2e-title-buttons-active", titleButtonsArea), "e2e-title-buttons-active", screenTolerance));

    // Help > About...: the fourth item, past the separator.
    ASSERT_TRUE (pickFromMenu (window, helpMenuX, 4));
    const auto about = waitForWindows ("About Tavrin", 1);
    ASSERT_EQ (about.size(), 1) << "no about box";
    EXPECT_TRUE (ReferenceImage::matches (settledScreenshot (window, "e2e-title-buttons-under-box", "e2e-title-buttons-inactive", titleButtonsArea), "e2e-title-buttons-inactive", screenTolerance));
    ASSERT_TRUE (closesWithKey (about[0], "About Tavrin", "Escape"));

    ASSERT_TRUE (pointerAside (window));
    EXPECT_TRUE (titleButtonsAtRest (window, "e2e-title-buttons-after-box"));
    ASSERT_TRUE (run (juce::StringArray { "xdotool", "windowfocus", "--sync", window }));
    EXPECT_TRUE (ReferenceImage::matches (settledScreenshot (window, "e2e-title-buttons-active-again", "e2e-title-buttons-active", titleButtonsArea), "e2e-title-buttons-active", screenTolerance));

    EXPECT_TRUE (quitsOnInterrupt());
}

namespace
{
// In the open drawers of slot 1 and strip 1: the tops of the Smoothing and
// Delay knobs, slot 1's IR name and an empty spot of strip 1's drawer.
constexpr int smoothingX = 180 + 38, smoothingY = selectMixTop + 62 + 28;
constexpr int delayX = 268 + 41 + 38, delayY = selectMixTop + 62 + 28;
constexpr int irNameX = 40 + 94, irNameY = selectMixTop + 6 + 12;
constexpr int stripDrawerX = 268 + 318, stripDrawerY = selectMixTop + 110;
// Slot 1 and strip 1 with their drawers open, and the row below.
const juce::Rectangle<int> openRowsArea { 0, selectMixTop, 597, 192 };

// The pixels in the focus ring's colour, and the area they cover.
struct RingPixels
{
    int count = 0;
    juce::Rectangle<int> area;
};

RingPixels ringPixels (const juce::Image& image)
{
    const juce::Colour ring (0xFF4FC3F7);
    RingPixels found;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            if (std::abs (pixel.getRed() - ring.getRed()) <= screenTolerance && std::abs (pixel.getGreen() - ring.getGreen()) <= screenTolerance && std::abs (pixel.getBlue() - ring.getBlue()) <= screenTolerance)
            {
                ++found.count;
                found.area = found.area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : found.area.getUnion ({ x, y, 1, 1 });
            }
        }
    return found;
}

// A ring around a control takes more than this many pixels.
constexpr int ringMinimum = 40;
} // namespace

// Slot 1's drawer open, then a click on its Smoothing knob, on its IR's name
// or on an empty spot of strip 1's drawer, each followed by Return: nothing is
// pressed that the user did not click, so the IR stays and so do the drawer
// and the phase. A click on the Delay knob gives it the focus and its ring;
// Tab, also from nothing focused, moves a ring that can be seen.
TEST_F (ProgramMainWindow, ReturnPressesOnlyWhatWasClickedAndTheFocusShows)
{
    const auto ir = home.getFolder().getChildFile ("IRs/cab.wav");
    ASSERT_TRUE (makeIR (ir, 1000));
    const auto sessionFile = home.getFolder().getChildFile ("one.cls");
    ASSERT_TRUE (writeSession (sessionFile, { { 0, ir } }));

    ASSERT_TRUE (startProgram());
    ASSERT_TRUE (openSession (window, sessionFile)) << "the session did not open";
    ASSERT_TRUE (clickAt (window, drawerButtonX, drawerButtonY));
    juce::Thread::sleep (700); // the drawer's slide

    for (auto [x, y] : { std::pair { smoothingX, smoothingY }, { irNameX, irNameY }, { stripDrawerX, stripDrawerY } })
    {
        ASSERT_TRUE (clickAt (window, x, y));
        ASSERT_TRUE (keys (window, { "Return" }));
    }

    ASSERT_TRUE (clickAt (window, delayX, delayY));
    ASSERT_TRUE (pointerAside (window));
    EXPECT_TRUE (ReferenceImage::matches (settledScreenshot (window, "e2e-delay-focused", "e2e-delay-focused", openRowsArea), "e2e-delay-focused", screenTolerance));
    // Tab takes the ring from the Delay knob to the HPF knob, next in the row.
    ASSERT_TRUE (keys (window, { "Tab" }));
    EXPECT_TRUE (ReferenceImage::matches (settledScreenshot (window, "e2e-hpf-focused", "e2e-hpf-focused", openRowsArea), "e2e-hpf-focused", screenTolerance));

    ASSERT_TRUE (clickAt (window, stripDrawerX, stripDrawerY));
    ASSERT_TRUE (pointerAside (window));
    juce::Thread::sleep (500);
    const auto unfocused = ringPixels (screenshot (window, "e2e-nothing-focused")).count;
    ASSERT_TRUE (keys (window, { "Tab" }));
    juce::Thread::sleep (500);
    EXPECT_GT (ringPixels (screenshot (window, "e2e-tab-from-nothing")).count, unfocused + ringMinimum) << "Tab from nothing focused showed no ring";

    const auto saved = savedWithKeys (window, sessionFile);
    ASSERT_EQ (saved.slots.size(), 1u) << "slot 1's IR was removed";
    EXPECT_EQ (saved.slots[0].parameters.path, ir.getFullPathName());
    EXPECT_FALSE (saved.slots[0].parameters.phaseInverted);

    EXPECT_TRUE (quitsOnInterrupt());
}

// Strip 1's fader clicked, then Tab: the keys and the ring go on to the
// drawer button, and the fader keeps no dashed frame, so one control looks
// current. The rim around the fader shows what it showed before the click.
TEST_F (ProgramMainWindow, TheFadersSelectionFrameGoesWhenTabMovesOn)
{
    const auto ir = home.getFolder().getChildFile ("IRs/cab.wav");
    ASSERT_TRUE (makeIR (ir, 1000));
    const auto sessionFile = home.getFolder().getChildFile ("one.cls");
    ASSERT_TRUE (writeSession (sessionFile, { { 0, ir } }));
    ASSERT_TRUE (startProgram());
    ASSERT_TRUE (openSession (window, sessionFile)) << "the session did not open";
    ASSERT_TRUE (pointerAside (window));

    // The fader with its readout, and the rim around it where a frame or the ring shows.
    const juce::Rectangle<int> fader { 311, selectMixTop + 4, 235, 54 };
    const auto rim = [&fader] (const juce::Image& shot)
    {
        std::vector<juce::Colour> pixels;
        const auto outer = fader.expanded (3);
        for (int y = outer.getY(); y < outer.getBottom(); ++y)
            for (int x = outer.getX(); x < outer.getRight(); ++x)
                if (! fader.reduced (1).contains (x, y))
                    pixels.push_back (shot.getPixelAt (x, y));
        return pixels;
    };
    const auto differing = [] (const std::vector<juce::Colour>& a, const std::vector<juce::Colour>& b)
    {
        int count = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            count += std::abs (a[i].getBrightness() - b[i].getBrightness()) > 0.05f ? 1 : 0;
        return count;
    };
    juce::Thread::sleep (500);
    const auto before = rim (screenshot (window, "e2e-fader-before"));

    ASSERT_TRUE (clickAt (window, fader.getX() + 110, fader.getCentreY()));
    ASSERT_TRUE (pointerAside (window));
    juce::Thread::sleep (500);
    ASSERT_GT (differing (before, rim (screenshot (window, "e2e-fader-selected"))), ringMinimum) << "the click marked the fader in no way";

    ASSERT_TRUE (keys (window, { "Tab" }));
    juce::Thread::sleep (500);
    const auto after = screenshot (window, "e2e-fader-after-tab");
    EXPECT_GT (ringPixels (after.getClippedImage ({ drawerButtonX - 20, drawerButtonY - 20, 40, 40 })).count, ringMinimum) << "Tab took the ring to no drawer button";
    EXPECT_LT (differing (before, rim (after)), 5) << "the fader still looks current";

    EXPECT_TRUE (quitsOnInterrupt());
}

// Ctrl+1 to Ctrl+8 open the LOAD chooser of their slot; the X server spells
// Ctrl+8 as the DEL character, which must still reach slot 8's command.
TEST_F (ProgramMainWindow, CtrlOneToEightOpenTheirSlotsChooser)
{
    ASSERT_TRUE (startProgram());
    for (const auto* key : { "ctrl+1", "ctrl+8" })
    {
        ASSERT_TRUE (keys (window, { key }));
        const auto choosers = waitForWindows (loadChooserTitle, 1);
        ASSERT_EQ (choosers.size(), 1) << key << " opened no chooser";
        ASSERT_TRUE (closesWithKey (choosers[0], loadChooserTitle, "Escape")) << key;
        ASSERT_TRUE (run (juce::StringArray { "xdotool", "windowfocus", "--sync", window }));
    }
    EXPECT_TRUE (quitsOnInterrupt());
}

namespace
{
bool sameArea (juce::Rectangle<int> a, juce::Rectangle<int> b)
{
    constexpr int slack = 2;
    return std::abs (a.getX() - b.getX()) <= slack && std::abs (a.getY() - b.getY()) <= slack && std::abs (a.getRight() - b.getRight()) <= slack && std::abs (a.getBottom() - b.getBottom()) <= slack;
}

// Where the focus ring shows in the window now; empty where it shows none.
juce::Rectangle<int> ringArea (const juce::String& window, const juce::String& name)
{
    const auto ring = ringPixels (screenshot (window, name));
    return ring.count > ringMinimum ? ring.area : juce::Rectangle<int>();
}

// Presses the key, then waits for the program's answer: the ring showing
// somewhere else than it did, the same in two pictures in a row, so that the
// old ring is gone and the new one whole. Empty when the ring shows nowhere
// else within the wait.
juce::Rectangle<int> ringAfterKey (const juce::String& window, const juce::String& key, juce::Rectangle<int> before, const juce::String& name)
{
    if (! keys (window, { key }))
        return {};
    constexpr juce::uint32 answerTimeoutMs = 10000;
    const auto start = juce::Time::getMillisecondCounter();
    juce::Rectangle<int> previous;
    while (juce::Time::getMillisecondCounter() - start < answerTimeoutMs)
    {
        const auto area = ringArea (window, name);
        if (! area.isEmpty() && ! sameArea (area, before) && area == previous)
            return area;
        previous = area;
    }
    return {};
}

// Where each press of the key showed the focus ring (empty where it showed
// none); forwards until the ring is back where it first showed.
std::vector<juce::Rectangle<int>> focusWalk (const juce::String& window, const juce::String& key, size_t steps, bool untilRound)
{
    std::vector<juce::Rectangle<int>> shown;
    auto current = ringArea (window, "e2e-focus-walk");
    while (shown.size() < steps)
    {
        current = ringAfterKey (window, key, current, "e2e-focus-walk");
        if (untilRound && ! shown.empty() && ! current.isEmpty() && sameArea (current, shown.front()))
            break;
        shown.push_back (current);
    }
    return shown;
}
} // namespace

// Tab from nothing focused goes round every control in reading order: the row
// above the slots, the slots, the strips, then the panel on the right, each
// stop showing where it is; Shift+Tab visits the same stops in reverse. No
// stop changes anything: the session saved afterwards is the one opened, in
// parallel still, and the title never takes the "*".
TEST_F (ProgramMainWindow, TabVisitsEveryControlInReadingOrderBothWaysAndChangesNothing)
{
    // An IR whose name is stored in its file, so slot 1's name is a stop.
    const auto ir = home.getFolder().getChildFile ("IRs/cab.irx");
    ASSERT_TRUE (writeCapturedIrx (ir));
    const auto sessionFile = home.getFolder().getChildFile ("walk.cls");
    ASSERT_TRUE (writeSession (sessionFile, { { 0, ir } }));
    SessionFile::Content opened;
    ASSERT_TRUE (SessionFile::read (sessionFile, opened));

    ASSERT_TRUE (startProgram());
    ASSERT_TRUE (openSession (window, sessionFile)) << "the session did not open";
    ASSERT_TRUE (pointerAside (window));

    constexpr size_t maximumStops = 120;
    const auto forwards = focusWalk (window, "Tab", maximumStops, true);
    const auto stops = forwards.size();
    ASSERT_LT (stops, maximumStops) << "Tab never came back to the first control";
    // Every stop shows the ring, slot 1's name and the mix's name too.
    EXPECT_EQ (std::count_if (forwards.begin(), forwards.end(), [] (auto area)
                              { return area.isEmpty(); }),
               0)
        << "stops that show no ring";

    // From the first stop, Shift+Tab goes to the last and on back to the first.
    const auto backwards = focusWalk (window, "shift+Tab", stops, false);
    ASSERT_EQ (backwards.size(), stops);
    for (size_t i = 0; i < stops; ++i)
        EXPECT_TRUE (sameArea (backwards[i], forwards[stops - 1 - i])) << "step " << i << " back: " << backwards[i].toString() << " against " << forwards[stops - 1 - i].toString();

    // Reading order: the row above the slots, slot 1's name and LOAD, strip
    // 1's drawer button, then the mix's name and Save Mix to File on the
    // right; every one a stop.
    const std::pair<const char*, juce::Point<int>> controls[] = {
        { "the × above slot 1", { removeAllX, removeAllY } },
        { "Series", { seriesX, seriesY } },
        { "slot 1's name", { irNameX, irNameY } },
        { "slot 1's LOAD", { loadOffsetX, selectMixTop + loadOffsetY } },
        { "strip 1's drawer button", { drawerButtonX, drawerButtonY } },
        { "the mix's name", mixNameArea.getCentre() },
        { "Save Mix to File", { 639 + 8 + 116, selectMixTop + 430 + 14 } },
    };
    int previous = -1;
    for (const auto& [name, point] : controls)
    {
        int found = -1;
        for (size_t i = 0; i < stops && found < 0; ++i)
            if (forwards[i].expanded (6).contains (point) && forwards[i].getWidth() < 400)
                found = (int) i;
        EXPECT_GT (found, previous) << name << (found < 0 ? " is never reached" : " comes out of reading order");
        previous = juce::jmax (previous, found);
    }

    EXPECT_EQ (findWindows ("walk").size(), 1) << "the title took the \"*\": a stop changed the session";
    const auto saved = savedWithKeys (window, sessionFile);
    EXPECT_FALSE (saved.serialMix) << "Tab switched the mix to series";
    ASSERT_EQ (saved.slots.size(), 1u);
    EXPECT_TRUE (saved.slots[0].parameters == opened.slots[0].parameters);

    EXPECT_TRUE (quitsOnInterrupt());
}

// In the question of a new session over a changed one, Tab shows a ring on
// the button it moved to, and Shift+Tab moves the ring back; Escape answers
// Cancel and the session stays.
TEST_F (ProgramMainWindow, TheUnsavedSessionQuestionShowsWhichButtonHasTheFocus)
{
    const auto ir = home.getFolder().getChildFile ("IRs/cab.wav");
    ASSERT_TRUE (makeIR (ir, 1000));
    const auto sessionFile = home.getFolder().getChildFile ("asked.cls");
    ASSERT_TRUE (writeSession (sessionFile, { { 0, ir } }));

    ASSERT_TRUE (startProgram());
    ASSERT_TRUE (openSession (window, sessionFile)) << "the session did not open";
    ASSERT_TRUE (clickAt (window, seriesX, seriesY));
    ASSERT_EQ (waitForWindows ("asked\\*", 1).size(), 1) << "the click on Series changed nothing";

    ASSERT_TRUE (keys (window, { "ctrl+n" }));
    const auto question = waitForWindows ("Tavrin 3", 1);
    ASSERT_EQ (question.size(), 1) << "no question about the unsaved session";
    juce::Thread::sleep (300);
    const auto atStart = ringPixels (screenshot (question[0], "e2e-question-start"));
    ASSERT_TRUE (keys (question[0], { "Tab" }));
    juce::Thread::sleep (300);
    const auto afterTab = ringPixels (screenshot (question[0], "e2e-question-tab"));
    EXPECT_GT (afterTab.count, ringMinimum) << "Tab showed no ring in the box";
    EXPECT_NE (afterTab.area, atStart.area) << "the ring did not move with Tab";
    ASSERT_TRUE (keys (question[0], { "shift+Tab" }));
    juce::Thread::sleep (300);
    const auto back = ringPixels (screenshot (question[0], "e2e-question-back"));
    EXPECT_GT (back.count, ringMinimum) << "Shift+Tab showed no ring in the box";
    EXPECT_NE (back.area, afterTab.area) << "the ring did not move with Shift+Tab";

    ASSERT_TRUE (closesWithKey (question[0], "Tavrin 3", "Escape"));
    EXPECT_EQ (waitForWindows ("asked\\*", 1).size(), 1) << "the session went";
    EXPECT_TRUE (quitsOnInterrupt());
}

namespace
{
// The "?" beside Live Mode (768, 40 of the content, 20 square) and the
// Lumaspan mark (639, 622, 24 square), below the 28-pixel title bar.
const juce::Point<int> liveModeHelp { 768 + 10, 28 + 40 + 10 }, lumaspanMark { 639 + 12, 28 + 622 + 12 };

// Tab until the ring shows around the point: false when it never does.
bool tabTo (const juce::String& window, juce::Point<int> point)
{
    constexpr int maximumStops = 120;
    auto current = ringArea (window, "e2e-tab-to");
    for (int i = 0; i < maximumStops; ++i)
    {
        current = ringAfterKey (window, "Tab", current, "e2e-tab-to");
        if (current.expanded (4).contains (point) && current.getWidth() < 100)
            return true;
    }
    return false;
}

// Whether the key, given to the box once, closes it.
::testing::AssertionResult keyCloses (pid_t pid, const juce::String& box, const juce::String& key)
{
    if (! keys (box, { key }))
        return ::testing::AssertionFailure() << "could not press " << key;
    for (int waited = 0; waited < 5000; waited += 100)
    {
        juce::ChildProcess search;
        if (! search.start (juce::StringArray { "xdotool", "search", "--onlyvisible", "--pid", juce::String (pid) }))
            return ::testing::AssertionFailure() << "xdotool did not run";
        if (! juce::StringArray::fromLines (search.readAllProcessOutput()).contains (box))
            return ::testing::AssertionSuccess();
        juce::Thread::sleep (100);
    }
    return ::testing::AssertionFailure() << key << " did not close the box";
}
} // namespace

// Space presses what Return presses, with the keys alone: the "?" beside
// Live Mode and the Lumaspan mark, reached with Tab, open their boxes. Every
// box, the about box from the Help menu too, opens with the ring on its
// button, and Space or Return there closes it.
TEST_F (ProgramMainWindow, SpacePressesIconButtonsAndEveryBoxOpensWithItsButtonFocused)
{
    ASSERT_TRUE (startProgram());
    ASSERT_TRUE (pointerAside (window));
    const auto pid = program->getPid();
    const auto ringInBox = [] (const juce::String& box, const juce::String& name)
    {
        juce::Thread::sleep (300);
        return ringPixels (screenshot (box, name)).count;
    };

    const std::pair<const char*, juce::Point<int>> iconButtons[] = { { "the \"?\" beside Live Mode", liveModeHelp }, { "the Lumaspan mark", lumaspanMark } };
    for (const auto& [name, point] : iconButtons)
    {
        SCOPED_TRACE (name);
        ASSERT_TRUE (tabTo (window, point)) << "Tab never reached it";
        ASSERT_TRUE (keys (window, { "space" }));
        const auto box = waitForOtherWindow (pid, window);
        ASSERT_TRUE (box.isNotEmpty()) << "Space opened no box";
        EXPECT_GT (ringInBox (box, "e2e-space-box"), ringMinimum) << "the box shows no ring on its button";
        ASSERT_TRUE (keyCloses (pid, box, "space"));
        ASSERT_TRUE (run (juce::StringArray { "xdotool", "windowfocus", "--sync", window }));
    }

    // Help > About...: the fourth item, past the separator.
    ASSERT_TRUE (pickFromMenu (window, helpMenuX, 4));
    const auto about = waitForWindows ("About Tavrin", 1);
    ASSERT_EQ (about.size(), 1) << "no about box";
    EXPECT_GT (ringInBox (about[0], "e2e-about-focus"), ringMinimum) << "the about box shows no ring on OK";
    EXPECT_TRUE (keyCloses (pid, about[0], "Return"));

    EXPECT_TRUE (quitsOnInterrupt());
}

// A click on the Smoothing knob in slot 1's drawer gives it the keys, as a
// click on any other knob does: the up arrow then raises the smoothing.
TEST_F (ProgramMainWindow, AClickOnTheSmoothingKnobGivesItTheArrowKeys)
{
    const auto sessionFile = home.getFolder().getChildFile ("smooth.cls");
    ASSERT_TRUE (openWithSlotOnesDrawer (sessionFile));
    ASSERT_TRUE (clickAt (window, smoothingX, smoothingY));
    ASSERT_TRUE (pointerAside (window));
    ASSERT_TRUE (keys (window, { "Up" }));

    const auto saved = savedWithKeys (window, sessionFile);
    ASSERT_EQ (saved.slots.size(), 1u);
    EXPECT_GT (saved.slots[0].parameters.dephase, 0.0) << "the up arrow did not reach the Smoothing knob";
    EXPECT_TRUE (quitsOnInterrupt());
}

namespace
{
// In slot 1's open drawer, the processing mode's text; slot 2's remove
// button and LOAD, which the drawer moves down by a row.
const juce::Point<int> modeTextCentre { 16 + 56, selectMixTop + 92 + 12 };
const juce::Point<int> removeSlot2 { 236 + 12, selectMixTop + 126 + 6 + 12 }, loadSlot2 { loadOffsetX, selectMixTop + 126 + loadOffsetY };

// Where the ring shows after the key, once the picture settled.
juce::Rectangle<int> ringAfter (const juce::String& window, const juce::String& key, const juce::String& name)
{
    if (! keys (window, { key }))
        return {};
    juce::Thread::sleep (300);
    const auto ring = ringPixels (screenshot (window, name));
    return ring.count > ringMinimum ? ring.area.expanded (4) : juce::Rectangle<int>();
}
} // namespace

// Slot 1 holds an IR, slot 2 none, slot 1's drawer open. From the Smoothing
// knob Tab goes on to slot 2's LOAD, past its remove button, which would do
// nothing; Shift+Tab from the knob rings the processing mode, Space opens
// its menu from the keys alone and the mode picked there is the slot's.
TEST_F (ProgramMainWindow, TheProcessingModeIsReachedByKeysAndAnEmptySlotsRemoveIsNot)
{
    const auto sessionFile = home.getFolder().getChildFile ("mode.cls");
    ASSERT_TRUE (openWithSlotOnesDrawer (sessionFile));

    ASSERT_TRUE (clickAt (window, smoothingX, smoothingY));
    ASSERT_TRUE (pointerAside (window));
    const auto next = ringAfter (window, "Tab", "e2e-after-smoothing");
    EXPECT_FALSE (next.contains (removeSlot2)) << "the remove button of an empty slot is a stop";
    EXPECT_TRUE (next.contains (loadSlot2)) << "Tab from the Smoothing knob rang " << next.toString();

    ASSERT_TRUE (keys (window, { "shift+Tab" }));
    const auto mode = ringAfter (window, "shift+Tab", "e2e-mode-focused");
    EXPECT_TRUE (mode.contains (modeTextCentre)) << "the processing mode is no stop: the ring is at " << mode.toString();

    ASSERT_TRUE (keys (window, { "space" }));
    ASSERT_EQ (waitForWindows ("menu", 1).size(), 1) << "Space did not open the processing-mode menu";
    // None, Min Phase, Auto Trim: the third.
    ASSERT_TRUE (pickInOpenMenu (window, 3));
    const auto saved = savedWithKeys (window, sessionFile);
    ASSERT_EQ (saved.slots.size(), 1u);
    EXPECT_EQ (saved.slots[0].parameters.processingMode, ProcessingMode::autoTrim);
    EXPECT_TRUE (quitsOnInterrupt());
}

namespace
{
// The menu bar's titles, Connect to Help, in the window.
const juce::Rectangle<int> menuTitlesArea { connectMenuX - 40, menuBarY - 10, helpMenuX - connectMenuX + 80, 20 };
} // namespace

// With the pointer resting on the menu bar, Ctrl+O opens a session whose IR
// is gone, the pointer goes to the chooser and the locate chooser is
// cancelled. Once the boxes are gone the menu bar shows every title at rest,
// as it did before, though the pointer has not crossed it since.
TEST_F (ProgramMainWindow, TheMenuBarRestsAfterCtrlOAndACancelledLocate)
{
    const auto sessionFile = home.getFolder().getChildFile ("gone.cls");
    ASSERT_TRUE (writeSession (sessionFile, { { 0, home.getFolder().getChildFile ("gone.wav") } }));

    ASSERT_TRUE (startProgram());
    ASSERT_TRUE (pointerAside (window));
    EXPECT_TRUE (ReferenceImage::matches (settledScreenshot (window, "e2e-menu-bar-before", "e2e-menu-bar-at-rest", menuTitlesArea), "e2e-menu-bar-at-rest", screenTolerance));

    const auto [left, top] = windowPosition (window);
    ASSERT_TRUE (run (juce::StringArray { "xdotool", "mousemove", juce::String (left + sessionMenuX), juce::String (top + menuBarY) }));
    juce::Thread::sleep (300);
    ASSERT_TRUE (keys (window, { "ctrl+o" }));
    ASSERT_TRUE (chooseInChooser ("Load Session", sessionFile));
    const auto notices = waitForWindows ("Import Notification", 1);
    ASSERT_EQ (notices.size(), 1) << "the missing IR was not listed";
    ASSERT_TRUE (keys (notices[0], { "Return" }));
    const auto choosers = waitForWindows ("Locate gone.wav", 1);
    ASSERT_EQ (choosers.size(), 1) << "no locate chooser";
    ASSERT_TRUE (closesWithKey (choosers[0], "Locate gone.wav", "Escape"));

    ASSERT_TRUE (run (juce::StringArray { "xdotool", "windowfocus", "--sync", window }));
    ASSERT_TRUE (pointerAside (window));
    EXPECT_TRUE (ReferenceImage::matches (settledScreenshot (window, "e2e-menu-bar-after-locate", "e2e-menu-bar-at-rest", menuTitlesArea), "e2e-menu-bar-at-rest", screenTolerance));
    EXPECT_TRUE (quitsOnInterrupt());
}

namespace
{
// The import notice's channel list for one stereo IR, in its window.
constexpr int channelListX = 493, channelListY = 147;
} // namespace

// A stereo WAV loaded into slot 1: in the import notice "Right" is picked
// from the channel list, and Return then answers the notice as its OK, never
// opening the list again; the slot takes the right channel.
TEST_F (ProgramMainWindow, ReturnAfterPickingAChannelAnswersTheImportNotice)
{
    const auto wav = home.getFolder().getChildFile ("IRs/stereo.wav");
    wav.getParentDirectory().createDirectory();
    ASSERT_TRUE (makeWav (wav, 48000, 2));
    const auto sessionFile = home.getFolder().getChildFile ("stereo.cls");
    ASSERT_TRUE (writeSession (sessionFile, {}));

    ASSERT_TRUE (startProgram());
    ASSERT_TRUE (openSession (window, sessionFile)) << "the session did not open";
    ASSERT_TRUE (keys (window, { "ctrl+1" }));
    ASSERT_TRUE (chooseInChooser (loadChooserTitle, wav));
    const auto notice = waitForWindows ("Import Notification", 1);
    ASSERT_EQ (notice.size(), 1) << "no import notice";
    juce::Thread::sleep (300);
    screenshot (notice[0], "e2e-channel-notice");
    ASSERT_TRUE (openPopup (notice[0], channelListX, channelListY)) << "the channel list did not open";
    // The list opens on the chosen "Left"; "Right" is the next.
    ASSERT_TRUE (pickInOpenMenu (notice[0], 1)) << "Right was not picked";
    ASSERT_TRUE (keys (notice[0], { "Return" }));
    EXPECT_TRUE (waitForNoWindows ("Import Notification")) << "Return did not answer the notice";
    EXPECT_TRUE (findWindows ("menu").isEmpty()) << "Return opened the channel list again";
    if (! findWindows ("menu").isEmpty())
        ASSERT_TRUE (closesWithKey (findWindows ("menu")[0], "menu", "Escape"));
    if (! findWindows ("Import Notification").isEmpty())
        ASSERT_TRUE (closesWithKey (notice[0], "Import Notification", "Escape"));

    ASSERT_TRUE (run (juce::StringArray { "xdotool", "windowfocus", "--sync", window }));
    const auto saved = savedWithKeys (window, sessionFile);
    ASSERT_EQ (saved.slots.size(), 1u);
    EXPECT_EQ (saved.slots[0].channel, 2) << "the slot did not take the right channel";
    EXPECT_TRUE (quitsOnInterrupt());
}

// Series chosen by keys dims its button, and the focus stays on the pair,
// on Parallel, so the next Space chooses Parallel again; Tab from there goes
// on to the next control, not back to the first of the window.
TEST_F (ProgramMainWindow, ChoosingTheMixModeByKeysKeepsTheFocusOnThePair)
{
    const auto ir = home.getFolder().getChildFile ("IRs/cab.wav");
    ASSERT_TRUE (makeIR (ir, 1000));
    const auto sessionFile = home.getFolder().getChildFile ("mode.cls");
    ASSERT_TRUE (writeSession (sessionFile, { { 0, ir } }));
    ASSERT_TRUE (startProgram());
    ASSERT_TRUE (openSession (window, sessionFile)) << "the session did not open";
    ASSERT_TRUE (pointerAside (window));

    const juce::Point<int> series { seriesX, seriesY };
    const auto onThePair = [] (juce::Rectangle<int> ring)
    { return ! ring.isEmpty() && mixModeArea.expanded (6).contains (ring); };
    ASSERT_TRUE (tabTo (window, series)) << "Tab never reached Series";
    const auto seriesRing = ringAfter (window, "space", "e2e-series-chosen");
    EXPECT_TRUE (onThePair (seriesRing) && ! seriesRing.contains (series)) << "after Space on Series the ring is at " << seriesRing.toString();
    EXPECT_TRUE (savedWithKeys (window, sessionFile).serialMix) << "Space did not choose Series";

    ASSERT_TRUE (keys (window, { "space" }));
    EXPECT_FALSE (savedWithKeys (window, sessionFile).serialMix) << "Space on Parallel did not choose it";
    const auto next = ringAfter (window, "Tab", "e2e-after-mode");
    EXPECT_FALSE (next.isEmpty()) << "Tab after the mode showed no ring";
    EXPECT_GT (next.getX(), mixModeArea.getX()) << "Tab went back to the start: " << next.toString();

    EXPECT_TRUE (quitsOnInterrupt());
}

namespace
{
// Strip 1's level field (180, 22 of the fader at 43, 4; 55 by 18) and, in its
// open drawer, the Delay knob's field (8, 48 of the knob; 60 by 16).
constexpr int levelFieldX = 268 + 43 + 180 + 27, levelFieldY = selectMixTop + 4 + 22 + 9;
constexpr int delayFieldX = 268 + 41 + 8 + 30, delayFieldY = selectMixTop + 62 + 48 + 8;

// A click on a value field, the number typed key by key, and Return.
bool typeIntoField (const juce::String& window, int x, int y, const juce::StringArray& numberKeys)
{
    if (! clickAt (window, x, y))
        return false;
    auto typed = numberKeys;
    typed.insert (0, "ctrl+a");
    typed.add ("Return");
    return keys (window, typed);
}
} // namespace

// Many locales write a decimal mark as a comma: "-2,5" typed into strip 1's
// level field is -2.5 dB, and "0,5" into its Delay field is 0.5 ms, never ten
// times either.
TEST_F (ProgramMainWindow, ACommaTypedIntoAValueFieldIsTheDecimalMark)
{
    const auto sessionFile = home.getFolder().getChildFile ("comma.cls");
    ASSERT_TRUE (openWithSlotOnesDrawer (sessionFile));
    ASSERT_TRUE (typeIntoField (window, levelFieldX, levelFieldY, { "minus", "2", "comma", "5" }));
    ASSERT_TRUE (typeIntoField (window, delayFieldX, delayFieldY, { "0", "comma", "5" }));

    const auto saved = savedWithKeys (window, sessionFile);
    ASSERT_EQ (saved.slots.size(), 1u);
    EXPECT_DOUBLE_EQ (saved.slots[0].parameters.level, -2.5);
    EXPECT_DOUBLE_EQ (saved.slots[0].parameters.delay, 0.5);
    EXPECT_TRUE (quitsOnInterrupt());
}

namespace
{
// In the open drawers of slot 1 and strip 1: the processing mode's text,
// the Smoothing field and the HPF field.
const juce::Rectangle<int> drawerValueAreas[] = { { 16, selectMixTop + 92, 112, 24 }, { 180 + 8, selectMixTop + 62 + 48, 60, 16 }, { 268 + 154 + 8, selectMixTop + 62 + 48, 60, 16 } };
constexpr int smoothingFieldX = 180 + 8 + 30, hpfFieldX = 268 + 154 + 8 + 30, knobFieldY = selectMixTop + 62 + 48 + 8;

// Opens a session whose slot 1 IR is gone; its locate chooser is cancelled.
bool openSessionMissingSlotOne (const juce::String& window, const juce::File& file, const juce::String& goneName)
{
    if (! pickFromMenu (window, sessionMenuX, 2) || ! chooseInChooser ("Load Session", file))
        return false;
    const auto notices = waitForWindows ("Import Notification", 1);
    if (notices.size() != 1 || ! keys (notices[0], { "Return" }))
        return false;
    const auto choosers = waitForWindows ("Locate " + goneName, 1);
    return choosers.size() == 1 && closesWithKey (choosers[0], "Locate " + goneName, "Escape")
           && run (juce::StringArray { "xdotool", "windowfocus", "--sync", window });
}

// The drawers' values as the screen shows them, after a click on an empty
// spot of strip 1's drawer takes the focus from every field.
std::vector<juce::Image> drawerValues (const juce::String& window, const juce::String& name)
{
    clickAt (window, stripDrawerX, stripDrawerY);
    pointerAside (window);
    juce::Thread::sleep (700);
    const auto shot = screenshot (window, name);
    std::vector<juce::Image> values;
    for (const auto& area : drawerValueAreas)
        values.push_back (shot.isValid() ? shot.getClippedImage (area) : juce::Image());
    return values;
}

int differingPixels (const juce::Image& a, const juce::Image& b)
{
    if (! a.isValid() || a.getBounds() != b.getBounds())
        return -1;
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            count += std::abs (p.getRed() - q.getRed()) > screenTolerance || std::abs (p.getGreen() - q.getGreen()) > screenTolerance || std::abs (p.getBlue() - q.getBlue()) > screenTolerance;
        }
    return count;
}
} // namespace

// A session whose slot 1 IR is gone keeps the slot's settings from its file
// and saves them back: the dimmed slot's drawers show those settings, the same
// whether the session is opened first or after another whose slot 1 was set
// to Smoothing 3 and HPF 125 Hz.
TEST_F (ProgramMainWindow, ADimmedSlotsDrawersShowWhatTheSessionHolds)
{
    const auto goneSession = home.getFolder().getChildFile ("gone.cls");
    const auto gone = home.getFolder().getChildFile ("gone.wav");
    const auto settings = [] (SessionFile::Slot& slot)
    {
        slot.parameters.processingMode = ProcessingMode::autoTrim;
        slot.parameters.dephase = 1.5;
        slot.parameters.lowCut = 250.0;
    };
    ASSERT_TRUE (writeSession (goneSession, { { 0, gone } }, settings));
    const auto sessionFile = home.getFolder().getChildFile ("loaded.cls");
    ASSERT_TRUE (openWithSlotOnesDrawer (sessionFile));

    ASSERT_TRUE (openSessionMissingSlotOne (window, goneSession, gone.getFileName()));
    const auto opened = drawerValues (window, "e2e-dimmed-drawer-first");

    ASSERT_TRUE (openSession (window, sessionFile));
    ASSERT_TRUE (typeIntoField (window, smoothingFieldX, knobFieldY, { "3" }));
    ASSERT_TRUE (typeIntoField (window, hpfFieldX, knobFieldY, { "1", "2", "5" }));
    const auto saved = savedWithKeys (window, sessionFile);
    ASSERT_EQ (saved.slots.size(), 1u);
    ASSERT_EQ (saved.slots[0].parameters.dephase, 3.0) << "the Smoothing field did not take the value";
    ASSERT_EQ (saved.slots[0].parameters.lowCut, 125.0) << "the HPF field did not take the value";

    ASSERT_TRUE (openSessionMissingSlotOne (window, goneSession, gone.getFileName()));
    const auto reopened = drawerValues (window, "e2e-dimmed-drawer-again");
    const char* names[] = { "processing mode", "Smoothing", "HPF" };
    for (size_t i = 0; i < opened.size(); ++i)
        EXPECT_EQ (differingPixels (opened[i], reopened[i]), 0) << names[i] << " shows the other session's value";

    const auto kept = savedWithKeys (window, goneSession);
    ASSERT_EQ (kept.slots.size(), 1u);
    EXPECT_EQ (kept.slots[0].parameters.lowCut, 250.0);
    EXPECT_TRUE (quitsOnInterrupt());
}

// The Browser view by keys alone: Tab from nothing focused reaches Browse,
// and Space there opens the folder chooser. Once a folder is listed, a round
// of Tab shows the ring at every stop, Browse, the search field and the list
// among them, the list a single stop however many rows it shows.
TEST_F (ProgramMainWindow, TheBrowserViewIsUsedByKeysAlone)
{
    const auto folder = home.getFolder().getChildFile ("Cabs");
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE (makeIR (folder.getChildFile ("cab " + juce::String (i) + ".wav"), 500 * i));
    ASSERT_TRUE (startProgram());
    ASSERT_TRUE (clickAt (window, 344 + 48, 28 + 38 + 14)) << "the Browser view's button";
    ASSERT_TRUE (pointerAside (window));

    // In the browser panel: Browse at 8, 6 (80 by 26), the search field at
    // 8, 68 (330 by 24), the list at 12, 110 (317 by 357).
    const juce::Point<int> browse { browserLeft + 8 + 40, browserTop + 6 + 13 }, search { browserLeft + 8 + 80, browserTop + 68 + 12 };
    const juce::Rectangle<int> listArea { browserLeft + 12, browserTop + 110, 317, 357 };
    ASSERT_TRUE (tabTo (window, browse)) << "Browse is no stop";
    ASSERT_TRUE (keys (window, { "space" }));
    ASSERT_TRUE (chooseInChooser ("Select a folder.", folder)) << "Space on Browse opened no folder chooser";
    ASSERT_TRUE (run (juce::StringArray { "xdotool", "windowfocus", "--sync", window }));
    juce::Thread::sleep (1000); // the folder's scan

    constexpr size_t maximumStops = 120;
    const auto stops = focusWalk (window, "Tab", maximumStops, true);
    ASSERT_LT (stops.size(), maximumStops) << "Tab never came back to the first control";
    for (size_t i = 0; i < stops.size(); ++i)
        EXPECT_FALSE (stops[i].isEmpty()) << "stop " << i << " of " << stops.size() << " shows no ring";
    const auto stopsAt = [&stops] (std::function<bool (juce::Rectangle<int>)> where)
    { return std::count_if (stops.begin(), stops.end(), where); };
    EXPECT_EQ (stopsAt ([browse] (auto area)
                        { return area.expanded (4).contains (browse) && area.getWidth() < 120; }),
               1)
        << "Browse";
    EXPECT_EQ (stopsAt ([search] (auto area)
                        { return area.expanded (4).contains (search) && area.getWidth() < 400; }),
               1)
        << "the search field";
    EXPECT_EQ (stopsAt ([listArea] (auto area)
                        { return ! area.isEmpty() && listArea.expanded (6).contains (area); }),
               1)
        << "the list";

    EXPECT_TRUE (quitsOnInterrupt());
}
