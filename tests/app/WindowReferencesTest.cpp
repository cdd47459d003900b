#include "app/boxes/ImportNotification.h"
#include "app/boxes/StereoIRChannelChooser.h"
#include "app/content/TavrinDialog.h"
#include "app/ground/SessionDocumentTexts.h"
#include "app/mixer/ImportBoxes.h"
#include "app/mixer/TavrinSlotComponent.h"
#include "app/shell/MainAppWindow.h"
#include "app/shell/TavrinCommandTarget.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ChooserDriver.h"
#include "tests/widgets/FrameworkLight.h"
#include "tests/widgets/GuiTestSupport.h"
#include "tests/widgets/ReferenceImage.h"
#include "tests/widgets/TextContrast.h"

#include <gtest/gtest.h>

namespace
{
juce::AlertWindow* shownAlert()
{
    auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    return alert != nullptr && alert->isShowing() ? alert : nullptr;
}

// The main window as it opens with fresh settings, once it has titled itself.
class OpenedMainWindow
{
public:
    OpenedMainWindow()
    {
        runMessagesUntil ([this]
                          { return assembled->window.isShowing() && assembled->window.getName() == "New Session"; },
                          3000);
    }
    juce::Image snapshot() { return assembled->window.createComponentSnapshot (assembled->window.getLocalBounds()); }

    juce::Component& getContent() { return assembled->content(); }

    /** Clicks what the main content shows at a point of the layout. */
    void click (juce::Point<int> contentPosition)
    {
        auto* button = dynamic_cast<juce::Button*> (assembled->content().getComponentAt (contentPosition));
        ASSERT_NE (button, nullptr) << contentPosition.toString();
        button->triggerClick();
    }

    void invoke (int commandId) { assembled->commands.invokeCommand (commandId); }
    AppPreferences& preferences() { return assembled->program.getPreferences(); }
    void openMenu (int index) { findChildComponent<juce::MenuBarComponent> (assembled->content())->showMenu (index); }

private:
    ScopedTestHome home;
    std::unique_ptr<AssembledProgram> assembled = std::make_unique<AssembledProgram>();
};

/** Shows the import notice for the records, hands it to inspect once it
    shows, then closes it and waits until it has let go of the records. */
void inspectImportNotice (const juce::Array<IRRecord*>& records, const std::function<void (juce::AlertWindow&)>& inspect)
{
    auto closed = std::make_shared<bool> (false);
    ImportNotification (ImportNotification::Kind::import).show (records, [closed]
                                                                { *closed = true; });
    auto* notice = waitForAlert();
    ASSERT_NE (notice, nullptr);
    inspect (*notice);
    notice->exitModalState (1);
    EXPECT_TRUE (runMessagesUntil ([closed]
                                   { return *closed; },
                                   3000));
}
} // namespace

TEST (WindowReferences, MainWindowAtStart)
{
    OpenedMainWindow window;
    EXPECT_TRUE (ReferenceImage::matches (window.snapshot(), "main-window"));
}

TEST (WindowReferences, LiveModeHelpBox)
{
    OpenedMainWindow window;
    window.click ({ 778, 50 }); // the "?" beside Live Mode
    juce::AlertWindow* alert = nullptr;
    ASSERT_TRUE (runMessagesUntil ([&]
                                   { return (alert = shownAlert()) != nullptr; },
                                   3000));
    EXPECT_TRUE (ReferenceImage::matches (alert->createComponentSnapshot (alert->getLocalBounds()), "live-mode-help"));
    alert->exitModalState (0);
    runMessagesUntil ([]
                      { return shownAlert() == nullptr; },
                      3000);
}

namespace
{
juce::Component* shownWindow (const std::function<bool (juce::Component&)>& isWanted)
{
    for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
        if (auto* window = juce::Desktop::getInstance().getComponent (i); window->isShowing() && isWanted (*window))
            return window;
    return nullptr;
}

juce::Image snapshotOf (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds());
}
} // namespace

TEST (WindowReferences, ReleaseNotesWindow)
{
    OpenedMainWindow window;
    window.invoke (1102);
    juce::Component* notes = nullptr;
    ASSERT_TRUE (runMessagesUntil ([&]
                                   { return (notes = shownWindow ([] (juce::Component& c)
                                                                  { return c.getName() == "Release Notes"; }))
                                            != nullptr; },
                                   3000));
    const auto shot = snapshotOf (*notes);
    EXPECT_TRUE (ReferenceImage::matches (shot, "release-notes"));
    EXPECT_TRUE (FrameworkLight::isSkinned (shot));
    auto* box = dynamic_cast<juce::DialogWindow*> (notes);
    ASSERT_NE (box, nullptr);
    EXPECT_NE (box->getCloseButton(), nullptr);
    EXPECT_GE (box->getTitleBarHeight(), 24) << "titled in the window's own bar";
    notes->exitModalState (0);
}

TEST (WindowReferences, SettingsMenu)
{
    OpenedMainWindow window;
    window.openMenu (3);
    juce::Component* menu = nullptr;
    ASSERT_TRUE (runMessagesUntil ([&]
                                   { return (menu = shownWindow ([] (juce::Component& c)
                                                                 { return dynamic_cast<juce::ResizableWindow*> (&c) == nullptr; }))
                                            != nullptr; },
                                   3000));
    EXPECT_TRUE (ReferenceImage::matches (snapshotOf (*menu), "settings-menu"));
    juce::PopupMenu::dismissAllActiveMenus();
}

// The boxes a command opens: a command without its row, the tools notice, and
// connecting to a unit that is not there.
TEST (WindowReferences, CommandBoxes)
{
    const std::pair<int, const char*> boxes[] = {
        { 1017, "not-yet-implemented-box" },
        { 1065, "tools-notice-box" },
        { 1106, "device-not-found-box" },
    };
    for (auto [command, reference] : boxes)
    {
        SCOPED_TRACE (reference);
        OpenedMainWindow window;
        window.invoke (command);
        juce::AlertWindow* alert = nullptr;
        ASSERT_TRUE (runMessagesUntil ([&]
                                       { return (alert = shownAlert()) != nullptr; },
                                       5000));
        EXPECT_TRUE (ReferenceImage::matches (snapshotOf (*alert), reference));
        EXPECT_TRUE (FrameworkLight::isSkinned (snapshotOf (*alert)));
        alert->exitModalState (0);
        runMessagesUntil ([]
                          { return shownAlert() == nullptr; },
                          3000);
    }
}

namespace
{
// A button under another component (a dimmed mixer strip's overlay, the strip
// below a closed drawer) is not seen, so there is nothing to read.
bool isCovered (juce::Component& content, juce::Component& button)
{
    auto* top = content.getComponentAt (content.getLocalPoint (&button, button.getLocalBounds().getCentre()));
    return top != &button && ! button.isParentOf (top);
}
} // namespace

// Every caption and glyph on the window's buttons that a user sees reads at 4.5 : 1 or better.
TEST (WindowReferences, MainWindowButtonsAreReadable)
{
    OpenedMainWindow window;
    auto& content = window.getContent();
    const auto shot = content.createComponentSnapshot (content.getLocalBounds());
    int measured = 0;
    std::function<void (juce::Component&)> measure = [&] (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->isShowing() && button->isEnabled() && ! isCovered (content, *button))
            {
                // Frame pieces of the layout are buttons that draw one flat colour: nothing to read.
                const auto contrast = TextContrast::ofTextIn (shot, content.getLocalArea (button, button->getLocalBounds()).reduced (3));
                if (contrast == 1.0)
                    continue;
                ++measured;
                EXPECT_GE (contrast, 4.5) << button->getName() << " " << button->getButtonText();
            }
            measure (*child);
        }
    };
    measure (content);
    EXPECT_GE (measured, 5) << "Mixer, Browser, Live Mode, Series, Parallel";
}

namespace
{
// A folder at a path of its own, the same in every run, whose files carry a
// fixed date, so that a chooser showing it looks the same each time.
juce::File chooserFolder()
{
    const juce::File folder ("/tmp/tavrin-chooser-reference");
    folder.getChildFile ("Mics").createDirectory();
    const juce::Time date (2024, 2, 14, 9, 30);
    for (auto name : { "Bright Cab.wav", "Room 412.syx", "Caf\xc3\xa9 Cr\xc3\xa8me.ir", "V30 Edge.wav" })
    {
        const auto file = folder.getChildFile (juce::CharPointer_UTF8 (name));
        if (! file.existsAsFile())
            file.replaceWithText ("not an IR");
        file.setLastModificationTime (date);
    }
    return folder;
}

juce::Component* waitForWindow (const juce::String& title)
{
    juce::Component* found = nullptr;
    runMessagesUntil ([&]
                      { return (found = shownWindow ([&] (juce::Component& c)
                                                     { return c.getName() == title; }))
                               != nullptr; },
                      3000);
    return found;
}
} // namespace

// The program's choosers in the skin's look.
TEST (WindowReferences, FileChoosers)
{
    struct Case
    {
        int command;
        juce::String title;
        const char* reference;
    };
    const Case cases[] = {
        { 1004, IRImporter::chooserTitle, "chooser-load-slot" },
        { 1001, SessionDocumentTexts::openDialogTitle, nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        OpenedMainWindow window;
        window.preferences().browseDir = chooserFolder().getFullPathName();
        window.invoke (c.command);
        auto* shown = waitForChooser();
        ASSERT_NE (shown, nullptr);
        ASSERT_EQ (shown->getName(), c.title);
        const auto shot = snapshotOf (*shown);
        EXPECT_TRUE (FrameworkLight::isSkinned (shot));
        if (c.reference != nullptr)
        {
            EXPECT_TRUE (ReferenceImage::matches (shot, c.reference));
        }
        shown->closeButtonPressed();
        runMessagesUntil ([&]
                          { return waitForWindow (c.title) == nullptr; },
                          3000);
    }
}

namespace
{
// Two names of as many characters in Japanese: drawn as empty boxes they look
// alike, drawn as glyphs they do not.
const juce::String japaneseNames[] = { juce::CharPointer_UTF8 ("\xe8\xa9\xa6\xe9\xa8\x93"), juce::CharPointer_UTF8 ("\xe9\x9f\xb3\xe8\x89\xb2") };

juce::Image areaOf (const juce::Image& shot, juce::Component& window, juce::Component& part)
{
    return shot.getClippedImage (window.getLocalArea (&part, part.getLocalBounds()));
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}
} // namespace

// A file chooser's rows, file box and path box and the import notice's
// channel lines draw Japanese names as glyphs, as the browser and the slots
// do, not as empty boxes.
TEST (WindowReferences, JapaneseNamesShowInTheChooserAndTheImportNotice)
{
    OpenedMainWindow window;
    const auto top = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tavrin-japanese-names", {});
    for (const auto& folderName : japaneseNames)
    {
        const auto folder = top.getChildFile (folderName);
        ASSERT_TRUE (folder.createDirectory());
        for (const auto& name : japaneseNames)
            ASSERT_TRUE (folder.getChildFile (name + ".wav").replaceWithText ("not an IR"));
    }
    window.preferences().browseDir = top.getChildFile (japaneseNames[0]).getFullPathName();
    window.invoke (1004);
    auto* chooser = waitForChooser();
    ASSERT_NE (chooser, nullptr);
    auto& list = chooser->getList();
    auto& fileBox = chooser->getNameBox();
    // The path bar: the label that shows the folder's path.
    const auto pathBar = [chooser]
    {
        juce::Label* bar = nullptr;
        for (auto* child : chooser->getContentComponent()->getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->getText().contains ("tavrin-japanese-names"))
                bar = label;
        return bar;
    };
    ASSERT_NE (pathBar(), nullptr);
    ASSERT_EQ (list.getNumCells(), 2);
    auto shot = snapshotOf (*chooser);
    EXPECT_FALSE (samePixels (areaOf (shot, *chooser, *list.getCell (0)), areaOf (shot, *chooser, *list.getCell (1))))
        << "the two names' rows look alike";

    // Each name picked in turn in the file box, each folder shown in turn in the path bar.
    juce::Image fileBoxShows[2], pathBoxShows[2];
    for (int i = 0; i < 2; ++i)
    {
        list.setCellSelected (i, true, true, true);
        runMessagesUntil ([]
                          { return false; },
                          100);
        fileBoxShows[i] = areaOf (snapshotOf (*chooser), *chooser, fileBox).createCopy();
    }
    EXPECT_FALSE (samePixels (fileBoxShows[0], fileBoxShows[1])) << "the two names look alike in the file box";
    for (int i = 0; i < 2; ++i)
    {
        typeAndReturn (*chooser, top.getChildFile (japaneseNames[i]).getFullPathName());
        ASSERT_TRUE (runMessagesUntil ([chooser]
                                       { return chooser->isListed(); },
                                       3000));
        pathBoxShows[i] = areaOf (snapshotOf (*chooser), *chooser, *pathBar()).createCopy();
    }
    EXPECT_FALSE (samePixels (pathBoxShows[0], pathBoxShows[1])) << "the two folders look alike in the path bar";

    chooser->closeButtonPressed();
    runMessagesUntil ([]
                      { return waitForWindow (IRImporter::chooserTitle) == nullptr; },
                      3000);
    top.deleteRecursively();

    IRRecord records[2];
    for (int i = 0; i < 2; ++i)
    {
        records[i].name = japaneseNames[i];
        records[i].ok = true;
        records[i].isStereo = true;
    }
    inspectImportNotice ({ &records[0], &records[1] }, [] (juce::AlertWindow& notice)
                         {
                                               const auto shot = snapshotOf (notice);
                                               std::vector<juce::Label*> names;
                                               for (auto* child : notice.getChildren())
                                                   if (auto* line = dynamic_cast<StereoIRChannelChooser*> (child))
                                                       for (auto* part : line->getChildren())
                                                           if (auto* label = dynamic_cast<juce::Label*> (part))
                                                               names.push_back (label);
                                               ASSERT_EQ (names.size(), 2u);
                                               EXPECT_FALSE (samePixels (areaOf (shot, notice, *names[0]), areaOf (shot, notice, *names[1])))
                                                   << "the two names' lines look alike"; });
}

// A box without a title opens with its message; the import notice's channel
// choice is a skinned combo box.
// A long load's box: how many files it reads, the count read on the busy bar, and Cancel.
TEST (WindowReferences, ImportProgressBox)
{
    OpenedMainWindow window;
    ImportBoxes boxes;
    boxes.showProgress (0, 14, [] {});
    auto* box = waitForAlert();
    ASSERT_NE (box, nullptr);
    boxes.showProgress (3, 14, [] {});
    // The bar's first tick, after which it shows that the load is busy.
    runMessagesUntil ([]
                      { return false; },
                      200);
    const auto shot = snapshotOf (*box);
    EXPECT_TRUE (ReferenceImage::matches (shot, "import-progress"));
    EXPECT_TRUE (FrameworkLight::isSkinned (shot));
    boxes.hideProgress();
    runMessagesUntil ([]
                      { return shownAlert() == nullptr; },
                      3000);
}

TEST (WindowReferences, UntitledBoxAndImportNotice)
{
    OpenedMainWindow window;
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, {}, "The file could not be auditioned.", "OK");
    auto* alert = waitForAlert();
    ASSERT_NE (alert, nullptr);
    EXPECT_TRUE (ReferenceImage::matches (snapshotOf (*alert), "untitled-box"));
    alert->exitModalState (0);
    runMessagesUntil ([]
                      { return shownAlert() == nullptr; },
                      3000);

    IRRecord stereo;
    stereo.name = "Cab 4x12 Stereo";
    stereo.ok = true;
    stereo.isStereo = true;
    inspectImportNotice ({ &stereo }, [] (juce::AlertWindow& notice)
                         {
                                               const auto shot = snapshotOf (notice);
                                               EXPECT_TRUE (ReferenceImage::matches (shot, "import-notice"));
                                               EXPECT_TRUE (FrameworkLight::isSkinned (shot)); });
}
