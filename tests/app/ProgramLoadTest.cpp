// The real program loading an IR from a folder that answers slowly: each of
// its files takes three seconds to open, as on a sleeping disk or a network
// share. The window is watched from outside, as another client of the display.

#include "tests/app/PaintGapWatch.h"
#include "tests/app/ProgramDriver.h"

#include <cstdlib>

using namespace programtest;

namespace
{
constexpr int slowOpenMs = 3000;
// Far longer than the window ever goes undrawn while its message thread runs
// (the progress box's busy bar moves many times a second), far shorter than
// the file takes to open: a window that waits for the file shows as one gap.
constexpr auto longestPaintGap = std::chrono::milliseconds (1000);
// LOAD's chooser and the load's progress box, as patterns for xdotool's search.
constexpr const char* loadChooserTitle = "Select file\\(s\\)\\.\\.\\.";
constexpr const char* progressTitle = "IR Import";

/** The slow folder, for a program started while this lives. */
class SlowFolderForProgram
{
public:
    SlowFolderForProgram (const juce::File& folder, const juce::File& log)
    {
        setenv ("LD_PRELOAD", TAVRIN_SLOW_FOLDER_SHIM, 1);
        setenv ("TAVRIN_SLOW_FOLDER", folder.getFullPathName().toRawUTF8(), 1);
        setenv ("TAVRIN_SLOW_FOLDER_MS", juce::String (slowOpenMs).toRawUTF8(), 1);
        setenv ("TAVRIN_SLOW_FOLDER_LOG", log.getFullPathName().toRawUTF8(), 1);
    }

    ~SlowFolderForProgram()
    {
        for (const auto* name : { "LD_PRELOAD", "TAVRIN_SLOW_FOLDER", "TAVRIN_SLOW_FOLDER_MS", "TAVRIN_SLOW_FOLDER_LOG" })
            unsetenv (name);
    }
};

class ProgramLoad : public ProgramTest
{
};
} // namespace

// While slot 1 reads its file, the window keeps drawing: the longest time no
// window of the display is drawn into stays far below the file's three seconds,
// and the load's progress box is among the windows drawn. The IR then lands
// in the session.
TEST_F (ProgramLoad, AFileFromASlowFolderLoadsWhileTheWindowKeepsPainting)
{
    const auto folder = home.getFolder().getChildFile ("slow");
    const auto cab = folder.getChildFile ("cab.wav");
    ASSERT_TRUE (makeWav (cab, 48000, 1));
    const auto opened = home.getFolder().getChildFile ("slow-opens.txt");
    {
        const SlowFolderForProgram slow (folder, opened);
        ASSERT_TRUE (startProgram());
    }

    ASSERT_TRUE (keys (window, { "ctrl+1" }));
    ASSERT_TRUE (chooseInChooser (loadChooserTitle, cab));
    PaintGapWatch watch;
    ASSERT_TRUE (watch.isAvailable());
    const auto from = PaintGapWatch::Clock::now();
    const auto to = from + std::chrono::milliseconds (slowOpenMs - 300);
    watch.watchUntil (to);

    const auto gap = std::chrono::duration_cast<std::chrono::milliseconds> (watch.longestGap (from, to));
    EXPECT_LT (gap, longestPaintGap) << "no window was drawn into for " << gap.count() << " ms while the file was read";
    const auto& titles = watch.getTitlesDrawn();
    EXPECT_NE (std::find (titles.begin(), titles.end(), progressTitle), titles.end()) << "the load showed no progress";

    EXPECT_EQ (waitForWindows (juce::String (windowTitle) + "\\*", 1).size(), 1) << "the IR did not land: the session stayed unchanged";
    EXPECT_TRUE (waitForNoWindows (progressTitle));
    EXPECT_EQ (juce::StringArray::fromLines (opened.loadFileAsString().trim()), juce::StringArray (cab.getFullPathName())) << "the file was not read from the slow folder, once";
    EXPECT_TRUE (quitsOnInterrupt());
}

namespace
{
// LOAD in slot 1's row, 8, 34 of the slot, below the 28-pixel title bar and
// the 110 pixels above the Select & Mix view.
constexpr int slotOneLoadX = 8 + 28, slotOneLoadY = 28 + 110 + 34 + 12;

// Files that end in .wav but hold no sound: each fails to load.
void writeNotSounds (const juce::File& folder, int count)
{
    for (int i = 0; i < count; ++i)
        folder.getChildFile ("a bad " + juce::String (i) + ".wav").replaceWithText ("not a sound\n");
}

// Every row of the open chooser's list picked with Ctrl+A, then chosen.
bool chooseAllInChooser (const juce::String& title, const juce::File& folder)
{
    const auto choosers = waitForWindows (title, 1);
    if (choosers.size() != 1)
        return false;
    const auto [left, top] = windowPosition (choosers[0]);
    // The folder's path in the name box, Return opens it in the list.
    if (! (run (juce::StringArray { "xdotool", "mousemove", juce::String (left + chooserNameBoxX), juce::String (top + chooserNameBoxY), "click", "1" })
           && tapKey ("ctrl+a") && run (juce::StringArray { "xdotool", "type", "--delay", "20", folder.getFullPathName() }) && tapKey ("Return")))
        return false;
    juce::Thread::sleep (1000); // the chooser lists the folder from a thread of its own
    return run (juce::StringArray { "xdotool", "mousemove", juce::String (left + chooserFirstRowX), juce::String (top + chooserFirstRowY), "click", "1" })
           && tapKey ("ctrl+a")
           && run (juce::StringArray { "xdotool", "mousemove", juce::String (left + chooserChooseX), juce::String (top + chooserChooseY), "click", "1" })
           && waitForNoWindows (title);
}

// The list's first row, pressed and carried in small steps onto slot 1's row.
bool dragFirstBrowserRowOntoSlotOne (const juce::String& window)
{
    const auto [left, top] = windowPosition (window);
    const int rowX = left + browserLeft + 12 + 60, rowY = top + browserTop + 110 + 8;
    if (! run (juce::StringArray { "xdotool", "mousemove", juce::String (rowX), juce::String (rowY), "mousedown", "1" }))
        return false;
    juce::Thread::sleep (200);
    for (int step = 1; step <= 13; ++step)
    {
        const int x = step <= 3 ? rowX + 4 * step : rowX + (left + 130 - rowX) * (step - 3) / 10;
        const int y = step <= 3 ? rowY + step : rowY + (top + browserTop + 30 - rowY) * (step - 3) / 10;
        if (! run (juce::StringArray { "xdotool", "mousemove", juce::String (x), juce::String (y) }))
            return false;
        juce::Thread::sleep (40);
    }
    return run (juce::StringArray { "xdotool", "mouseup", "1" });
}

juce::StringArray pathsIn (const SessionFile::Content& session)
{
    juce::StringArray paths;
    for (const auto& slot : session.slots)
        paths.add (juce::String (slot.number) + ": " + juce::File (slot.parameters.path).getFileName());
    return paths;
}
} // namespace

// Fourteen files picked in LOAD's chooser, the first seven of which fail:
// the seven that load fill slots 1 to 7, one notice lists the failures, and
// Return answers it.
TEST_F (ProgramLoad, FilesThatFailInTheChoiceTakeNoSlot)
{
    const auto folder = home.getFolder().getChildFile ("IRs");
    ASSERT_TRUE (folder.createDirectory());
    writeNotSounds (folder, 7);
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE (makeWav (folder.getChildFile ("good " + juce::String (i) + ".wav"), 48000, 1));
    const auto sessionFile = home.getFolder().getChildFile ("picked.cls");
    ASSERT_TRUE (writeSession (sessionFile, {}));

    ASSERT_TRUE (startProgram());
    ASSERT_TRUE (openSession (window, sessionFile));
    ASSERT_TRUE (clickAt (window, slotOneLoadX, slotOneLoadY));
    ASSERT_TRUE (chooseAllInChooser (loadChooserTitle, folder));
    const auto notice = waitForWindows ("Import Notification", 1);
    ASSERT_EQ (notice.size(), 1) << "the failures were not reported";
    ASSERT_TRUE (closesWithKey (notice[0], "Import Notification", "Return"));

    ASSERT_TRUE (run (juce::StringArray { "xdotool", "windowfocus", "--sync", window }));
    EXPECT_EQ (pathsIn (savedWithKeys (window, sessionFile)),
               juce::StringArray ({ "0: good 0.wav", "1: good 1.wav", "2: good 2.wav", "3: good 3.wav", "4: good 4.wav", "5: good 5.wav", "6: good 6.wav" }));
    EXPECT_TRUE (quitsOnInterrupt());
}

// The whole browser list, a stereo IR among the ten, dragged onto slot 1:
// one box shows, the notice that asks the stereo IR's channel (and counts
// the two files left out), never a second box over it. Answered, the first
// eight files fill the slots.
TEST_F (ProgramLoad, ADropOfMoreFilesThanSlotsShowsOneBox)
{
    const auto folder = home.getFolder().getChildFile ("Cabs");
    ASSERT_TRUE (makeWav (folder.getChildFile ("a wide.wav"), 48000, 2));
    for (int i = 0; i < 9; ++i)
        ASSERT_TRUE (makeWav (folder.getChildFile ("cab " + juce::String (i) + ".wav"), 48000, 1));
    const auto sessionFile = home.getFolder().getChildFile ("dropped.cls");
    ASSERT_TRUE (writeSession (sessionFile, {}));

    ASSERT_TRUE (startProgram());
    ASSERT_TRUE (openSession (window, sessionFile));
    ASSERT_TRUE (openBrowserFolderChooser (window));
    ASSERT_TRUE (chooseInChooser ("Select a folder.", folder));
    ASSERT_TRUE (run (juce::StringArray { "xdotool", "windowfocus", "--sync", window }));
    juce::Thread::sleep (1500); // the scan and the two polls that end it
    const auto [left, top] = windowPosition (window);
    ASSERT_TRUE (run (juce::StringArray { "xdotool", "mousemove", juce::String (left + browserLeft + 12 + 60), juce::String (top + browserTop + 110 + 8), "click", "1" }));
    ASSERT_TRUE (tapKey ("ctrl+a"));
    // Past the double-click time, so the drag's press is no second click on the row.
    juce::Thread::sleep (800);
    ASSERT_TRUE (dragFirstBrowserRowOntoSlotOne (window));

    const auto notice = waitForWindows ("Import Notification", 1);
    ASSERT_EQ (notice.size(), 1) << "the stereo IR's channel was not asked";
    juce::Thread::sleep (500); // time for a second box to show, were there one
    EXPECT_EQ (findWindows (progressTitle).size(), 0) << "a second box showed over the notice";
    EXPECT_EQ (findWindows ("Import Notification").size(), 1);
    ASSERT_TRUE (closesWithKey (notice[0], "Import Notification", "Return"));
    EXPECT_EQ (findWindows (progressTitle).size(), 0) << "a second box showed once the notice was answered";

    ASSERT_TRUE (run (juce::StringArray { "xdotool", "windowfocus", "--sync", window }));
    const auto saved = pathsIn (savedWithKeys (window, sessionFile));
    EXPECT_EQ (saved, juce::StringArray ({ "0: a wide.wav", "1: cab 0.wav", "2: cab 1.wav", "3: cab 2.wav", "4: cab 3.wav", "5: cab 4.wav", "6: cab 5.wav", "7: cab 6.wav" }));
    EXPECT_TRUE (quitsOnInterrupt());
}
