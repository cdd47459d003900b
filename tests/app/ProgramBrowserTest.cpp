// The IR browser on the real program, driven as a user drives it: the folder
// chosen in its chooser, the list moved with the wheel and the keys.

#include "tests/app/ProgramDriver.h"
#include "tests/widgets/ReferenceImage.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace programtest;

namespace
{
// The browser panel at 268, 110 of the content, below the 28-pixel title bar;
// the view's button at 344, 38 (96 by 28); in the panel the Browse button at
// 8, 6 (80 by 26) and the list at 12, 110 (317 by 357), 17-pixel rows.
const juce::Rectangle<int> listArea { browserLeft + 12, browserTop + 110, 317, 357 };
constexpr int firstRowX = browserLeft + 12 + 60, firstRowY = browserTop + 110 + 8;

// The pointer's wheel, as X numbers its buttons.
constexpr int wheelUp = 4, wheelDown = 5;

::testing::AssertionResult browseTo (const juce::String& window, const juce::File& folder)
{
    if (! openBrowserFolderChooser (window))
        return ::testing::AssertionFailure() << "the folder chooser did not open";
    if (! chooseInChooser ("Select a folder.", folder))
        return ::testing::AssertionFailure() << "the folder could not be chosen";
    if (! run (juce::StringArray { "xdotool", "windowfocus", "--sync", window }))
        return ::testing::AssertionFailure() << "the main window took no focus";
    return ::testing::AssertionSuccess();
}

// Notches of the wheel over the list, then the pointer aside, so no row shows its hover look.
bool turnWheel (const juce::String& window, int button, int notches)
{
    const auto [left, top] = windowPosition (window);
    const auto done = run (juce::StringArray { "xdotool", "mousemove", juce::String (left + listArea.getCentreX()), juce::String (top + listArea.getCentreY()), "click", "--repeat", juce::String (notches), "--delay", "80", juce::String (button) });
    juce::Thread::sleep (200);
    return done && pointerAside (window);
}

// Return, given to the window, until the program shows no window but its main one.
bool closeWithReturn (pid_t pid, const juce::String& window, const juce::String& main)
{
    if (! keys (window, { "Return" }))
        return false;
    for (int waited = 0; waited < 5000; waited += 100)
    {
        juce::ChildProcess search;
        if (! search.start (juce::StringArray { "xdotool", "search", "--onlyvisible", "--pid", juce::String (pid) }, juce::ChildProcess::wantStdOut))
            return false;
        auto ids = juce::StringArray::fromLines (search.readAllProcessOutput().trim());
        ids.removeEmptyStrings();
        ids.removeString (main);
        if (ids.isEmpty())
            return true;
        juce::Thread::sleep (100);
    }
    return false;
}

// Pixels of text in a picture of the list: anything brighter than its ground.
int textPixels (const juce::Image& shot)
{
    int count = 0;
    for (int y = 0; y < shot.getHeight(); ++y)
        for (int x = 0; x < shot.getWidth(); ++x)
            count += shot.getPixelAt (x, y).getBrightness() > 0.5f ? 1 : 0;
    return count;
}

// Pixels of the selection's amber in a picture: red well above blue, where
// text and ground are grey.
int amberPixels (const juce::Image& shot)
{
    int count = 0;
    for (int y = 0; y < shot.getHeight(); ++y)
        for (int x = 0; x < shot.getWidth(); ++x)
        {
            const auto c = shot.getPixelAt (x, y);
            count += c.getRed() - c.getBlue() > 60 ? 1 : 0;
        }
    return count;
}

constexpr int rowHeight = 17;

// The rows of the list's first column that show the selection, by number from 0.
std::vector<int> selectedRows (const juce::Image& list, int rowCount)
{
    std::vector<int> rows;
    for (int row = 0; row < rowCount; ++row)
        if (amberPixels (list.getClippedImage ({ 0, row * rowHeight, 140, rowHeight })) > 300)
            rows.push_back (row);
    return rows;
}

// The list once its first column shows the selection on the given rows, or as it showed it last.
std::vector<int> waitForSelectedRows (const juce::String& window, int rowCount, const std::vector<int>& expected)
{
    std::vector<int> rows;
    for (int waited = 0; waited < 3000; waited += 100)
    {
        const auto shot = screenshot (window, "e2e-browser-selection");
        if (shot.isValid())
            rows = selectedRows (shot.getClippedImage (listArea), rowCount);
        if (rows == expected)
            break;
        juce::Thread::sleep (100);
    }
    return rows;
}

// The rows of the list's left column that show a name wholly above the
// horizontal scroll bar (the framework's 18 pixels along the list's foot),
// once two pictures in a row agree.
int settledRowsAboveTheBar (const juce::String& window)
{
    constexpr int barThickness = 18;
    const auto count = [&window]
    {
        const auto shot = screenshot (window, "e2e-browser-rows");
        if (! shot.isValid())
            return -1;
        const auto list = shot.getClippedImage (listArea);
        int shown = 0;
        for (int top = 1; top + rowHeight <= list.getHeight() - barThickness; top += rowHeight)
            shown += textPixels (list.getClippedImage ({ 0, top, 140, rowHeight })) > 20 ? 1 : 0;
        return shown;
    };
    auto last = count();
    for (int waited = 0; waited < 3000; waited += 200)
    {
        juce::Thread::sleep (200);
        const auto now = count();
        if (now == last && now > 0)
            break;
        last = now;
    }
    return last;
}

// Waits until the list's first row shows a name. The list fills a moment
// after the chooser closes, once the folder's scan ends; a click before that
// lands on an empty list, and pairs with no later click on the entry.
bool waitForFirstEntry (const juce::String& window)
{
    const auto firstRow = listArea.withHeight (18);
    for (int waited = 0; waited < 5000; waited += 100)
    {
        const auto shot = screenshot (window, "e2e-browser-first-entry");
        if (shot.isValid() && textPixels (shot.getClippedImage (firstRow)) > 20)
            return true;
        juce::Thread::sleep (100);
    }
    return false;
}
} // namespace

class ProgramBrowser : public ProgramTest
{
protected:
    // The program started with the browser on a folder of IRs of the given names, the first entry shown.
    ::testing::AssertionResult startOnAFolderWith (const juce::StringArray& names)
    {
        const auto folder = home.getFolder().getChildFile ("Cabs");
        for (const auto& name : names)
            if (! makeWav (folder.getChildFile (name), 48000, 1))
                return ::testing::AssertionFailure() << "sox made no WAV";
        if (auto started = startProgram(); ! started)
            return started;
        if (auto browsed = browseTo (window, folder); ! browsed)
            return browsed;
        if (! waitForFirstEntry (window))
            return ::testing::AssertionFailure() << "the list showed no entry";
        return ::testing::AssertionSuccess();
    }

    // The program started with the browser on a folder of the given number of IRs, the first entry shown.
    ::testing::AssertionResult startOnAFolderOf (int count)
    {
        juce::StringArray names;
        for (int i = 1; i <= count; ++i)
            names.add ("cab " + juce::String (i) + ".wav");
        return startOnAFolderWith (names);
    }

    // The program started with the browser on a folder of one IR, its entry shown.
    ::testing::AssertionResult startOnAFolderOfOneIR() { return startOnAFolderOf (1); }

    // The entry double-clicked: the box that answers, or nothing.
    juce::String doubleClickTheEntry()
    {
        const auto [left, top] = windowPosition (window);
        if (! run (juce::StringArray { "xdotool", "mousemove", juce::String (left + firstRowX), juce::String (top + firstRowY), "click", "--repeat", "2", "--delay", "80", "1" }))
            return {};
        return waitForOtherWindow (program->getPid(), window);
    }
};

// Ten thousand entries, 19 to a column, two columns in view: the wheel moves
// a column a notch and back, Page Down moves the selection two columns on,
// End to the last entry and Home back to the first, the view following.
TEST_F (ProgramBrowser, TheWheelAndThePageHomeAndEndKeysMoveThroughALongList)
{
    const auto folder = home.getFolder().getChildFile ("Library");
    const auto irs = folder.getChildFile ("IRs");
    const auto first = irs.getChildFile ("IR 00001.wav");
    ASSERT_TRUE (makeWav (first, 48000, 1));
    for (int i = 2; i <= 10000; ++i)
    {
        const auto name = irs.getChildFile ("IR " + juce::String (i).paddedLeft ('0', 5) + ".wav");
        ASSERT_EQ (::link (first.getFullPathName().toRawUTF8(), name.getFullPathName().toRawUTF8()), 0) << name.getFullPathName();
    }

    ASSERT_TRUE (startProgram());
    ASSERT_TRUE (browseTo (window, folder));
    ASSERT_TRUE (pointerAside (window));
    const auto shotOfList = [this] (const char* name)
    { return settledScreenshot (window, name, name, listArea); };
    EXPECT_TRUE (ReferenceImage::matches (shotOfList ("e2e-browser-long-list"), "e2e-browser-long-list", screenTolerance));

    // Three notches down show the fourth column at the left, three up the first again.
    ASSERT_TRUE (turnWheel (window, wheelDown, 3));
    EXPECT_TRUE (ReferenceImage::matches (shotOfList ("e2e-browser-long-wheel"), "e2e-browser-long-wheel", screenTolerance));
    ASSERT_TRUE (turnWheel (window, wheelUp, 3));
    const auto start = ReferenceImage::fileFor ("e2e-browser-long-list");
    EXPECT_TRUE (ReferenceImage::matchesFile (settledScreenshot (window, "e2e-browser-long-wheel-back", "e2e-browser-long-list", listArea), start, screenTolerance));

    // The first entry clicked (no unit, so nothing is auditioned), then the keys.
    ASSERT_TRUE (clickAt (window, firstRowX, firstRowY));
    ASSERT_TRUE (pointerAside (window));
    ASSERT_TRUE (keys (window, { "Next" }));
    EXPECT_TRUE (ReferenceImage::matches (shotOfList ("e2e-browser-long-page"), "e2e-browser-long-page", screenTolerance));
    ASSERT_TRUE (keys (window, { "End" }));
    EXPECT_TRUE (ReferenceImage::matches (shotOfList ("e2e-browser-long-end"), "e2e-browser-long-end", screenTolerance));
    ASSERT_TRUE (keys (window, { "Home" }));
    EXPECT_TRUE (ReferenceImage::matches (shotOfList ("e2e-browser-long-home"), "e2e-browser-long-home", screenTolerance));

    EXPECT_TRUE (quitsOnInterrupt());
}

// Twenty-nine IRs, two with names long enough that one column fills the
// view: the first column's rows and, one notch of the wheel on, the second's
// show every entry, none of them under the horizontal scroll bar.
TEST_F (ProgramBrowser, TheWheelShowsEveryRowOfEachColumnAboveTheScrollBar)
{
    constexpr int entries = 29;
    juce::StringArray names;
    for (int i = 1; i <= entries; ++i)
        names.add ("cab " + juce::String (i).paddedLeft ('0', 2) + (i == 5 || i == 24 ? " " + juce::String::repeatedString ("x", 208) : juce::String()) + ".wav");
    ASSERT_TRUE (startOnAFolderWith (names));
    ASSERT_TRUE (pointerAside (window));
    const auto first = settledRowsAboveTheBar (window);
    ASSERT_TRUE (turnWheel (window, wheelDown, 1));
    const auto second = settledRowsAboveTheBar (window);
    EXPECT_EQ (first + second, entries) << first << " rows in the first column, " << second << " in the second";

    EXPECT_TRUE (quitsOnInterrupt());
}

// Two hundred short names and one as long as a file name may be: after the
// thumb is dragged along the bar the list shows names, never a stretch of
// blank list whose rows could still be picked.
TEST_F (ProgramBrowser, AThumbDragShowsTheNamesOfAColumnPastALongName)
{
    const auto irs = home.getFolder().getChildFile ("Long");
    const auto first = irs.getChildFile ("IR 001.wav");
    ASSERT_TRUE (makeWav (first, 48000, 1));
    const auto link = [&first] (const juce::File& name)
    { return ::link (first.getFullPathName().toRawUTF8(), name.getFullPathName().toRawUTF8()) == 0; };
    for (int i = 2; i <= 200; ++i)
        ASSERT_TRUE (link (irs.getChildFile ("IR " + juce::String (i).paddedLeft ('0', 3) + ".wav")));
    ASSERT_TRUE (link (irs.getChildFile ("IR 050 " + juce::String::repeatedString ("Very long name ", 16).substring (0, 244) + ".wav")));

    ASSERT_TRUE (startProgram());
    ASSERT_TRUE (browseTo (window, irs));
    // The thumb sits at the left end of the bar along the list's foot; it is
    // held and moved a third of the way in steps, as a hand moves it.
    const auto [left, top] = windowPosition (window);
    const int barY = top + listArea.getBottom() - 10, thumbX = left + listArea.getX() + 12;
    juce::StringArray drag { "xdotool", "mousemove", juce::String (thumbX), juce::String (barY), "mousedown", "1" };
    for (int step = 1; step <= 10; ++step)
        drag.addArray ({ "sleep", "0.05", "mousemove", juce::String (thumbX + step * 10), juce::String (barY) });
    drag.addArray ({ "mouseup", "1" });
    ASSERT_TRUE (run (drag));
    ASSERT_TRUE (pointerAside (window));

    juce::Thread::sleep (500);
    const auto shot = screenshot (window, "e2e-browser-thumb-drag");
    ASSERT_TRUE (shot.isValid());
    // Above the bar, pixels of text.
    EXPECT_GT (textPixels (shot.getClippedImage (listArea.withTrimmedRight (16).withTrimmedBottom (14))), 1000) << "the list draws no names after the thumb drag";

    EXPECT_TRUE (quitsOnInterrupt());
}

// With no unit connected, a double-click on an entry says that auditioning
// needs a unit, where it used to do nothing at all.
TEST_F (ProgramBrowser, AChosenEntryWithNoUnitSaysAuditioningNeedsOne)
{
    ASSERT_TRUE (startOnAFolderOfOneIR());
    const auto box = doubleClickTheEntry();
    ASSERT_TRUE (box.isNotEmpty()) << "the double-click said nothing";
    ASSERT_TRUE (pointerAside (window));
    EXPECT_TRUE (ReferenceImage::matches (settledScreenshot (box, "e2e-browser-needs-unit", "e2e-browser-needs-unit"), "e2e-browser-needs-unit", screenTolerance));
    ASSERT_TRUE (closeWithReturn (program->getPid(), box, window));

    EXPECT_TRUE (quitsOnInterrupt());
}

// Enter after a single click on the entry says the same. The single click is
// the first thing the window gets after the box closed, often quick enough to
// count as the third click of the double-click before it: it only selects.
TEST_F (ProgramBrowser, EnterAfterASingleClickWithNoUnitSaysAuditioningNeedsOne)
{
    ASSERT_TRUE (startOnAFolderOfOneIR());
    const auto box = doubleClickTheEntry();
    ASSERT_TRUE (box.isNotEmpty()) << "the double-click said nothing";
    ASSERT_TRUE (closeWithReturn (program->getPid(), box, window));
    const auto [left, top] = windowPosition (window);

    // The entry clicked once more, which only selects it, then Enter. The
    // button is held a moment, as a hand holds it.
    ASSERT_TRUE (run (juce::StringArray { "xdotool", "mousemove", juce::String (left + firstRowX), juce::String (top + firstRowY), "mousedown", "1", "sleep", "0.15", "mouseup", "1" }));
    juce::Thread::sleep (300);
    ASSERT_TRUE (keys (window, { "Return" }));
    const auto again = waitForOtherWindow (program->getPid(), window);
    ASSERT_TRUE (again.isNotEmpty()) << "Enter said nothing";
    EXPECT_TRUE (ReferenceImage::matches (settledScreenshot (again, "e2e-browser-needs-unit-enter", "e2e-browser-needs-unit"), "e2e-browser-needs-unit", screenTolerance));
    ASSERT_TRUE (closeWithReturn (program->getPid(), again, window));

    EXPECT_TRUE (quitsOnInterrupt());
}

// Tap-to-click, remote desktops and accessibility tools send a click whose
// press and release arrive together: each such click selects its row.
TEST_F (ProgramBrowser, AClickWhosePressAndReleaseArriveTogetherSelectsItsRow)
{
    constexpr int rows = 5;
    ASSERT_TRUE (startOnAFolderOf (rows));
    const auto [left, top] = windowPosition (window);
    for (int row = 0; row < rows; ++row)
    {
        const auto y = top + firstRowY + row * rowHeight;
        ASSERT_TRUE (run (juce::StringArray { "xdotool", "mousemove", juce::String (left + firstRowX), juce::String (y), "mousedown", "1", "mouseup", "1" }));
        ASSERT_TRUE (pointerAside (window));
        EXPECT_EQ (waitForSelectedRows (window, rows, { row }), std::vector<int> { row }) << "after the click on row " << row;
    }

    EXPECT_TRUE (quitsOnInterrupt());
}

// A press near a row's foot and a quick press just below it count as a
// double-click to the framework, but they land on two rows: the lower row,
// clicked once long before, is only selected, never chosen.
TEST_F (ProgramBrowser, QuickPressesOnTwoRowsChooseNeither)
{
    ASSERT_TRUE (startOnAFolderOf (2));
    const auto [left, top] = windowPosition (window);
    const auto x = juce::String (left + firstRowX);
    const auto firstRowFoot = top + firstRowY + rowHeight / 2 - 1;
    const auto secondRowHead = firstRowFoot + 4;
    ASSERT_TRUE (run (juce::StringArray { "xdotool", "mousemove", x, juce::String (secondRowHead), "mousedown", "1", "sleep", "0.1", "mouseup", "1" }));
    ASSERT_EQ (waitForSelectedRows (window, 2, { 1 }), std::vector<int> { 1 });
    juce::Thread::sleep (1000);

    ASSERT_TRUE (run (juce::StringArray { "xdotool", "mousemove", x, juce::String (firstRowFoot), "click", "1", "mousemove", x, juce::String (secondRowHead), "click", "1" }));
    ASSERT_TRUE (pointerAside (window));
    EXPECT_EQ (waitForSelectedRows (window, 2, { 1 }), std::vector<int> { 1 });
    juce::Thread::sleep (1500);
    juce::ChildProcess search;
    ASSERT_TRUE (search.start (juce::StringArray { "xdotool", "search", "--onlyvisible", "--pid", juce::String (program->getPid()) }));
    auto shown = juce::StringArray::fromLines (search.readAllProcessOutput().trim());
    shown.removeEmptyStrings();
    EXPECT_EQ (shown.joinIntoString (" "), window) << "the second press chose the row";

    EXPECT_TRUE (quitsOnInterrupt());
}
