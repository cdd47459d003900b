// Starts the real program in the test's X display and drives it from outside,
// as a user's desktop would: find its window, start it a second time, close it
// with its close button. Each run has its own home and settings folder.

#include "ir/core/IRSyxImage.h"
#include "ir/core/IrFile.h"
#include "ir/engine/SessionFile.h"
#include "tests/app/ProgramDriver.h"
#include "tests/ir/core/SyxTestImages.h"
#include "tests/widgets/FrameworkLight.h"
#include "tests/widgets/ReferenceImage.h"
#include "tools/batch/BatchRunSummary.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <functional>
#include <sys/stat.h>

using namespace programtest;

class ProgramShell : public ProgramTest
{
protected:
    // The Tools menu's item at place: the window it opens, titled title, or
    // nothing when it did not open.
    juce::String openTool (int place, const juce::String& title)
    {
        if (! pickFromMenu (window, toolsMenuX, place))
            return {};
        const auto dialogs = waitForWindows (title, 1);
        return dialogs.size() == 1 ? dialogs[0] : juce::String();
    }

    // Tools > IR Phase Invert... (the third item) with its source and
    // destination chosen: its window, or nothing when a step failed.
    juce::String openPhaseInvert (const juce::File& source, const juce::File& dest)
    {
        const auto dialog = openTool (3, "IR Phase Invert");
        const bool chosen = dialog.isNotEmpty() && clickAt (dialog, 55, 80) && chooseInChooser ("Select a source folder.", source)
                            && clickAt (dialog, 55, 140) && chooseInChooser ("Select a destination folder.", dest);
        return chosen ? dialog : juce::String();
    }

    // Tools > Wav2Syx... (the first item) in the Standard form, its folders
    // chosen and Convert clicked: its window, or nothing when a step failed.
    juce::String convertWithWav2Syx (const juce::File& source, const juce::File& dest)
    {
        const auto dialog = openTool (1, "Wav2Syx");
        // The popup lists Lumaspan, then Standard.
        const bool started = dialog.isNotEmpty() && clickAt (dialog, 300, 49) && keys (dialog, { "Down", "Down", "Return" })
                             && clickAt (dialog, 55, 140) && chooseInChooser ("Select a source folder.", source)
                             && clickAt (dialog, 55, 200) && chooseInChooser ("Select a destination folder.", dest)
                             && clickAt (dialog, 55, 239);
        return started ? dialog : juce::String();
    }
};

namespace
{
juce::String kindAndSize (const juce::File& file)
{
    struct stat info
    {
    };
    if (::lstat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return "nothing";
    return (S_ISFIFO (info.st_mode) ? "a FIFO of " : "a file of ") + juce::String ((juce::int64) info.st_size);
}
} // namespace

TEST_F (ProgramShell, OpensOneFixedWindowRefusesASecondStartAndQuitsCleanly)
{
    ASSERT_TRUE (startProgram());
    EXPECT_TRUE (windowGeometry (window).contains ("Geometry: 1026x")) << windowGeometry (window);

    Program second (home);
    ASSERT_TRUE (second.started());
    EXPECT_EQ (second.waitForExit (startTimeoutMs), 0) << "a second start must end by itself";

    EXPECT_EQ (waitForWindows ("Tavrin 3", 1).size(), 1) << "the running instance shows the another-instance message";
    EXPECT_EQ (findWindows (windowTitle).size(), 1) << "no second main window";

    EXPECT_TRUE (quitsOnInterrupt());
}

// The instance lock belongs to the settings folder: a program with a home
// of its own runs beside one that is already running.
TEST_F (ProgramShell, AProgramWithAnotherHomeRunsBesideTheFirst)
{
    ASSERT_TRUE (startProgram());

    TestHome secondHome;
    Program second (secondHome);
    ASSERT_TRUE (second.started());
    EXPECT_EQ (waitForWindows (windowTitle, 2).size(), 2) << "the second home's main window did not appear";
    EXPECT_TRUE (findWindows ("Tavrin 3").isEmpty()) << "neither was told of another instance";

    second.interrupt();
    EXPECT_EQ (second.waitForExit (startTimeoutMs), 0);
    EXPECT_TRUE (quitsOnInterrupt());
}

TEST_F (ProgramShell, ShowsTheSkinnedWindowAndSavesItsSettingsWhenClosedWithItsCloseButton)
{
    ASSERT_TRUE (startProgram()) << "titled " << windowTitle;
    EXPECT_TRUE (windowGeometry (window).contains ("Geometry: 1026x676")) << windowGeometry (window);

    // Kept beside the test binary for a person to look at.
    const auto screenshot = juce::File::getCurrentWorkingDirectory().getChildFile ("main-window.png");
    EXPECT_TRUE (run (juce::StringArray { "import", "-window", window, screenshot.getFullPathName() }));
    EXPECT_TRUE (screenshot.existsAsFile());

    EXPECT_TRUE (quitsWithCloseButton());

    ASSERT_TRUE (home.getSettingsFile().existsAsFile()) << "no settings file at " << home.getSettingsFile().getFullPathName();
    const auto values = settingsValues (home);
    EXPECT_TRUE (values["MAIN_WINDOW_STATE"].contains ("1026 676")) << values["MAIN_WINDOW_STATE"];
    EXPECT_EQ (values["OUTPUT_FORMAT"], "2");
    EXPECT_FALSE (values["AUDIO_DEVICE_TYPE"].isEmpty());
    EXPECT_EQ (values["BROWSE_DIR"], home.getFolder().getFullPathName());
}

// A settings file the program must not read (one that would block the start,
// one that would overflow the parser's stack) gives a start with defaults; the
// file stays as it was while the program runs and is replaced when it quits.
TEST_F (ProgramShell, StartsWithDefaultsPastASettingsFileItRefuses)
{
    const struct
    {
        const char* name;
        std::function<bool (const juce::File&)> make;
    } cases[] = {
        { "a FIFO", [] (const juce::File& file)
          { return ::mkfifo (file.getFullPathName().toRawUTF8(), 0600) == 0; } },
        { "200,000 nested elements", [] (const juce::File& file)
          { return file.replaceWithText (R"(<PROPERTIES><VALUE name="OUTPUT_FORMAT" val="1"/>)" + juce::String::repeatedString ("<a>", 200000) + "</PROPERTIES>"); } },
    };
    for (const auto& c : cases)
    {
        TestHome caseHome;
        const auto file = caseHome.getSettingsFile();
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (c.make (file)) << c.name;
        const auto before = kindAndSize (file);

        Program caseProgram (caseHome);
        ASSERT_TRUE (caseProgram.started());
        ASSERT_EQ (waitForWindows (windowTitle, 1).size(), 1) << c.name << ": the main window did not appear";
        EXPECT_EQ (kindAndSize (file), before) << c.name << ": changed while the program runs";

        caseProgram.interrupt();
        EXPECT_EQ (caseProgram.waitForExit (startTimeoutMs), 0) << c.name;
        const auto settings = juce::parseXML (file);
        ASSERT_NE (settings, nullptr) << c.name << ": not replaced at the end";
        EXPECT_EQ (settings->getChildByAttribute ("name", "OUTPUT_FORMAT")->getStringAttribute ("val"), "2") << c.name;
    }
}

// What a new user sees first, on the real program: the main window as it opens,
// and the box that the "?" beside Live Mode opens.
TEST_F (ProgramShell, MainWindowAndLiveModeHelpBoxLookAsTheirReferences)
{
    ASSERT_TRUE (startProgram());
    EXPECT_TRUE (ReferenceImage::matches (settledScreenshot (window, "program-main-window", "program-main-window"), "program-main-window", screenTolerance));

    // The help button: 768, 40 in the content, below the 28-pixel title bar.
    const auto [left, top] = windowPosition (window);
    ASSERT_TRUE (run (juce::StringArray { "xdotool", "mousemove", juce::String (left + 778), juce::String (top + 28 + 50), "click", "1" }));
    const auto helpBox = waitForOtherWindow (program->getPid(), window);
    ASSERT_TRUE (helpBox.isNotEmpty()) << "no help box";
    EXPECT_TRUE (ReferenceImage::matches (settledScreenshot (helpBox, "program-live-mode-help", "live-mode-help"), "live-mode-help", screenTolerance));

    EXPECT_TRUE (quitsOnInterrupt());
}

// A user's way through the menus and keys, with the mouse and the keyboard.
TEST_F (ProgramShell, MenusAndKeysChangeTheSettingsAndShowTheReleaseNotes)
{
    ASSERT_TRUE (startProgram());

    // Settings > Output Format > Normal: the first item is IR Search Paths, then
    // Audio Settings, then the submenu, whose first item is Normal.
    ASSERT_TRUE (openMenu (window, settingsMenuX));
    ASSERT_TRUE (keys (window, { "Down", "Down", "Down", "Right" }));
    screenshotScreen ("e2e-output-format-first-start.png");
    ASSERT_TRUE (keys (window, { "Return" }));

    ASSERT_TRUE (openMenu (window, settingsMenuX));
    ASSERT_TRUE (keys (window, { "Down", "Down", "Down", "Right" }));
    screenshotScreen ("e2e-output-format-after.png");
    ASSERT_TRUE (keys (window, { "Escape", "Escape" }));

    ASSERT_TRUE (keys (window, { "ctrl+a" }));
    ASSERT_TRUE (openMenu (window, settingsMenuX));
    ASSERT_TRUE (keys (window, { "Up", "Right" }));
    screenshotScreen ("e2e-animation-after-ctrl-a.png");
    ASSERT_TRUE (keys (window, { "Escape", "Escape" }));

    ASSERT_TRUE (openMenu (window, toolsMenuX));
    screenshotScreen ("e2e-tools-menu.png");
    ASSERT_TRUE (keys (window, { "Escape" }));

    // Help > View Release Notes...: the third item.
    ASSERT_TRUE (pickFromMenu (window, helpMenuX, 3));
    const auto notes = waitForWindows ("Release Notes", 1);
    ASSERT_EQ (notes.size(), 1) << "no release notes window";
    // The 800 x 500 notes under the window's own 28 px title bar, in a 1 px border.
    EXPECT_TRUE (windowGeometry (notes[0]).contains ("Geometry: 802x528")) << windowGeometry (notes[0]);
    screenshotScreen ("e2e-release-notes.png");
    // The key goes to the focused window, as a user's would; the pointer rests on
    // the notes too, since without a window manager the focus can follow it.
    const auto [notesLeft, notesTop] = windowPosition (notes[0]);
    ASSERT_TRUE (run (juce::StringArray { "xdotool", "mousemove", juce::String (notesLeft + 400), juce::String (notesTop + 250) }));
    EXPECT_TRUE (closesWithKey (notes[0], "Release Notes", "Escape"));

    EXPECT_TRUE (quitsWithCloseButton());

    const auto values = settingsValues (home);
    EXPECT_EQ (values["OUTPUT_FORMAT"], "1");
    EXPECT_EQ (values["ENABLE_ANIMATION"], "0");
}

// A logout or `kill` ends the program as a quit does, even while a box waits
// for an answer: the settings changed in the run are written.
TEST_F (ProgramShell, EndsOnTerminationAsAQuitDoesWithoutWaitingOnABox)
{
    ASSERT_TRUE (startProgram());
    ASSERT_TRUE (keys (window, { "ctrl+a" })) << "animation off";
    // The "?" beside Live Mode: 768, 40 in the content, below the 28-pixel title bar.
    const auto [left, top] = windowPosition (window);
    ASSERT_TRUE (run (juce::StringArray { "xdotool", "mousemove", juce::String (left + 778), juce::String (top + 28 + 50), "click", "1" }));
    ASSERT_TRUE (waitForOtherWindow (program->getPid(), window).isNotEmpty()) << "no help box";

    EXPECT_TRUE (quitsOnTerminate());
    EXPECT_EQ (settingsValues (home)["ENABLE_ANIMATION"], "0");
}

// A logout or `kill` while a chooser is open ends the program as a quit
// does, whichever chooser it is: the chooser goes with it, nothing is
// reported by the sanitizers, and the settings changed in the run are written.
TEST_F (ProgramShell, EndsOnTerminationWithEachChooserOpen)
{
    // LOAD of slot 1, Ref IR... and Save Mix to File of the save-and-export
    // panel, below the 28-pixel title bar.
    constexpr int panelsTop = 28 + 110;
    constexpr int loadX = 8 + 28, loadY = panelsTop + 34 + 12;
    constexpr int refIRX = 639 + 8 + 44, refIRY = panelsTop + 6 + 12;
    constexpr int saveMixX = 639 + 8 + 116, saveMixY = panelsTop + 430 + 14;
    const auto wav = home.getFolder().getChildFile ("cab.wav");
    ASSERT_TRUE (makeWav (wav, 48000, 1));

    struct Case
    {
        const char* chooser;
        std::function<bool (const juce::String& window)> open;
    };
    const Case cases[] = {
        { "Select file\\(s\\)\\.\\.\\.", [] (const juce::String& w)
          { return clickAt (w, loadX, loadY); } },
        { "Load Session", [] (const juce::String& w)
          { return keys (w, { "ctrl+o" }); } },
        { "Save Session", [] (const juce::String& w)
          { return keys (w, { "ctrl+shift+s" }); } },
        { "Load Reference IR", [] (const juce::String& w)
          { return clickAt (w, refIRX, refIRY); } },
        { "Save Mix to File", [&wav] (const juce::String& w)
          {
              if (! (clickAt (w, loadX, loadY) && chooseInChooser ("Select file\\(s\\)\\.\\.\\.", wav)))
                  return false;
              // Save is enabled once the mix of the IR loaded is made.
              for (int i = 0; i < 20 && findWindows ("Save Mix to File").isEmpty(); ++i)
                  clickAt (w, saveMixX, saveMixY) && (juce::Thread::sleep (300), true);
              return true; } },
        { "Select a folder.", [] (const juce::String& w)
          { return openBrowserFolderChooser (w); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.chooser);
        home.getSettingsFile().deleteFile();
        ASSERT_TRUE (startProgram());
        ASSERT_TRUE (keys (window, { "ctrl+a" })) << "animation off";
        ASSERT_TRUE (c.open (window));
        ASSERT_EQ (waitForWindows (c.chooser, 1).size(), 1) << "the chooser did not open";

        EXPECT_TRUE (quitsOnTerminate());
        EXPECT_FALSE (program->output().contains ("Sanitizer")) << program->output();
        EXPECT_EQ (settingsValues (home)["ENABLE_ANIMATION"], "0");
    }
}

// With no unit attached, connecting fails with a box; afterwards the Connect
// menu shows no model as connected and offers no Disconnect.
TEST_F (ProgramShell, ConnectingWithNoUnitShowsTheErrorBoxAndLeavesNothingConnected)
{
    ASSERT_TRUE (startProgram());

    // Connect > Vortan III: the fourth item.
    ASSERT_TRUE (pickFromMenu (window, connectMenuX, 4));
    const auto errors = waitForWindows ("Error", 1);
    ASSERT_EQ (errors.size(), 1) << "no error box";
    juce::Thread::sleep (500);
    EXPECT_TRUE (ReferenceImage::matches (settledScreenshot (errors[0], "e2e-device-not-found", "device-not-found-box"), "device-not-found-box", screenTolerance));
    ASSERT_TRUE (closesWithKey (errors[0], "Error", "Return"));

    ASSERT_TRUE (run (juce::StringArray { "xdotool", "windowfocus", "--sync", window }));
    ASSERT_TRUE (openMenu (window, connectMenuX));
    const auto menu = waitForOtherWindow (program->getPid(), window);
    ASSERT_TRUE (menu.isNotEmpty()) << "the Connect menu did not open";
    juce::Thread::sleep (500);
    EXPECT_TRUE (ReferenceImage::matches (settledScreenshot (menu, "e2e-connect-menu-after-failed-connect", "connect-menu-not-connected"), "connect-menu-not-connected", screenTolerance));
    ASSERT_TRUE (keys (window, { "Escape" }));

    EXPECT_TRUE (quitsWithCloseButton());
}

// Tools > Wav2Syx... on the real program: the format from the popup, both
// folders typed into the chooser, Convert, and Escape closes the window.
TEST_F (ProgramShell, Wav2SyxConvertsAFolderChosenInItsWindow)
{
    const auto source = home.getFolder().getChildFile ("IRs");
    const auto dest = home.getFolder().getChildFile ("Out");
    ASSERT_TRUE (makeWav (source.getChildFile ("mono.wav"), 48000, 1));
    ASSERT_TRUE (makeWav (source.getChildFile ("sub/st.wav"), 44100, 2));
    source.getChildFile ("bad.wav").replaceWithText ("not a wave file");
    dest.createDirectory();

    ASSERT_TRUE (startProgram());

    const auto dialog = convertWithWav2Syx (source, dest);
    ASSERT_TRUE (dialog.isNotEmpty()) << "no Wav2Syx window that took its folders and Convert";

    const juce::StringArray outputs { "SYX/mono.syx", "SYX/sub/st_L.syx", "SYX/sub/st_R.syx" };
    for (int i = 0; i < 100 && ! dest.getChildFile (outputs[2]).existsAsFile(); ++i)
        juce::Thread::sleep (100);
    // The run's end names the log that lists the bad file, in one box.
    const auto errors = waitForWindows ("Error", 1);
    ASSERT_EQ (errors.size(), 1) << "no box naming the log";
    juce::Thread::sleep (500);
    screenshot (errors[0], "e2e-wav2syx-log-box");
    ASSERT_TRUE (closesWithKey (errors[0], "Error", "Return"));
    ASSERT_TRUE (clickAt (dialog, 650, 20)); // the pointer leaves the buttons
    // The count, the bar and the buttons once the run's end shows (its log is
    // written by then); the rows above show the test's own temporary paths.
    const auto shot = settledScreenshot (dialog, "e2e-wav2syx-done", "wav2syx-after-run", { 0, 220, 700, 80 });
    for (const auto& name : outputs)
        EXPECT_EQ (dest.getChildFile (name).getSize(), 10905) << name;
    const auto log = home.getFolder().getChildFile ("Desktop/Tavrin-Wav2Syx-Batch-Errors.log").loadFileAsString();
    EXPECT_TRUE (log.contains (source.getChildFile ("bad.wav").getFullPathName() + " was skipped: it is not a WAV file.")) << log;

    ASSERT_TRUE (shot.isValid());
    EXPECT_TRUE (ReferenceImage::matches (shot, "wav2syx-after-run", screenTolerance));

    ASSERT_TRUE (closesWithKey (dialog, "Wav2Syx", "Escape"));

    EXPECT_TRUE (quitsWithCloseButton());
    const auto values = settingsValues (home);
    EXPECT_EQ (values["WAV2SYX_SOURCE_DIR"], source.getFullPathName());
    EXPECT_EQ (values["WAV2SYX_DEST_DIR"], dest.getFullPathName());
}

// Tools > IR Phase Invert... on the real program with a FIFO among the IRs:
// the run ends there without waiting on it and one box says so; the window
// closes and the program quits at once.
TEST_F (ProgramShell, PhaseInvertStopsAtAFifoAndSaysSo)
{
    const auto source = home.getFolder().getChildFile ("IRs");
    const auto dest = home.getFolder().getChildFile ("Out");
    const std::vector<float> samples (irFileSampleCount, 0.25f);
    source.createDirectory();
    dest.createDirectory();
    for (const auto* name : { "a.ir", "c.ir" })
        ASSERT_TRUE (source.getChildFile (name).replaceWithData (makeIrFileImage (name, samples.data(), false).getData(), (size_t) irFileBytes));
    ASSERT_EQ (::mkfifo (source.getChildFile ("b.ir").getFullPathName().toRawUTF8(), 0600), 0);

    ASSERT_TRUE (startProgram());

    const auto dialog = openPhaseInvert (source, dest);
    ASSERT_TRUE (dialog.isNotEmpty()) << "no IR Phase Invert window with its folders chosen";
    ASSERT_TRUE (clickAt (dialog, 55, 175));

    const auto errors = waitForWindows ("Error", 1);
    ASSERT_EQ (errors.size(), 1) << "no box at the run's end";
    juce::Thread::sleep (500);
    screenshot (errors[0], "e2e-phase-invert-stopped");
    EXPECT_TRUE (dest.getChildFile ("a.ir").existsAsFile());
    EXPECT_FALSE (dest.getChildFile ("c.ir").exists());
    ASSERT_TRUE (closesWithKey (errors[0], "Error", "Return"));
    ASSERT_TRUE (closesWithKey (dialog, "IR Phase Invert", "Escape"));

    EXPECT_TRUE (quitsWithCloseButton());
}

// Tools > IR Phase Invert... three times on the real program, its source
// named through a link and its destination inside the folder the link names:
// each run rewrites the same five outputs and none is written below them.
// From the second run on it asks once before replacing them and says at its
// end that it did.
TEST_F (ProgramShell, PhaseInvertIntoTheSourceThroughALinkFindsTheSameFilesEachRun)
{
    const auto real = home.getFolder().getChildFile ("data/IRs");
    const auto source = home.getFolder().getChildFile ("IRs");
    const auto dest = real.getChildFile ("inverted");
    const std::vector<float> samples (irFileSampleCount, 0.25f);
    dest.createDirectory();
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE (real.getChildFile ("cab" + juce::String (i) + ".ir").replaceWithData (makeIrFileImage ("cab", samples.data(), false).getData(), (size_t) irFileBytes));
    ASSERT_TRUE (real.createSymbolicLink (source, false));

    ASSERT_TRUE (startProgram());
    const auto dialog = openPhaseInvert (source, dest);
    ASSERT_TRUE (dialog.isNotEmpty()) << "no IR Phase Invert window with its folders chosen";

    for (int run = 0; run < 3; ++run)
    {
        SCOPED_TRACE ("run " + juce::String (run + 1));
        // A file's time has a second's grain on some file systems.
        juce::Thread::sleep (1100);
        const auto started = juce::Time::getCurrentTime();
        ASSERT_TRUE (clickAt (dialog, 55, 175));
        // From the second run on, the outputs of the one before are there:
        // the run asks once, and Replace writes over them.
        if (run > 0)
        {
            const auto questions = waitForWindows (BatchRunSummary::existingFilesTitle, 1);
            ASSERT_EQ (questions.size(), 1) << "no question about the files already in the destination";
            ASSERT_TRUE (closesWithKey (questions[0], BatchRunSummary::existingFilesTitle, "Return"));
        }
        const auto allRewritten = [&]
        {
            for (int i = 0; i < 5; ++i)
                if (dest.getChildFile ("cab" + juce::String (i) + ".ir").getLastModificationTime() < started - juce::RelativeTime::seconds (1))
                    return false;
            return true;
        };
        for (int i = 0; i < 100 && ! allRewritten(); ++i)
            juce::Thread::sleep (100);
        ASSERT_TRUE (allRewritten()) << "the run did not rewrite all five outputs";
        if (run > 0)
        {
            const auto ends = waitForWindows ("Files replaced", 1);
            ASSERT_EQ (ends.size(), 1) << "the run's end does not name the files it replaced";
            ASSERT_TRUE (closesWithKey (ends[0], "Files replaced", "Return"));
        }
        // An output below them would come right after the five.
        juce::Thread::sleep (500);
        EXPECT_EQ (dest.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 5);
        EXPECT_FALSE (dest.getChildFile ("inverted").exists());
    }
    EXPECT_TRUE (findWindows ("Error").isEmpty()) << "a run ended with a box";
    ASSERT_TRUE (closesWithKey (dialog, "IR Phase Invert", "Escape"));
    EXPECT_TRUE (quitsWithCloseButton());
}

// Tools > Wav2Syx... on the real program over cab.WAV and cab.wav: both are
// written, and the run's end box names the one given a name of its own.
TEST_F (ProgramShell, Wav2SyxWritesOutputsThatWouldShareANameAndNamesTheRenamedOne)
{
    const auto source = home.getFolder().getChildFile ("IRs");
    const auto dest = home.getFolder().getChildFile ("Out");
    ASSERT_TRUE (makeWav (source.getChildFile ("cab.WAV"), 48000, 1));
    ASSERT_TRUE (makeWav (source.getChildFile ("cab.wav"), 48000, 1));
    dest.createDirectory();

    ASSERT_TRUE (startProgram());
    const auto dialog = convertWithWav2Syx (source, dest);
    ASSERT_TRUE (dialog.isNotEmpty()) << "no Wav2Syx window that took its folders and Convert";

    const auto boxes = waitForWindows ("Outputs renamed", 1);
    ASSERT_EQ (boxes.size(), 1) << "no box naming the renamed output";
    juce::Thread::sleep (500);
    screenshot (boxes[0], "e2e-wav2syx-renamed-box");
    EXPECT_TRUE (dest.getChildFile ("SYX/cab.syx").existsAsFile());
    EXPECT_TRUE (dest.getChildFile ("SYX/cab_2.syx").existsAsFile());
    EXPECT_EQ (dest.getChildFile ("SYX").getNumberOfChildFiles (juce::File::findFiles), 2);
    ASSERT_TRUE (closesWithKey (boxes[0], "Outputs renamed", "Return"));
    ASSERT_TRUE (closesWithKey (dialog, "Wav2Syx", "Escape"));
    EXPECT_TRUE (quitsWithCloseButton());
}

// A source of 100,000 files: Convert leaves the window answering while the
// run searches them on its own thread, Cancel stops the run, and its end box
// says so; the program then quits as usual.
TEST_F (ProgramShell, PhaseInvertSearchesAHugeTreeWithoutStoppingTheWindowAndReportsTheCancel)
{
    const auto source = home.getFolder().getChildFile ("Huge");
    const auto dest = home.getFolder().getChildFile ("Out");
    dest.createDirectory();
    for (int folder = 0; folder < 100; ++folder)
    {
        const auto sub = source.getChildFile ("f" + juce::String (folder));
        ASSERT_TRUE (sub.createDirectory().wasOk());
        for (int i = 0; i < 1000; ++i)
            ASSERT_TRUE (sub.getChildFile ("ir" + juce::String (i) + ".ir").create().wasOk());
    }

    ASSERT_TRUE (startProgram());
    const auto dialog = openPhaseInvert (source, dest);
    ASSERT_TRUE (dialog.isNotEmpty()) << "no IR Phase Invert window with its folders chosen";

    ASSERT_TRUE (clickAt (dialog, 55, 175)); // CONVERT
    ASSERT_TRUE (clickAt (dialog, 645, 205)); // CANCEL
    const auto boxes = waitForWindows ("Cancelled", 1);
    ASSERT_EQ (boxes.size(), 1) << "no box saying the run was cancelled";
    screenshot (boxes[0], "e2e-phase-invert-cancelled");
    ASSERT_TRUE (closesWithKey (boxes[0], "Cancelled", "Return"));
    EXPECT_TRUE (dest.findChildFiles (juce::File::findFiles, true, "*").isEmpty());
    ASSERT_TRUE (closesWithKey (dialog, "IR Phase Invert", "Escape"));

    EXPECT_TRUE (quitsWithCloseButton());
}

namespace
{
// Strip 1's fader in the window: the mixer at x 268 of the Select & Mix view
// (110 below the content's top, itself below the 28-pixel title bar), the fader
// at (43, 4) in the strip, its thumb 14 wide at 0 dB 104 pixels along a track
// that starts at -1, 17 down and 28 high.
constexpr int stripOneTop = 28 + 110;
constexpr int thumbAtZeroDbX = 268 + 43 - 1 + 104 + 7;
constexpr int thumbY = stripOneTop + 4 + 17 + 14;
const juce::Rectangle<int> stripOneArea { 268, stripOneTop, 329, 62 };
// Slot 1's LOAD (8, 34 in the slot, 56 by 24) and strip 1's drawer button
// (293, 23 in the strip, 24 square); slot 1 and strip 1 side by side, with
// and without their drawers.
constexpr int loadX = 8 + 28, loadY = stripOneTop + 34 + 12;
constexpr int drawerButtonX = 268 + 293 + 12, drawerButtonY = stripOneTop + 23 + 12;
const juce::Rectangle<int> rowOneArea { 0, stripOneTop, 597, 62 };
const juce::Rectangle<int> rowOneWithDrawerArea { 0, stripOneTop, 597, 126 };
// LOAD's chooser, "Select file(s)...", as a pattern for xdotool's search.
constexpr const char* loadChooserTitle = "Select file\\(s\\)\\.\\.\\.";

juce::Image stripOne (const juce::String& window, const juce::String& name)
{
    return screenshot (window, name).getClippedImage (stripOneArea);
}

int differingPixels (const juce::Image& a, const juce::Image& b)
{
    int count = 0;
    for (int y = 0; y < juce::jmin (a.getHeight(), b.getHeight()); ++y)
        for (int x = 0; x < juce::jmin (a.getWidth(), b.getWidth()); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            const auto apart = [] (juce::uint8 u, juce::uint8 v)
            { return std::abs ((int) u - (int) v) > screenTolerance; };
            count += apart (p.getRed(), q.getRed()) || apart (p.getGreen(), q.getGreen()) || apart (p.getBlue(), q.getBlue()) ? 1 : 0;
        }
    return count;
}
} // namespace

// The mixer on the real program: a sox-made IR loaded into slot 1 through its
// LOAD chooser, its path typed; strip 1's fader dragged to its left end reads
// "OFF", as it does after it is let go and after a step down from there;
// slot 1's drawer opens below both; the saved session keeps the file and -68 dB.
TEST_F (ProgramShell, StripOnesFaderDraggedToItsEndReadsOffAndAStepShowsTheFloor)
{
    const auto wav = home.getFolder().getChildFile ("IRs/cab.wav");
    ASSERT_TRUE (wav.getParentDirectory().createDirectory());
    ASSERT_TRUE (run (juce::StringArray { "sox", "-n", "-r", "48000", "-b", "24", "-c", "1", wav.getFullPathName(), "synth", "0.05", "sine", "1000", "fade", "0", "0.05", "0.04" }));
    const auto sessionFile = home.getFolder().getChildFile ("mix.cls");

    ASSERT_TRUE (startProgram());

    // The chooser opens at the home folder: the path typed names another one.
    ASSERT_TRUE (clickAt (window, loadX, loadY));
    ASSERT_TRUE (chooseInChooser (loadChooserTitle, wav));
    ASSERT_TRUE (waitForNoWindows (loadChooserTitle)) << "the chooser stayed open";
    ASSERT_TRUE (run (juce::StringArray { "xdotool", "windowfocus", "--sync", window }));
    ASSERT_TRUE (pointerAside (window));
    EXPECT_TRUE (ReferenceImage::matches (settledScreenshot (window, "e2e-load-slot-one", "e2e-load-slot-one", rowOneArea), "e2e-load-slot-one", screenTolerance));
    const auto loaded = stripOne (window, "e2e-mixer-strip-loaded");

    // "OFF" shows while the thumb is held at the end and after it is let go.
    const auto [left, top] = windowPosition (window);
    ASSERT_TRUE (run (juce::StringArray { "xdotool", "mousemove", juce::String (left + thumbAtZeroDbX), juce::String (top + thumbY), "mousedown", "1" }));
    ASSERT_TRUE (run (juce::StringArray { "xdotool", "mousemove", "--sync", juce::String (left + 200), juce::String (top + thumbY) }));
    const auto held = settledScreenshot (window, "e2e-mixer-fader-off", "e2e-mixer-fader-off", stripOneArea);
    EXPECT_TRUE (ReferenceImage::matches (held, "e2e-mixer-fader-off", screenTolerance));
    ASSERT_TRUE (run (juce::StringArray { "xdotool", "mouseup", "1" }));
    ASSERT_TRUE (pointerAside (window));

    // The drag selected the fader: the arrow keys step it.
    ASSERT_TRUE (keys (window, { "Down" }));
    const auto stepped = settledScreenshot (window, "e2e-mixer-fader-floor", "e2e-mixer-fader-floor", stripOneArea);
    EXPECT_TRUE (ReferenceImage::matches (stepped, "e2e-mixer-fader-floor", screenTolerance));
    // Compared as pictures: a failure's file would show the loaded strip as
    // what the held or stepped fader drew.
    for (const auto* shot : { &held, &stepped })
        EXPECT_GT (differingPixels (loaded, *shot), 0) << "the strip did not change";

    ASSERT_TRUE (clickAt (window, drawerButtonX, drawerButtonY));
    ASSERT_TRUE (pointerAside (window));
    // Once the drawer's slide has ended.
    EXPECT_TRUE (ReferenceImage::matches (settledScreenshot (window, "e2e-slot-one-drawer", "e2e-slot-one-drawer", rowOneWithDrawerArea), "e2e-slot-one-drawer", screenTolerance));

    // A new session is saved through its chooser.
    ASSERT_TRUE (keys (window, { "ctrl+s" }));
    ASSERT_TRUE (chooseInChooser ("Save Session", sessionFile));
    for (int i = 0; i < startTimeoutMs / 100 && ! sessionFile.existsAsFile(); ++i)
        juce::Thread::sleep (100);
    SessionFile::Content saved;
    ASSERT_TRUE (SessionFile::read (sessionFile, saved));
    ASSERT_GE (saved.slots.size(), 1u);
    EXPECT_EQ (saved.slots[0].parameters.path, wav.getFullPathName());
    EXPECT_EQ (saved.slots[0].parameters.level, -68.0);

    EXPECT_TRUE (quitsOnInterrupt());
}

namespace
{
// The browser panel in the window: at 268, 110 of the content, below the
// 28-pixel title bar; the view's button at 344, 38, 96 by 28.
const juce::Rectangle<int> browserArea { browserLeft, browserTop, 341, 510 };
// Slot 1: the selector's top slot, left of the browser.
const juce::Rectangle<int> slotOneArea { 0, browserTop, 268, 62 };

} // namespace

// The browser on the real program: the browser view, a folder typed into the
// chooser, a search for "cab" that keeps the two cab files, and the first of
// them dragged onto slot 1, which then bears its name.
TEST_F (ProgramShell, BrowserListsAFolderSearchesItAndDropsAnEntryOnSlotOne)
{
    const auto folder = home.getFolder().getChildFile ("Cabs");
    for (const auto* name : { "cab 1.wav", "Cab 2.wav", "room.wav" })
        ASSERT_TRUE (makeWav (folder.getChildFile (name), 48000, 1)) << name;

    ASSERT_TRUE (startProgram());

    ASSERT_TRUE (openBrowserFolderChooser (window));
    // The framework's chooser in the skin's colours, not its white and light grey.
    const auto choosers = findWindows ("Select a folder.");
    ASSERT_EQ (choosers.size(), 1);
    juce::Thread::sleep (500); // its first paint
    EXPECT_TRUE (FrameworkLight::isSkinned (screenshot (choosers[0], "e2e-folder-chooser")));
    ASSERT_TRUE (chooseInChooser ("Select a folder.", folder));
    ASSERT_TRUE (waitForNoWindows ("Select a folder.")) << "the chooser stayed open";
    ASSERT_TRUE (run (juce::StringArray { "xdotool", "windowfocus", "--sync", window }));
    juce::Thread::sleep (800); // the scan and the two polls that end it

    // The search field, then Return confirms the text.
    ASSERT_TRUE (clickAt (window, browserLeft + 12 + 146, browserTop + 68 + 13));
    ASSERT_TRUE (run (juce::StringArray { "xdotool", "type", "--delay", "40", "cab" }));
    ASSERT_TRUE (tapKey ("Return"));
    // The pointer leaves the field before its tip would show over the list.
    ASSERT_TRUE (pointerAside (window));
    juce::Thread::sleep (300);
    const auto searched = settledScreenshot (window, "e2e-browser-search", "e2e-browser-search", browserArea);
    EXPECT_TRUE (ReferenceImage::matches (searched, "e2e-browser-search", screenTolerance));
    EXPECT_TRUE (FrameworkLight::isSkinned (searched));

    // The first row, at the list's top left, dragged onto slot 1: a few
    // pixels within the row start the drag, then small steps carry it over.
    const auto [left, top] = windowPosition (window);
    const int rowX = left + browserLeft + 12 + 60, rowY = top + browserTop + 110 + 8;
    ASSERT_TRUE (run (juce::StringArray { "xdotool", "mousemove", juce::String (rowX), juce::String (rowY), "mousedown", "1" }));
    juce::Thread::sleep (200);
    for (int step = 1; step <= 3; ++step)
    {
        ASSERT_TRUE (run (juce::StringArray { "xdotool", "mousemove", juce::String (rowX + 4 * step), juce::String (rowY + step) }));
        juce::Thread::sleep (40);
    }
    for (int step = 1; step <= 10; ++step)
    {
        const int x = rowX + (left + 130 - rowX) * step / 10, y = rowY + (top + browserTop + 30 - rowY) * step / 10;
        ASSERT_TRUE (run (juce::StringArray { "xdotool", "mousemove", juce::String (x), juce::String (y) }));
        juce::Thread::sleep (40);
    }
    ASSERT_TRUE (run (juce::StringArray { "xdotool", "mouseup", "1" }));
    ASSERT_TRUE (run (juce::StringArray { "xdotool", "mousemove", juce::String (left + 800), juce::String (top + 300) }));
    juce::Thread::sleep (800); // the load and the 100 ms refresh
    EXPECT_TRUE (ReferenceImage::matches (settledScreenshot (window, "e2e-browser-slot-named", "e2e-browser-slot-named", slotOneArea), "e2e-browser-slot-named", screenTolerance));

    EXPECT_TRUE (quitsOnInterrupt());
}

namespace
{
// The rename window's places, from its skin: the browse icon, the IR name's
// line, the "Rename file" toggle and OK.
constexpr int renameBrowseX = 15 + 12, renameBrowseY = 48 + 12;
constexpr int renameNameX = 100 + 135, renameNameY = 90 + 10;
constexpr int renameToggleX = 149 + 12, renameToggleY = 115 + 12;
constexpr int renameOkX = 156 + 44, renameOkY = 145 + 14;
} // namespace

// Tools > IR Rename on the real program: Ctrl+R, a .syx chosen in the chooser,
// a new name typed with accented letters, "Rename file" ticked and OK; the
// editor shows the name as every tool stores it, the file holds that IR name
// and bears it, and the panel says so.
TEST_F (ProgramShell, IRRenameRenamesTheIRInsideTheFileAndTheFile)
{
    const auto folder = home.getFolder().getChildFile ("IRs");
    ASSERT_TRUE (folder.createDirectory());
    const auto original = folder.getChildFile ("old cab.syx");
    const auto image = syxtest::cabImage ("Old Cab", syxtest::decayingTone (2000), 7);
    ASSERT_TRUE (original.replaceWithData (image.getData(), image.getSize()));

    ASSERT_TRUE (startProgram());

    ASSERT_TRUE (keys (window, { "ctrl+r" }));
    const auto dialogs = waitForWindows ("IR Rename", 1);
    ASSERT_EQ (dialogs.size(), 1) << "Ctrl+R did not open the rename window";
    const auto dialog = dialogs[0];
    ASSERT_TRUE (clickAt (dialog, renameBrowseX, renameBrowseY));
    ASSERT_TRUE (chooseInChooser ("Select file...", original));
    waitForNoWindows ("Select file...");

    // The name's editor opens with the file's IR name; it is cleared and typed over.
    ASSERT_TRUE (clickAt (dialog, renameNameX, renameNameY));
    ASSERT_TRUE (run (juce::StringArray { "xdotool", "windowfocus", "--sync", dialog }));
    ASSERT_TRUE (tapKey ("End"));
    ASSERT_TRUE (run (juce::StringArray { "xdotool", "key", "--repeat", "40", "--delay", "10", "BackSpace" }));
    // xdotool takes the bytes of a typed text for characters: the accented letters go as keys.
    const std::pair<const char*, const char*> typing[] = { { "type", "Cr" }, { "key", "egrave" }, { "type", "me Br" }, { "key", "ucircumflex" }, { "type", "l" }, { "key", "eacute" }, { "type", "e" } };
    for (const auto& [how, what] : typing)
        ASSERT_TRUE (run (juce::StringArray { "xdotool", how, what }));
    EXPECT_EQ (focusedBoxText(), "Creme Brulee");
    ASSERT_TRUE (tapKey ("Return"));
    juce::Thread::sleep (300);
    ASSERT_TRUE (clickAt (dialog, renameToggleX, renameToggleY));
    ASSERT_TRUE (clickAt (dialog, renameOkX, renameOkY));
    ASSERT_TRUE (run (juce::StringArray { "xdotool", "mousemove", juce::String (windowPosition (dialog).first + 380), juce::String (windowPosition (dialog).second + 20) }));

    const auto renamed = folder.getChildFile ("Creme Brulee.syx");
    for (int i = 0; i < 50 && ! renamed.existsAsFile(); ++i)
        juce::Thread::sleep (100);
    // The file's box shows the test's own temporary path: the picture leaves it out.
    const auto shot = settledScreenshot (dialog, "e2e-ir-renamed", "e2e-ir-renamed", { 0, 80, 400, 100 });
    ASSERT_TRUE (renamed.existsAsFile()) << "the file was not renamed";
    EXPECT_FALSE (original.exists());
    juce::MemoryBlock data;
    juce::String irName;
    ASSERT_TRUE (renamed.loadFileAsData (data));
    ASSERT_TRUE (readSyxIRName (data, irName));
    EXPECT_EQ (irName, "Creme Brulee");
    EXPECT_EQ (renamed.getSize(), (juce::int64) image.getSize());

    ASSERT_TRUE (shot.isValid());
    EXPECT_TRUE (ReferenceImage::matches (shot, "e2e-ir-renamed", screenTolerance));

    ASSERT_TRUE (closesWithKey (dialog, "IR Rename", "Escape"));
    EXPECT_TRUE (quitsWithCloseButton());
}

namespace
{
// The save-and-export panel in the window: at 639, 110 of the content, below
// the 28-pixel title bar; its Save Mix to File button at 8, 430, 232 by 28.
const juce::Rectangle<int> saveExportArea { 639, 28 + 110, 375, 510 };
constexpr int saveButtonX = 639 + 8 + 116, saveButtonY = 28 + 110 + 430 + 14;
// A bare spot of the panel, under its last help button, where no tooltip shows.
constexpr int saveExportRestX = 639 + 360, saveExportRestY = 28 + 110 + 490;
// The Lumaspan icon at 639, 622 of the content, 24 square.
constexpr int lumaspanIconX = 639 + 12, lumaspanIconY = 28 + 622 + 12;

// The IR name the file holds, or a note of why there is none.
juce::String irNameIn (const juce::File& file)
{
    juce::MemoryBlock data;
    juce::String name;
    if (! file.loadFileAsData (data))
        return "(unreadable)";
    const bool read = file.hasFileExtension ("syx") ? readSyxIRName (data, name) : readIrFileName (data.getData(), data.getSize(), name);
    return read ? name : "(no name)";
}
} // namespace

// The mix leaves the program as files, on the real program: a session holding
// a sox-made IR in slot 1 opened from the Session menu; once the panel proposes
// "cab-mix", Save Mix to File into a folder of the test's own writes both
// files under that name. Then the about box from the Help menu, closed with
// Escape, and the Lumaspan box from its icon, closed with OK.
TEST_F (ProgramShell, SaveMixToFileWritesBothFilesAndTheAboutAndLumaspanBoxesOpenAndClose)
{
    const auto wav = home.getFolder().getChildFile ("cab.wav");
    ASSERT_TRUE (run (juce::StringArray { "sox", "-n", "-r", "48000", "-b", "24", "-c", "1", wav.getFullPathName(), "synth", "0.05", "sine", "1000", "fade", "0", "0.05", "0.04" }));
    const auto sessionFile = home.getFolder().getChildFile ("export.cls");
    ASSERT_TRUE (writeSession (sessionFile, { { 0, wav } }));
    const auto folder = home.getFolder().getChildFile ("Mixes");
    ASSERT_TRUE (folder.createDirectory());

    ASSERT_TRUE (startProgram());

    // Session > Open Session: the second item.
    ASSERT_TRUE (pickFromMenu (window, sessionMenuX, 2));
    ASSERT_TRUE (chooseInChooser ("Load Session", sessionFile));
    ASSERT_EQ (waitForWindows ("export", 1).size(), 1) << "the session did not open";
    waitForNoWindows ("Load Session");
    ASSERT_TRUE (run (juce::StringArray { "xdotool", "windowfocus", "--sync", window }));
    const auto [left, top] = windowPosition (window);
    ASSERT_TRUE (run (juce::StringArray { "xdotool", "mousemove", juce::String (left + saveExportRestX), juce::String (top + saveExportRestY) }));

    // The proposed name, the plot and Save enabled once the mix stood still.
    EXPECT_TRUE (ReferenceImage::matches (settledScreenshot (window, "e2e-save-export-panel", "e2e-save-export-panel", saveExportArea), "e2e-save-export-panel", screenTolerance));

    ASSERT_TRUE (clickAt (window, saveButtonX, saveButtonY));
    ASSERT_TRUE (chooseInChooser ("Save Mix to File", folder.getChildFile ("cab-mix.syx")));
    const auto syx = folder.getChildFile ("cab-mix.syx"), ir = folder.getChildFile ("cab-mix.ir");
    for (int i = 0; i < 50 && ! (syx.existsAsFile() && ir.existsAsFile()); ++i)
        juce::Thread::sleep (100);
    EXPECT_EQ (syx.getSize(), (juce::int64) getSyxImageSize (7)) << "the image of model 7 when no unit is connected";
    EXPECT_EQ (ir.getSize(), 33460);
    EXPECT_EQ (irNameIn (syx), "cab-mix");
    EXPECT_EQ (irNameIn (ir), "cab-mix");

    // Help > About...: the fourth item, past the separator.
    ASSERT_TRUE (pickFromMenu (window, helpMenuX, 4));
    const auto about = waitForWindows ("About Tavrin", 1);
    ASSERT_EQ (about.size(), 1) << "no about box";
    EXPECT_TRUE (ReferenceImage::matches (settledScreenshot (about[0], "e2e-about-box", "e2e-about-box"), "e2e-about-box", screenTolerance));
    ASSERT_TRUE (closesWithKey (about[0], "About Tavrin", "Escape"));

    ASSERT_TRUE (run (juce::StringArray { "xdotool", "windowfocus", "--sync", window }));
    ASSERT_TRUE (clickAt (window, lumaspanIconX, lumaspanIconY));
    const auto lumaspan = waitForWindows ("Tavrin 3 Lumaspan Information", 1);
    ASSERT_EQ (lumaspan.size(), 1) << "no Lumaspan box";
    const auto lumaspanShot = settledScreenshot (lumaspan[0], "e2e-lumaspan-box", "e2e-lumaspan-box");
    EXPECT_TRUE (ReferenceImage::matches (lumaspanShot, "e2e-lumaspan-box", screenTolerance));
    // OK: 161, 104 in the box's content, 78 by 25, below its title bar.
    const int titleBarHeight = lumaspanShot.getHeight() - 140;
    ASSERT_TRUE (clickAt (lumaspan[0], 161 + 39, titleBarHeight + 104 + 12));
    EXPECT_TRUE (waitForNoWindows ("Tavrin 3 Lumaspan Information")) << "OK did not close the Lumaspan box";

    EXPECT_TRUE (quitsWithCloseButton());
    EXPECT_EQ (settingsValues (home)["SAVE_DIR"], folder.getFullPathName()) << "the save folder follows the chosen one";
}

namespace
{
// The mixer button at 244, 38 of the content, 96 by 28, below the 28-pixel
// title bar; Wav2Syx's Convert button at 15, 225 of its window.
constexpr int mixerButtonX = 244 + 48, mixerButtonY = 28 + 38 + 14;
constexpr int convertButtonX = 55, convertButtonY = 239;

// The pointer over a spot of the window, as a user's hand puts it there.
bool pointerTo (const juce::String& window, int x, int y)
{
    const auto [left, top] = windowPosition (window);
    return run (juce::StringArray { "xdotool", "mousemove", juce::String (left + x), juce::String (top + y) });
}

// The tip's window, once one shows.
juce::String waitForTip()
{
    const auto tips = waitForWindows ("tooltip", 1);
    return tips.size() == 1 ? tips[0] : juce::String();
}
} // namespace

// Resting the pointer on a skinned button shows its tip beside the pointer, in
// the main window and in a tool's window; a click hides it.
TEST_F (ProgramShell, SkinnedButtonsShowTheirTipsInTheMainWindowAndAToolWindow)
{
    ASSERT_TRUE (startProgram());

    ASSERT_TRUE (pointerTo (window, mixerButtonX, mixerButtonY));
    const auto mainTip = waitForTip();
    ASSERT_TRUE (mainTip.isNotEmpty()) << "no tip over the mixer button";
    const auto [windowLeft, windowTop] = windowPosition (window);
    const auto [tipLeft, tipTop] = windowPosition (mainTip);
    EXPECT_NEAR (tipLeft, windowLeft + mixerButtonX + 24, 2) << "right of the pointer";
    EXPECT_NEAR (tipTop, windowTop + mixerButtonY + 6, 2) << "just below it";
    const auto mainShot = settledScreenshot (mainTip, "e2e-main-window-tip", "main-window-tip");
    EXPECT_TRUE (ReferenceImage::matches (mainShot, "main-window-tip", screenTolerance));
    screenshotScreen ("e2e-main-window-tip-screen.png");

    ASSERT_TRUE (run (juce::StringArray { "xdotool", "click", "1" }));
    EXPECT_TRUE (waitForNoWindows ("tooltip")) << "a click hides the tip";

    // Tools > Wav2Syx...: the first item.
    ASSERT_TRUE (pickFromMenu (window, toolsMenuX, 1));
    const auto dialogs = waitForWindows ("Wav2Syx", 1);
    ASSERT_EQ (dialogs.size(), 1) << "no Wav2Syx window";
    ASSERT_TRUE (pointerTo (dialogs[0], convertButtonX, convertButtonY));
    const auto toolTip = waitForTip();
    ASSERT_TRUE (toolTip.isNotEmpty()) << "no tip over Convert";
    const auto toolShot = settledScreenshot (toolTip, "e2e-wav2syx-tip", "wav2syx-tip");
    EXPECT_TRUE (ReferenceImage::matches (toolShot, "wav2syx-tip", screenTolerance));

    ASSERT_TRUE (closesWithKey (dialogs[0], "Wav2Syx", "Escape"));
    EXPECT_TRUE (quitsWithCloseButton());
}

namespace
{
// The raw converters' windows share one layout: the two folder buttons,
// Convert, and the row that shows the run's end.
constexpr int rawSourceBrowseX = 55, rawSourceBrowseY = 90 + 14;
constexpr int rawDestBrowseX = 55, rawDestBrowseY = 150 + 14;
constexpr int rawConvertX = 55, rawConvertY = 185 + 14;
const juce::Rectangle<int> rawRunEndArea { 0, 180, 700, 80 };

// Opens a tool from the Tools menu by its place, converts the source folder
// into the destination and waits for the file the run must write; the
// window's id, or empty when a step failed.
juce::String convertWithTool (const juce::String& window, int menuPlace, const juce::String& title, const juce::File& source, const juce::File& dest, const juce::File& expected)
{
    if (! pickFromMenu (window, toolsMenuX, menuPlace))
        return {};
    const auto dialogs = waitForWindows (title, 1);
    if (dialogs.size() != 1)
        return {};
    const auto dialog = dialogs[0];
    if (! clickAt (dialog, rawSourceBrowseX, rawSourceBrowseY) || ! chooseInChooser ("Select a source folder.", source)
        || ! clickAt (dialog, rawDestBrowseX, rawDestBrowseY) || ! chooseInChooser ("Select a destination folder.", dest)
        || ! clickAt (dialog, rawConvertX, rawConvertY) || ! clickAt (dialog, 650, 20)) // the pointer leaves the buttons
        return {};
    for (int i = 0; i < 100 && ! expected.existsAsFile(); ++i)
        juce::Thread::sleep (100);
    return dialog;
}
} // namespace

// Tools > RawSyx2IR... and Tools > IR2RawData..., after Ref IR Batch...: each
// opens its converter, which turns a raw dump into an .ir file and that file
// into raw sample lists in the application's output format.
TEST_F (ProgramShell, TheRawConvertersOpenFromTheToolsMenuAndConvert)
{
    const auto dumps = home.getFolder().getChildFile ("Dumps");
    const auto irs = home.getFolder().getChildFile ("IRs");
    const auto lists = home.getFolder().getChildFile ("Lists");
    ASSERT_TRUE (dumps.createDirectory() && irs.createDirectory() && lists.createDirectory());
    const auto dump = syxtest::rawDump (syxtest::rawSamples(), 7);
    ASSERT_TRUE (dumps.getChildFile ("capture.syx").replaceWithData (dump.getData(), dump.getSize()));

    ASSERT_TRUE (startProgram());

    const auto ir = irs.getChildFile ("capture.ir");
    const auto rawSyx2IR = convertWithTool (window, 5, "RawSyx2IR", dumps, irs, ir);
    ASSERT_TRUE (rawSyx2IR.isNotEmpty()) << "Tools > RawSyx2IR... did not open its window";
    EXPECT_TRUE (ReferenceImage::matches (settledScreenshot (rawSyx2IR, "e2e-rawsyx2ir-done", "e2e-rawsyx2ir-done", rawRunEndArea), "e2e-rawsyx2ir-done", screenTolerance));
    EXPECT_EQ (ir.getSize(), irFileBytes);
    ASSERT_TRUE (closesWithKey (rawSyx2IR, "RawSyx2IR", "Escape"));

    // The program starts with the Lumaspan output format: a Lumaspan list
    // beside the plain one.
    ASSERT_TRUE (run (juce::StringArray { "xdotool", "windowfocus", "--sync", window }));
    const auto udat = lists.getChildFile ("capture.udat");
    const auto ir2RawData = convertWithTool (window, 6, "IR2RawData", irs, lists, udat);
    ASSERT_TRUE (ir2RawData.isNotEmpty()) << "Tools > IR2RawData... did not open its window";
    EXPECT_TRUE (ReferenceImage::matches (settledScreenshot (ir2RawData, "e2e-ir2rawdata-done", "e2e-ir2rawdata-done", rawRunEndArea), "e2e-ir2rawdata-done", screenTolerance));
    EXPECT_TRUE (udat.existsAsFile());
    EXPECT_TRUE (lists.getChildFile ("capture.irdat").existsAsFile());
    ASSERT_TRUE (closesWithKey (ir2RawData, "IR2RawData", "Escape"));

    EXPECT_TRUE (quitsWithCloseButton());
    const auto values = settingsValues (home);
    EXPECT_EQ (values["RAWSYX2IR_SOURCE_DIR"], dumps.getFullPathName());
    EXPECT_EQ (values["IR2RAWSYX_DEST_DIR"], lists.getFullPathName());
}
