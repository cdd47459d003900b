// Every window the program opens, on the real program, one start for all of
// them: each is opened as a user opens it (menus, keys, clicks), pictured as
// the screen shows it and held to the skin's dark surfaces; the windows that
// no other test pictures are compared with references of their own.

#include "ir/engine/SessionFile.h"
#include "tests/app/ProgramDriver.h"
#include "tests/widgets/FrameworkLight.h"
#include "tests/widgets/ReferenceImage.h"

#include <gtest/gtest.h>

using namespace programtest;

namespace
{
// Places in the main window, below its 28-pixel title bar: slot 1 at 0, 110 of
// the content, slot 2 64 below it, with LOAD at 8, 34 (56 by 24) and the
// metadata button at 172, 34 (24 square); the save-and-export panel at 639, 110 with Ref IR... at 8, 6
// (88 by 24) and Save Mix to File at 8, 430 (232 by 28); the Lumaspan icon at
// 639, 622 (24 square); the browser's view button at 344, 38 (96 by 28) and,
// in the browser at 268, 110, its Browse button at 8, 6 (80 by 26).
constexpr int contentTop = 28, panelsTop = contentTop + 110;
constexpr int loadX = 8 + 28, loadY = panelsTop + 34 + 12;
constexpr int slotHeight = 64;
constexpr int metadataX = 172 + 12, metadataY = panelsTop + 34 + 12;
constexpr int refIRX = 639 + 8 + 44, refIRY = panelsTop + 6 + 12;
constexpr int saveMixX = 639 + 8 + 116, saveMixY = panelsTop + 430 + 14;
constexpr int lumaspanIconX = 639 + 12, lumaspanIconY = contentTop + 622 + 12;
constexpr int browserViewX = 344 + 48, browserViewY = contentTop + 38 + 14;
constexpr int browseX = 268 + 8 + 40, browseY = panelsTop + 6 + 13;
const juce::Rectangle<int> browserArea { 268, panelsTop, 341, 510 };

// The missing-IR search window's Cancel at 156, 84 (88 by 28); the search
// paths window's add button at 20, 170; Wav2Syx's format popup and its source
// folder's BROWSE... at 15, 130 (80 by 20).
constexpr int searchCancelX = 156 + 44, searchCancelY = 84 + 14;
// The question whether to save a changed session: its Don't Save button.
constexpr int dontSaveX = 199, dontSaveY = 148;
constexpr int addSearchPathX = 20 + 12, addSearchPathY = 170 + 12;
constexpr int formatPopupX = 300, formatPopupY = 49;
constexpr int sourceBrowseX = 55, sourceBrowseY = 140;

// LOAD's chooser title, as a pattern for xdotool's search.
constexpr const char* loadChooserTitle = "Select file\\(s\\)\\.\\.\\.";

// The session names a file that is nowhere: the search walks the system's
// /usr for it, three times over, so the search window stays up (at its start)
// while it is pictured, until Cancel.
constexpr const char* lostFileName = "gone cab.wav";
constexpr const char* searchPaths = "/usr;/usr;/usr";

// The folder every chooser opens at: a path of its own, the same in every run,
// whose files carry a fixed date, so that a chooser looks the same each time.
const juce::Time fixedDate (2024, 2, 14, 9, 30);

juce::File chooserFolder()
{
    const juce::File folder ("/tmp/tavrin-windows-look");
    folder.getChildFile ("Mics").createDirectory();
    for (auto name : { "Bright Cab.wav", "Room 412.syx", "V30 Edge.ir" })
    {
        const auto file = folder.getChildFile (name);
        if (! file.existsAsFile())
            file.replaceWithText ("not an IR");
        file.setLastModificationTime (fixedDate);
    }
    return folder;
}

bool writeSettings (const TestHome& home)
{
    const auto folder = chooserFolder().getFullPathName();
    juce::XmlElement settings ("PROPERTIES");
    for (const auto& [name, value] : { std::pair<const char*, juce::String> { "IR_SEARCH_PATHS", searchPaths },
                                       { "BROWSE_DIR", folder },
                                       { "BROWSE_REFIR_DIR", folder },
                                       { "SAVE_DIR", folder },
                                       { "SAVE_DIR_SESSION", folder },
                                       { "WAV2SYX_SOURCE_DIR", folder },
                                       { "IR_SEARCH_PATH_BROWSE_DIR", folder } })
    {
        auto* entry = settings.createNewChildElement ("VALUE");
        entry->setAttribute ("name", name);
        entry->setAttribute ("val", value);
    }
    return home.getSettingsFile().getParentDirectory().createDirectory() && settings.writeTo (home.getSettingsFile());
}

// A session whose one IR was in the chooser's folder and is gone.
// An .irx file of a fixed date: the chooser shows it.
bool writeIrx (const juce::File& file)
{
    return writeCapturedIrx (file) && file.setLastModificationTime (fixedDate);
}

bool writeLostSession (const juce::File& file)
{
    return writeSession (file, { { 0, chooserFolder().getChildFile (lostFileName) } }) && file.setLastModificationTime (fixedDate);
}

// The choosers' file and folder icons come out a few levels apart at their
// edges from one start to the next (up to 9 seen); every other pixel within
// the screen's own tolerance.
constexpr int lookTolerance = 12;

// Escapes a title for xdotool's pattern.
juce::String pattern (const juce::String& title)
{
    juce::String escaped;
    for (auto c : title)
    {
        if (juce::String ("\\.()[]*+?^$|{}").containsChar (c))
            escaped << '\\';
        escaped << c;
    }
    return escaped;
}

juce::String waitForWindow (const juce::String& title)
{
    const auto found = waitForWindows (pattern (title), 1);
    return found.size() == 1 ? found[0] : juce::String();
}

// The window's picture, once drawn: in the skin's dark look, with its light
// text showing, and like its reference where this test keeps one.
void checkLook (const juce::String& id, const juce::String& title, const char* reference = nullptr, juce::Rectangle<int> area = {})
{
    SCOPED_TRACE (title.toStdString());
    ASSERT_TRUE (id.isNotEmpty()) << "did not open";
    const auto name = "e2e-look-" + title.toLowerCase().retainCharacters ("abcdefghijklmnopqrstuvwxyz0123456789 ").replaceCharacter (' ', '-');
    juce::Image shot;
    if (reference != nullptr)
        shot = settledScreenshot (id, name, reference, area);
    else
        for (int attempt = 0; attempt < 20 && (! shot.isValid() || FrameworkLight::shareOf (shot) == 0.0); ++attempt)
        {
            juce::Thread::sleep (250);
            shot = screenshot (id, name);
            if (shot.isValid() && ! area.isEmpty())
                shot = shot.getClippedImage (area);
        }
    ASSERT_TRUE (shot.isValid());
    EXPECT_GT (FrameworkLight::shareOf (shot), 0.0) << "nothing drawn";
    EXPECT_TRUE (FrameworkLight::isSkinned (shot));
    if (reference != nullptr)
    {
        EXPECT_TRUE (ReferenceImage::matches (shot, reference, lookTolerance));
    }
}

// Opens a window and checks it, then closes it with the key.
void checkAndClose (const juce::String& title, const char* reference, const juce::String& key = "Escape")
{
    const auto id = waitForWindow (title);
    checkLook (id, title, reference);
    if (id.isNotEmpty())
    {
        EXPECT_TRUE (closesWithKey (id, pattern (title), key));
    }
}

bool fromMenu (const juce::String& window, int menuX, int place)
{
    return run (juce::StringArray { "xdotool", "windowfocus", "--sync", window }) && pickFromMenu (window, menuX, place);
}
} // namespace

class ProgramWindowsLook : public ProgramTest
{
};

TEST_F (ProgramWindowsLook, EveryWindowTheProgramOpensIsInTheSkinsLook)
{
    // The files a slot loads lie in a folder of the choosers' folder, which
    // the browser's chooser opens at once a slot loaded from it.
    const auto irs = chooserFolder().getChildFile ("Mics");
    const auto stereo = irs.getChildFile ("stereo cab.wav");
    ASSERT_TRUE (makeWav (stereo, 48000, 2) && stereo.setLastModificationTime (fixedDate));
    const auto captured = irs.getChildFile ("captured.irx");
    ASSERT_TRUE (writeIrx (captured));
    // Enough files that the browser's list scrolls.
    const auto many = home.getFolder().getChildFile ("Library");
    ASSERT_TRUE (makeWav (many.getChildFile ("Cab 01.wav"), 48000, 1));
    for (int i = 2; i <= 60; ++i)
        ASSERT_TRUE (many.getChildFile ("Cab 01.wav").copyFileTo (many.getChildFile ("Cab " + juce::String (i).paddedLeft ('0', 2) + ".wav")));
    const auto lostSession = chooserFolder().getChildFile ("lost.cls");
    ASSERT_TRUE (writeLostSession (lostSession));
    ASSERT_TRUE (writeSettings (home));

    ASSERT_TRUE (startProgram());

    // A slot's LOAD, then the notice that asks for a stereo file's channel;
    // the next slot's metadata, from an .irx file.
    ASSERT_TRUE (clickAt (window, loadX, loadY));
    checkLook (waitForWindow ("Select file(s)..."), "Select file(s)...");
    ASSERT_TRUE (chooseInChooser (loadChooserTitle, stereo));
    checkAndClose ("Import Notification", nullptr, "Return");
    ASSERT_TRUE (clickAt (window, loadX, loadY + slotHeight));
    ASSERT_TRUE (chooseInChooser (loadChooserTitle, captured));
    juce::Thread::sleep (500); // the load and the 100 ms refresh
    ASSERT_TRUE (clickAt (window, metadataX, metadataY + slotHeight));
    checkAndClose ("IR Metadata", nullptr);

    // The save-and-export panel's two choosers.
    ASSERT_TRUE (clickAt (window, refIRX, refIRY));
    checkAndClose ("Load Reference IR", "e2e-look-ref-ir-chooser");
    ASSERT_TRUE (clickAt (window, saveMixX, saveMixY));
    checkAndClose ("Save Mix to File", "e2e-look-save-mix-chooser");

    // Opening a session asks first whether to save the changed one; the
    // session opened misses its IR: the search, the question and the chooser
    // that locates it; then the chooser that saves it.
    ASSERT_TRUE (run (juce::StringArray { "xdotool", "windowfocus", "--sync", window }));
    ASSERT_TRUE (keys (window, { "ctrl+o" }));
    const auto question = waitForWindow ("Tavrin 3");
    checkLook (question, "Tavrin 3");
    ASSERT_TRUE (clickAt (question, dontSaveX, dontSaveY));
    checkLook (waitForWindow ("Load Session"), "Load Session", "e2e-look-load-session-chooser");
    ASSERT_TRUE (chooseInChooser ("Load Session", lostSession));
    const auto search = waitForWindow ("Searching for missing IRs");
    checkLook (search, "Searching for missing IRs", "e2e-look-missing-ir-search");
    ASSERT_TRUE (clickAt (search, searchCancelX, searchCancelY));
    checkAndClose ("Import Notification", "e2e-look-locate-question", "Return");
    checkAndClose (juce::String ("Locate ") + lostFileName, "e2e-look-locate-chooser");
    ASSERT_TRUE (run (juce::StringArray { "xdotool", "windowfocus", "--sync", window }));
    ASSERT_TRUE (keys (window, { "ctrl+shift+s" }));
    checkAndClose ("Save Session", "e2e-look-save-session-chooser");

    // The batch tools, Wav2Syx with its folder chooser.
    ASSERT_TRUE (fromMenu (window, toolsMenuX, 1));
    const auto wav2syx = waitForWindow ("Wav2Syx");
    checkLook (wav2syx, "Wav2Syx");
    ASSERT_TRUE (openPopup (wav2syx, formatPopupX, formatPopupY));
    ASSERT_TRUE (pickInOpenMenu (wav2syx, 2));
    ASSERT_TRUE (clickAt (wav2syx, sourceBrowseX, sourceBrowseY));
    checkAndClose ("Select a source folder.", "e2e-look-tool-folder-chooser");
    EXPECT_TRUE (closesWithKey (wav2syx, "Wav2Syx", "Escape"));
    const std::pair<int, const char*> tools[] = { { 2, "IR2Syx" }, { 3, "IR Phase Invert" }, { 4, "Ref IR Batch" }, { 5, "RawSyx2IR" }, { 6, "IR2RawData" }, { 7, "IR Capture" }, { 8, "IR Rename" }, { 9, "Copy Filename to IR Name" } };
    for (auto [place, title] : tools)
    {
        ASSERT_TRUE (fromMenu (window, toolsMenuX, place));
        checkAndClose (title, nullptr);
    }

    // The settings' windows, the search paths' folder chooser among them.
    ASSERT_TRUE (fromMenu (window, settingsMenuX, 1));
    const auto searchPathsWindow = waitForWindow ("IR Search Paths");
    checkLook (searchPathsWindow, "IR Search Paths");
    ASSERT_TRUE (clickAt (searchPathsWindow, addSearchPathX, addSearchPathY));
    checkAndClose ("Choose folder...", "e2e-look-search-path-chooser");
    EXPECT_TRUE (closesWithKey (searchPathsWindow, "IR Search Paths", "Escape"));
    ASSERT_TRUE (fromMenu (window, settingsMenuX, 2));
    checkAndClose ("Audio Settings", nullptr);

    // The help menu's boxes, the Lumaspan box, and a box that tells of a failure.
    ASSERT_TRUE (fromMenu (window, helpMenuX, 3));
    checkAndClose ("Release Notes", nullptr);
    ASSERT_TRUE (fromMenu (window, helpMenuX, 4));
    checkAndClose ("About Tavrin", nullptr);
    ASSERT_TRUE (clickAt (window, lumaspanIconX, lumaspanIconY));
    checkAndClose ("Tavrin 3 Lumaspan Information", nullptr);
    ASSERT_TRUE (fromMenu (window, connectMenuX, 4));
    checkAndClose ("Error", nullptr, "Return");

    // The browser's folder chooser, then its list of a folder that fills more than its height.
    ASSERT_TRUE (run (juce::StringArray { "xdotool", "windowfocus", "--sync", window }));
    ASSERT_TRUE (clickAt (window, browserViewX, browserViewY));
    ASSERT_TRUE (clickAt (window, browseX, browseY));
    checkLook (waitForWindow ("Select a folder."), "Select a folder.", "e2e-look-browser-folder-chooser");
    ASSERT_TRUE (chooseInChooser ("Select a folder.", many));
    ASSERT_TRUE (pointerAside (window));
    checkLook (window, "browser list", "e2e-look-browser-list", browserArea);

    EXPECT_TRUE (quitsWithCloseButton());
}
