/*
 * Runs the application as a child process in a throwaway home folder and works its windows by
 * starting one short-lived tool process for each query or action. Program owns the child and its
 * log, and ProgramTest ties it to a home and a main window id, which startProgram must fill before
 * the helpers can use it. Window ids travel as the text xdotool prints; findWindows gets them, the
 * wait functions poll it, and the click, key, menu and chooser helpers build on those. Nothing in
 * the child reports back directly, so success is read from outside: a window appearing or going, a
 * file changing, a picture matching or an exit status.
 */
#include "tests/app/ProgramDriver.h"

#include "ir/core/IRMetadata.h"
#include "ir/core/IrFile.h"
#include "tests/widgets/ReferenceImage.h"

#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves it to the using program to declare environ.
extern char** environ;

namespace programtest
{
TestHome::TestHome()
{
    // Program names this same .config folder in XDG_CONFIG_HOME, so the two must stay in step.
    folder.getFile().getChildFile (".config").createDirectory();
}

TestHome::~TestHome()
{
    // In ProgramTest the program member is declared after home and is therefore destroyed first:
    // the process is dead before its folder goes.
    folder.getFile().deleteRecursively();
}

juce::File TestHome::getSettingsFile() const
{
    return folder.getFile().getChildFile (".config/Quarvel Audio/Tavrin 3/Tavrin 3.settings");
}

// Both settings strings are members because the child's environment is passed as pointers into
// them. The log takes a name not yet in use, so programs running at the same time do not share
// one.
Program::Program (const TestHome& home)
    : homeSetting ("HOME=" + home.getFolder().getFullPathName().toStdString()),
      configSetting ("XDG_CONFIG_HOME=" + home.getFolder().getChildFile (".config").getFullPathName().toStdString()),
      log (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tavrin-program", ".log"))
{
    char* argv[] = { const_cast<char*> (TAVRIN_PROGRAM_PATH), nullptr };
    auto environment = programEnvironment();
    const auto logPath = log.getFullPathName().toStdString();
    posix_spawn_file_actions_t output;
    posix_spawn_file_actions_init (&output);
    // The order counts: standard output is opened on the log first, then standard error is made a
    // copy of it. Sharing one open file, the two streams also share one write position and do not
    // overwrite each other.
    posix_spawn_file_actions_addopen (&output, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2 (&output, STDOUT_FILENO, STDERR_FILENO);
    // posix_spawn returns an error number instead of setting pid reliably, so a failed start is
    // marked with -1, which is what started() and running() test for.
    if (posix_spawn (&pid, TAVRIN_PROGRAM_PATH, &output, nullptr, argv, environment.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy (&output);
}

Program::~Program()
{
    // A child that has already ended is reaped inside running(). One still alive is killed and
    // then waited for, so that no zombie stays and nothing writes to the log when it is deleted.
    if (running())
    {
        kill (pid, SIGKILL);
        waitpid (pid, nullptr, 0);
    }
    log.deleteFile();
}

juce::String Program::output() const
{
    juce::StringArray kept;
    for (auto& line : juce::StringArray::fromLines (log.loadFileAsString()))
        if (! line.startsWith ("ERROR: X returned"))
            kept.add (line);
    return kept.joinIntoString ("\n");
}

// Polls every 20 ms without blocking, so a program that hangs cannot hang the test. A normal exit
// gives its own status, while death by a signal gives 128 plus the signal's number, as shells do:
// SIGABRT, 6, gives 134. The unsigned subtraction stays right when the millisecond counter wraps
// round.
int Program::waitForExit (int timeoutMs)
{
    for (auto start = juce::Time::getMillisecondCounter();
         juce::Time::getMillisecondCounter() - start < (juce::uint32) timeoutMs;)
    {
        int status = 0;
        if (waitpid (pid, &status, WNOHANG) == pid)
        {
            // The child is reaped now and the system may reuse its id, so it is forgotten here;
            // the destructor then neither signals nor waits for it.
            pid = -1;
            return WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
        }
        juce::Thread::sleep (20);
    }
    return -1;
}

void Program::interrupt()
{
    // Needs a started program that has not been waited for yet: pid is -1 otherwise, which kill
    // takes as every process it may signal. The same holds for terminate().
    kill (pid, SIGINT);
}

void Program::terminate()
{
    kill (pid, SIGTERM);
}

// The X libraries that the window layer loads at run time are unloaded again
// at exit, so the leak checker cannot tell their process-lifetime caches from
// leaks of ours. The program's own classes are leak-checked in their own tests.
std::vector<char*> Program::programEnvironment()
{
    // The list holds bare pointers into environ and into this object's strings, so it is good only
    // while those stay unchanged, as they do until posix_spawn returns.
    std::vector<char*> environment;
    for (auto** entry = environ; *entry != nullptr; ++entry)
    {
        const juce::String setting (*entry);
        // The inherited values are left out before ours are added, because with two entries of one
        // name it would depend on the reader which of them counts.
        if (! setting.startsWith ("ASAN_OPTIONS=") && ! setting.startsWith ("HOME=") && ! setting.startsWith ("XDG_CONFIG_HOME="))
            environment.push_back (*entry);
    }
    environment.push_back (asanOptions.data());
    environment.push_back (homeSetting.data());
    environment.push_back (configSetting.data());
    // posix_spawn finds the end of the list by this null pointer.
    environment.push_back (nullptr);
    return environment;
}

bool Program::running() const
{
    // With WNOHANG, waitpid gives 0 only for a child that is still alive. For one that has ended
    // it returns the id and reaps it, so asking here uses up the exit status.
    return pid > 0 && waitpid (pid, nullptr, WNOHANG) == 0;
}

PointerKeptInPlace::PointerKeptInPlace()
{
    juce::ChildProcess query;
    query.start (juce::StringArray { "xdotool", "getmouselocation", "--shell" });
    // The --shell form prints one NAME=value pair a line, so "X=812" is kept as "812" under "X".
    for (auto& line : juce::StringArray::fromLines (query.readAllProcessOutput()))
        position.set (line.upToFirstOccurrenceOf ("=", false, false), line.fromFirstOccurrenceOf ("=", false, false));
}

PointerKeptInPlace::~PointerKeptInPlace()
{
    run (juce::StringArray { "xdotool", "mousemove", position["X"], position["Y"] });
}

bool run (const juce::StringArray& command)
{
    juce::ChildProcess process;
    // Three things must hold: the tool starts, ends within 10 seconds and exits with 0. Its output
    // is not read, so functions that need the text start their own ChildProcess.
    return process.start (command) && process.waitForProcessToFinish (10000) && process.getExitCode() == 0;
}

juce::StringArray findWindows (const juce::String& title)
{
    juce::ChildProcess search;
    // Only its output: xdotool reports on its error stream a window still being made.
    if (! search.start (juce::StringArray { "xdotool", "search", "--onlyvisible", "--name", "^" + title + "$" }, juce::ChildProcess::wantStdOut))
        return {};
    return juce::StringArray::fromLines (search.readAllProcessOutput().trim());
}

// When the time runs out this returns the last list seen, even if it is shorter than count, so
// callers check the size. Many ask for exactly 1, which also turns down a second window of the
// same title.
juce::StringArray waitForWindows (const juce::String& title, int count)
{
    juce::StringArray ids;
    for (auto start = juce::Time::getMillisecondCounter();
         juce::Time::getMillisecondCounter() - start < (juce::uint32) startTimeoutMs;
         juce::Thread::sleep (100))
    {
        ids = findWindows (title);
        ids.removeEmptyStrings();
        if (ids.size() >= count)
            break;
    }
    return ids;
}

bool waitForNoWindows (const juce::String& title, int timeoutMs)
{
    // Only the pauses are counted, not the time the searches take, so the real wait can be longer
    // than timeoutMs. The search after the loop catches a window that went during the last pause.
    for (int waited = 0; waited < timeoutMs && ! findWindows (title).isEmpty(); waited += 100)
        juce::Thread::sleep (100);
    return findWindows (title).isEmpty();
}

// The framework's tooltip is a window of the program too: a pointer left on a
// control long enough shows one, which is not the box a test waits for.
namespace
{
    bool isTooltip (const juce::String& id)
    {
        juce::ChildProcess name;
        return name.start (juce::StringArray { "xdotool", "getwindowname", id }) && name.readAllProcessOutput().trim() == "tooltip";
    }
} // namespace

juce::String waitForOtherWindow (pid_t pid, const juce::String& known)
{
    for (auto start = juce::Time::getMillisecondCounter();
         juce::Time::getMillisecondCounter() - start < (juce::uint32) startTimeoutMs;
         juce::Thread::sleep (100))
    {
        juce::ChildProcess search;
        if (search.start (juce::StringArray { "xdotool", "search", "--onlyvisible", "--pid", juce::String (pid) }))
            for (auto& id : juce::StringArray::fromLines (search.readAllProcessOutput().trim()))
                if (id.isNotEmpty() && id != known && ! isTooltip (id))
                    return id;
    }
    return {};
}

juce::String focusedMainWindow()
{
    const auto windows = waitForWindows (windowTitle, 1);
    // Exactly one window must bear the title, since with two there is no telling which belongs to
    // this test. With --sync xdotool returns once the focus has moved, so keys sent next do not go
    // elsewhere.
    if (windows.size() != 1 || ! run (juce::StringArray { "xdotool", "windowfocus", "--sync", windows[0] }))
        return {};
    return windows[0];
}

juce::String windowGeometry (const juce::String& id)
{
    juce::ChildProcess query;
    query.start (juce::StringArray { "xdotool", "getwindowgeometry", id });
    return query.readAllProcessOutput();
}

std::pair<int, int> windowPosition (const juce::String& id)
{
    juce::ChildProcess query;
    query.start (juce::StringArray { "xdotool", "getwindowgeometry", "--shell", id });
    juce::StringPairArray values;
    for (auto& line : juce::StringArray::fromLines (query.readAllProcessOutput()))
        values.set (line.upToFirstOccurrenceOf ("=", false, false), line.fromFirstOccurrenceOf ("=", false, false));
    // A value that was not printed reads as 0.
    return { values["X"].getIntValue(), values["Y"].getIntValue() };
}

// A key is held as a hand holds it. Tapped in a few milliseconds, its release
// can reach the X server before the program has handled its press; when the
// press opens or closes a window, the release then goes to a window the
// program no longer reads, and the framework takes the key as held from then
// on: a button whose shortcut is Escape or Return never sees it go down again.
bool tapKey (const juce::String& key)
{
    const bool down = run (juce::StringArray { "xdotool", "keydown", key });
    juce::Thread::sleep (100);
    // The release is sent even if the press failed, so that no key is left held down for later
    // steps; `down` is therefore tested after it.
    return run (juce::StringArray { "xdotool", "keyup", key }) && down;
}

namespace
{
    juce::String queryXdotool (const juce::StringArray& command)
    {
        juce::ChildProcess query;
        if (! query.start (command, juce::ChildProcess::wantStdOut))
            return {};
        return query.readAllProcessOutput().trim();
    }

    // The program hands the focus a window takes on to its modal window (an
    // open menu, a box) at once: waiting for the focus to rest on the window
    // itself can then wait for ever, so the window has taken the focus once
    // any window of the program holds it.
    bool focusProgramWindow (const juce::String& window)
    {
        // Read before the focus moves, as the loop compares the owner of the focused window with
        // it.
        const auto programId = queryXdotool ({ "xdotool", "getwindowpid", window });
        if (programId.isEmpty() || ! run (juce::StringArray { "xdotool", "windowfocus", window }))
            return false;
        constexpr int focusWaitMs = 5000;
        for (int waited = 0; waited < focusWaitMs; waited += 50)
        {
            const auto focused = queryXdotool ({ "xdotool", "getwindowfocus" });
            if (focused == window || (focused.isNotEmpty() && queryXdotool ({ "xdotool", "getwindowpid", focused }) == programId))
                return true;
            juce::Thread::sleep (50);
        }
        return false;
    }
} // namespace

// The focus is set once, before the first key, and not between keys, so a key that opens a window
// lets the following ones reach it. An empty list only sets the focus and succeeds.
bool keys (const juce::String& window, const juce::StringArray& keyNames)
{
    if (! focusProgramWindow (window))
        return false;
    for (auto& key : keyNames)
    {
        if (! tapKey (key))
            return false;
        juce::Thread::sleep (150);
    }
    return true;
}

// The window's position is read anew for each click, so a window that has moved is still hit. With
// its corner at 100, 50, the close button's 1010, 13 becomes 1110, 63 on the screen. The pause
// gives the program time to act on the click before the next step.
bool clickAt (const juce::String& window, int x, int y)
{
    const auto [left, top] = windowPosition (window);
    const auto done = run (juce::StringArray { "xdotool", "mousemove", juce::String (left + x), juce::String (top + y), "click", "1" });
    juce::Thread::sleep (300);
    return done;
}

bool openPopup (const juce::String& window, int x, int y)
{
    // The framework's menus are windows titled "menu". Exactly one must show, so a menu left open
    // from before, next to the new one, makes this fail.
    return clickAt (window, x, y) && waitForWindows ("menu", 1).size() == 1;
}

bool openMenu (const juce::String& window, int menuX)
{
    return openPopup (window, menuX, menuBarY);
}

// A key is pressed once. A window still open after the wait did not take it,
// and that is the program's fault to report, not a key to press again.
namespace
{
    enum class KeyOutcome
    {
        closed,
        stayedOpen,
        notPressed
    };

    // A title that has no window to begin with also counts as closed, so the caller makes sure the
    // window shows before pressing.
    KeyOutcome pressAndWaitGone (const std::function<bool()>& press, const juce::String& title, int waitMs)
    {
        if (! press())
            return KeyOutcome::notPressed;
        return waitForNoWindows (title, waitMs) ? KeyOutcome::closed : KeyOutcome::stayedOpen;
    }
} // namespace

bool pickInOpenMenu (const juce::String& window, int place)
{
    // Place 2 gives Down, Down and then Return. Return is sent apart from the Downs so that the
    // wait for the menu to go starts with the one key meant to close it.
    juce::StringArray downs;
    for (int i = 0; i < place; ++i)
        downs.add ("Down");
    constexpr int menuCloseMs = 5000;
    const auto pressReturn = [&window]
    { return keys (window, { "Return" }); };
    return keys (window, downs) && pressAndWaitGone (pressReturn, "menu", menuCloseMs) == KeyOutcome::closed;
}

bool pickFromMenu (const juce::String& window, int menuX, int place)
{
    return openMenu (window, menuX) && pickInOpenMenu (window, place);
}

bool pointerAside (const juce::String& window)
{
    const auto [left, top] = windowPosition (window);
    return run (juce::StringArray { "xdotool", "mousemove", juce::String (left + 800), juce::String (top + 300) });
}

::testing::AssertionResult closesWithKey (const juce::String& window, const juce::String& title, const juce::String& key)
{
    constexpr int windowCloseMs = 5000;
    const auto pressOnce = [&]
    { return keys (window, { key }); };
    // `window` is the id that gets the focus and `title` names the windows watched, so the two
    // must belong together. Keeping the outcomes apart tells a key that was never delivered from
    // one the program ignored.
    const auto outcome = pressAndWaitGone (pressOnce, title, windowCloseMs);
    if (outcome == KeyOutcome::notPressed)
        return ::testing::AssertionFailure() << "could not press " << key << " in " << title;
    if (outcome == KeyOutcome::stayedOpen)
        return ::testing::AssertionFailure() << key << " did not close " << title;
    return ::testing::AssertionSuccess();
}

juce::Image screenshot (const juce::String& windowId, const juce::String& name)
{
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (name + ".png");
    // A failed capture returns a null image before loading, so a picture left by an earlier run
    // under the same name is not taken for a new one.
    if (! run (juce::StringArray { "import", "-window", windowId, file.getFullPathName() }))
        return {};
    return juce::ImageFileFormat::loadFrom (file);
}

// A loaded machine can take a while to paint what the step changed.
juce::Image settledScreenshot (const juce::String& windowId, const juce::String& name, const juce::String& reference, juce::Rectangle<int> area)
{
    juce::Image shot;
    // Up to 40 captures with 250 ms between them, so a picture that never matches costs at least
    // 10 seconds. The last one is returned all the same, and the caller has to compare it itself
    // to know whether it matched.
    for (int attempt = 0; attempt < 40; ++attempt)
    {
        shot = screenshot (windowId, name);
        if (shot.isValid() && ! area.isEmpty())
            shot = shot.getClippedImage (area);
        if (shot.isValid() && ReferenceImage::matchesFile (shot, ReferenceImage::fileFor (reference), screenTolerance))
            break;
        juce::Thread::sleep (250);
    }
    return shot;
}

void screenshotScreen (const juce::String& name)
{
    juce::Thread::sleep (700); // a submenu opens after a short pause
    // The name is used as it stands, so it must bring its own extension, unlike the one given to
    // screenshot().
    run (juce::StringArray { "import", "-window", "root", juce::File::getCurrentWorkingDirectory().getChildFile (name).getFullPathName() });
}

juce::StringPairArray settingsValues (const TestHome& home)
{
    juce::StringPairArray values;
    // A settings file that is missing or does not parse gives an empty result. The file is read at
    // the moment of the call, so it shows only what the program has already saved.
    if (auto settings = juce::parseXML (home.getSettingsFile()))
        for (auto* value : settings->getChildWithTagNameIterator ("VALUE"))
            values.set (value->getStringAttribute ("name"), value->getStringAttribute ("val"));
    return values;
}

::testing::AssertionResult ProgramTest::startProgram()
{
    // A second call first destroys the earlier Program, which kills its process and deletes its
    // log, and then starts a new one in the same home, where saved settings are still found.
    program.emplace (home);
    if (! program->started())
        return ::testing::AssertionFailure() << "the program did not start";
    window = focusedMainWindow();
    if (window.isEmpty())
        return ::testing::AssertionFailure() << "the main window did not appear";
    return ::testing::AssertionSuccess();
}

namespace
{
    ::testing::AssertionResult exitedCleanly (Program& program)
    {
        const auto status = program.waitForExit (startTimeoutMs);
        // Real results are 0 or more, signals included, so a negative value stands apart as the
        // wait having run out.
        if (status < 0)
            return ::testing::AssertionFailure() << "the program did not end within " << startTimeoutMs << " ms";
        if (status != 0)
            return ::testing::AssertionFailure() << "the program ended with status " << status;
        return ::testing::AssertionSuccess();
    }
} // namespace

// Runs before the fixture's members are destroyed, so the log that output() reads is still there.
void ProgramTest::TearDown()
{
    if (HasFailure() && program.has_value())
        std::cout << "What the program printed:\n"
                  << program->output() << std::endl;
}

::testing::AssertionResult ProgramTest::quitsOnInterrupt()
{
    program->interrupt();
    return exitedCleanly (*program);
}

::testing::AssertionResult ProgramTest::quitsOnTerminate()
{
    program->terminate();
    return exitedCleanly (*program);
}

::testing::AssertionResult ProgramTest::quitsWithCloseButton()
{
    if (! clickAt (window, closeButtonX, closeButtonY))
        return ::testing::AssertionFailure() << "could not click the close button";
    return exitedCleanly (*program);
}

bool makeWav (const juce::File& file, int rate, int channels)
{
    file.getParentDirectory().createDirectory();
    // The null input -n lets the synthesiser make the sound: 0.05 seconds of a 440 Hz sine, 22
    // cycles, with no fade in and the last 0.04 seconds fading out. At a rate of 48000 that is
    // 2400 samples a channel.
    return run (juce::StringArray { "sox", "-n", "-r", juce::String (rate), "-c", juce::String (channels), file.getFullPathName(), "synth", "0.05", "sine", "440", "fade", "0", "0.05", "0.04" });
}

// Replaces whatever the clipboard held. The timeout ends xclip if the clipboard's owner does not
// answer. The text is returned untrimmed, so that a caller can compare it exactly; a failure gives
// an empty text, as an empty box may.
juce::String focusedBoxText()
{
    if (! (tapKey ("ctrl+a") && tapKey ("ctrl+c")))
        return {};
    juce::ChildProcess paste;
    if (! paste.start (juce::StringArray { "timeout", "5", "xclip", "-o", "-selection", "clipboard" }, juce::ChildProcess::wantStdOut))
        return {};
    return paste.readAllProcessOutput();
}

bool chooseInChooser (const juce::String& title, const juce::File& path)
{
    const auto choosers = waitForWindows (title, 1);
    if (choosers.size() != 1)
        return false;
    const auto [left, top] = windowPosition (choosers[0]);
    constexpr int fileBoxX = chooserNameBoxX, fileBoxY = chooserNameBoxY, openX = chooserChooseX, openY = chooserChooseY;
    // A chooser is mapped before it has laid out its boxes: the path is typed
    // over what the box holds until the box reads back as the path. Only then
    // is it taken, once.
    bool typed = false;
    for (auto start = juce::Time::getMillisecondCounter();
         ! typed && juce::Time::getMillisecondCounter() - start < (juce::uint32) startTimeoutMs;
         juce::Thread::sleep (250))
    {
        // Each round clicks the box and selects all of it, so typing replaces what an earlier
        // round left there. At 20 ms a character a path of 100 characters takes about 2 seconds of
        // the 10 that run() allows.
        if (! (run (juce::StringArray { "xdotool", "mousemove", juce::String (left + fileBoxX), juce::String (top + fileBoxY), "click", "1" })
               && tapKey ("ctrl+a")
               && run (juce::StringArray { "xdotool", "type", "--delay", "20", path.getFullPathName() })))
            return false;
        typed = focusedBoxText() == path.getFullPathName();
    }
    if (! typed)
        return false;
    // Return on a file chooses it; on a folder it only opens it in the list,
    // and Open chooses the folder, whichever of the two the chooser takes first.
    if (! tapKey ("Return"))
        return false;
    // The folder must already exist on disk, or it is treated as a file and its button is not
    // clicked.
    if (path.isDirectory() && ! run (juce::StringArray { "xdotool", "mousemove", juce::String (left + openX), juce::String (top + openY), "click", "1" }))
        return false;
    return waitForNoWindows (title, 5000);
}

bool openBrowserFolderChooser (const juce::String& window)
{
    // The clicks' own results are not looked at; the chooser showing is what decides. The first
    // lands at 392, 80 and the second at 316, 157 in the window.
    clickAt (window, 344 + 48, 28 + 38 + 14);
    clickAt (window, browserLeft + 8 + 40, browserTop + 6 + 13);
    return waitForWindows ("Select a folder.", 1).size() == 1;
}

bool openSession (const juce::String& window, const juce::File& file)
{
    // The steps stop at the first that fails. The session's name is waited for as a window title,
    // so a file named like the session already open would pass that step at once. The focus
    // returns to the main window at the end, ready for keys.
    return pickFromMenu (window, sessionMenuX, 2)
           && chooseInChooser ("Load Session", file)
           && waitForWindows (file.getFileNameWithoutExtension(), 1).size() == 1
           && run (juce::StringArray { "xdotool", "windowfocus", "--sync", window });
}

SessionFile::Content savedWithKeys (const juce::String& window, const juce::File& file)
{
    // The time is taken before the key is pressed, since a quick save could otherwise be over
    // before there is anything to compare with. If it does not change within about 5 seconds, the
    // file is read as it is.
    const auto before = file.getLastModificationTime();
    keys (window, { "ctrl+s" });
    for (int i = 0; i < 50 && file.getLastModificationTime() == before; ++i)
        juce::Thread::sleep (100);
    SessionFile::Content saved;
    SessionFile::read (file, saved);
    return saved;
}

bool writeCapturedIrx (const juce::File& file)
{
    // Sample 0 is 1.0, each next one is 0.9 times the last, and sample 63 is about 0.0013; the
    // rest stay 0. The loop needs irFileSampleCount to be at least 64.
    std::vector<double> samples ((size_t) irFileSampleCount, 0.0);
    for (size_t i = 0; i < 64; ++i)
        samples[i] = std::pow (0.9, (double) i);
    juce::StringArray texts;
    // One text for each field in the order of the ids, so a text's index is its field's id.
    for (int id = 0; id < IRMetadata::numFields; ++id)
        texts.add ("field " + juce::String (id));
    return file.getParentDirectory().createDirectory() && writeIrxFile (file.getFullPathName(), "Captured Cab", samples.data(), false, texts);
}

bool writeSession (const juce::File& file, const std::vector<std::pair<int, juce::File>>& irs, const std::function<void (SessionFile::Slot&)>& shape)
{
    SessionFile::Content session;
    for (const auto& [number, ir] : irs)
    {
        SessionFile::Slot slot;
        slot.number = number;
        slot.parameters.path = ir.getFullPathName();
        slot.parameters.lowCut = SlotParameters::lowCutOffHz;
        slot.parameters.highCut = SlotParameters::highCutOffHz;
        // Called after the path and both filters are set, so it can override them. Slots are
        // written in the order given, without a check for repeated numbers.
        if (shape)
            shape (slot);
        session.slots.push_back (slot);
    }
    return SessionFile::write (file, session).wasOk();
}
} // namespace programtest
