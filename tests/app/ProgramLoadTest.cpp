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
