#pragma once

// Starts the real program in the test's X display and drives it from outside,
// as a user's desktop would: windows found by their titles, the pointer and the
// keys through xdotool, pictures of the screen through ImageMagick's import.

#include "ir/engine/SessionFile.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace programtest
{
// The window takes the session's name at its first refresh.
constexpr const char* windowTitle = "New Session";
constexpr int startTimeoutMs = 20000;

// The screen's copy of a window may differ from the program's own drawing by a
// few levels where anti-aliased corners meet the window's background.
constexpr int screenTolerance = 6;

// The menu bar's titles, in window coordinates (below the 28-pixel title bar).
constexpr int menuBarY = 28 + 13;
constexpr int connectMenuX = 285;
constexpr int sessionMenuX = 360;
constexpr int toolsMenuX = 438;
constexpr int settingsMenuX = 512;
constexpr int helpMenuX = 584;

// The main window's close button sits 25 pixels in from the right edge, 4 down, 20 square.
constexpr int closeButtonX = 1026 - 25 + 9, closeButtonY = 4 + 9;

// A home folder of the test's own, removed afterwards.
class TestHome
{
public:
    TestHome();
    ~TestHome();

    juce::File getFolder() const { return folder.getFile(); }
    juce::File getSettingsFile() const;

private:
    juce::TemporaryFile folder { "home" };
};

// The program, started with the home's folders; killed if still running at the end.
class Program
{
public:
    explicit Program (const TestHome& home);
    ~Program();

    bool started() const { return pid > 0; }
    pid_t getPid() const { return pid; }

    // The exit status once the process ended within the time, or -1.
    int waitForExit (int timeoutMs);
    // What the program printed, which goes to a file of its own, without the
    // X server's complaints every run under Xvfb prints.
    juce::String output() const;
    void interrupt();
    // The signal a logout, a shutdown or `kill` sends.
    void terminate();

private:
    std::vector<char*> programEnvironment();
    bool running() const;

    std::string asanOptions = "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1";
    std::string homeSetting, configSetting;
    juce::File log;
    pid_t pid = -1;
};

// Without a window manager the keyboard focus follows the pointer, and the
// other tests' windows open under it: a test that moves it puts it back.
struct PointerKeptInPlace
{
    PointerKeptInPlace();
    ~PointerKeptInPlace();
    juce::StringPairArray position;
};

bool run (const juce::StringArray& command);

// The ids of the visible windows whose title matches the pattern exactly.
juce::StringArray findWindows (const juce::String& title);
juce::StringArray waitForWindows (const juce::String& title, int count);
// Waits up to timeoutMs for every window of the title to go; true when none is left.
bool waitForNoWindows (const juce::String& title, int timeoutMs = 5000);
// Another visible window of the program than the given one, once one shows;
// never its tooltip.
juce::String waitForOtherWindow (pid_t pid, const juce::String& known);
// The main window once it shows, with the keyboard focus; empty if it did not show.
juce::String focusedMainWindow();

// Session > Open Session, the file typed into its chooser; true once the
// window bears the session's name.
bool openSession (const juce::String& window, const juce::File& file);
// Session > Save Session with its key; the session as the file then holds it.
SessionFile::Content savedWithKeys (const juce::String& window, const juce::File& file);

// An .irx file, its folder made: a decaying IR named "Captured Cab" with
// every metadata field filled ("field <id>"), which a slot offers to edit.
bool writeCapturedIrx (const juce::File& file);

// A session file whose slots, by number from 0, name the IRs, their filters
// off; shape, when given, sets up each slot further.
bool writeSession (const juce::File& file, const std::vector<std::pair<int, juce::File>>& irs, const std::function<void (SessionFile::Slot&)>& shape = {});

// The main window's browser box, where the Browser view puts it.
constexpr int browserLeft = 268, browserTop = 28 + 110;
// The browser view, then its Browse button, until the folder chooser shows:
// a click while the program is still busy with its start can be lost.
bool openBrowserFolderChooser (const juce::String& window);

juce::String windowGeometry (const juce::String& id);
// The window's top-left corner on the screen.
std::pair<int, int> windowPosition (const juce::String& id);

// Presses a key, with the modifiers its name holds, in the window that has the focus.
bool tapKey (const juce::String& key);
// Gives the window the focus and presses the keys in turn.
bool keys (const juce::String& window, const juce::StringArray& keyNames);
bool clickAt (const juce::String& window, int x, int y);
// Clicks what opens a menu (a title of the menu bar, a drop-down list) and
// waits for the menu to show: keys pressed before it shows, on a busy
// machine, reach the window instead.
bool openPopup (const juce::String& window, int x, int y);
bool openMenu (const juce::String& window, int menuX);
// Goes down the open menu to its place-th item (separators are passed over)
// and presses Return once; the menu must close.
bool pickInOpenMenu (const juce::String& window, int place);
bool pickFromMenu (const juce::String& window, int menuX, int place);
// The pointer leaves the window's controls, so no hover look shows in the pictures.
bool pointerAside (const juce::String& window);
// Whether the key, given to the window once, closes it within the wait.
::testing::AssertionResult closesWithKey (const juce::String& window, const juce::String& title, const juce::String& key);

// The window as the screen shows it, kept beside the test binary for a person to look at.
juce::Image screenshot (const juce::String& windowId, const juce::String& name);
// The window (or the area of it) once it matches its reference, or what it showed last.
juce::Image settledScreenshot (const juce::String& windowId, const juce::String& name, const juce::String& reference, juce::Rectangle<int> area = {});
// The whole screen, menus included, kept beside the test binary for a person to look at.
void screenshotScreen (const juce::String& name);

juce::StringPairArray settingsValues (const TestHome& home);

// A test of the running program: a home of its own, and the pointer put back
// at the end. The test lays its files in the home, then starts the program.
class ProgramTest : public ::testing::Test
{
protected:
    // Starts the program in the home; a success once its main window shows
    // with the keyboard focus, its id then in `window`.
    ::testing::AssertionResult startProgram();
    // Whether the program ends with status 0 after an interrupt, or after a
    // click on its main window's close button.
    ::testing::AssertionResult quitsOnInterrupt();
    ::testing::AssertionResult quitsOnTerminate();
    ::testing::AssertionResult quitsWithCloseButton();
    // A failed test shows what the program printed.
    void TearDown() override;

    PointerKeptInPlace pointerKeptInPlace;
    TestHome home;
    std::optional<Program> program;
    juce::String window;
};

// Makes a short WAV with sox's synthesiser.
bool makeWav (const juce::File& file, int rate, int channels);
// What the focused text box holds: all of it selected and copied, then read
// from the clipboard through xclip.
juce::String focusedBoxText();
// The first row of a chooser's list, in the chooser's window: the list stands
// at 158, 44, its rows 22 high.
constexpr int chooserFirstRowX = 158 + 100, chooserFirstRowY = 44 + 11;
// Its name box at 158, 408 (474 by 28) and its choose button at 448, 444 (88 by 28).
constexpr int chooserNameBoxX = 158 + 237, chooserNameBoxY = 408 + 14;
constexpr int chooserChooseX = 448 + 44, chooserChooseY = 444 + 14;
// Picks a folder or a file in a chooser: the path is typed into its file box
// and, once the box reads back as the path, Return takes it, which chooses a
// file; a folder is then chosen with Open.
bool chooseInChooser (const juce::String& title, const juce::File& path);
} // namespace programtest
