// The about and Lumaspan boxes in the real main window: each opens without
// blocking, and the checks run from a timer while the test runs the messages.

#include "app/boxes/AboutDialog.h"
#include "app/boxes/LumaspanDialog.h"
#include "app/boxes/WebPageLink.h"
#include "app/content/TavrinDialog.h"
#include "app/shell/MainAppWindow.h"
#include "app/shell/TavrinCommandTarget.h"
#include "tests/app/AppTestSupport.h"
#include "tests/widgets/FrameworkLight.h"
#include "tests/widgets/GuiTestSupport.h"
#include "tests/widgets/ReferenceImage.h"

#include <gtest/gtest.h>

namespace
{
juce::DialogWindow* findBox (const juce::String& title)
{
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* window = dynamic_cast<juce::DialogWindow*> (juce::Desktop::getInstance().getComponent (i));
            window != nullptr && window->getName() == title && window->isShowing())
            return window;
    return nullptr;
}

template <typename Type>
Type* findChild (juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
        if (child->getName() == name)
            return dynamic_cast<Type*> (child);
    return nullptr;
}

enum class Closer
{
    okButton,
    escapeKey,
    closeButton
};

void closeBox (juce::DialogWindow& box, Closer closer, const juce::String& okName)
{
    switch (closer)
    {
        case Closer::okButton:
            if (auto* ok = findChild<juce::Component> (*box.getContentComponent(), okName))
                clickThroughPeer (*ok);
            else
                ADD_FAILURE() << "no " << okName;
            break;
        case Closer::escapeKey:
            // As the key reaches the box from its focused content; the
            // program's end-to-end test presses the real key.
            static_cast<juce::Component&> (box).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
            break;
        case Closer::closeButton:
            if (auto* button = box.getCloseButton())
                button->triggerClick();
            break;
    }
}

// Whom the desktop last told its focus listeners had the focus: it tells
// them some time after a component took the focus, and draws the component's
// focus ring at once after that.
class AnnouncedFocus : private juce::FocusChangeListener
{
public:
    AnnouncedFocus() { juce::Desktop::getInstance().addFocusChangeListener (this); }
    ~AnnouncedFocus() override { juce::Desktop::getInstance().removeFocusChangeListener (this); }

    /** Whether the desktop tells of the focus on the content's child of that
        name within a few seconds. */
    bool reaches (juce::Component& content, const juce::String& name)
    {
        auto* target = findChild<juce::Component> (content, name);
        return target != nullptr && runMessagesUntil ([this, target]
                                                      { return last == target; },
                                                      3000);
    }

private:
    void globalFocusChanged (juce::Component* focused) override { last = focused; }

    juce::Component* last = nullptr;
};

// Looks for the box every few milliseconds and inspects it once it shows as
// the modal window.
class BoxWatcher : private juce::Timer
{
public:
    BoxWatcher (const juce::String& titleToFind, std::function<void (juce::DialogWindow&)> inspectBox)
        : title (titleToFind), inspect (std::move (inspectBox))
    {
        startTimer (10);
    }

    ~BoxWatcher() override { stopTimer(); }

    bool hasInspected() const noexcept { return inspected; }

private:
    void timerCallback() override
    {
        // The window deletes itself once it has closed.
        juce::Component::SafePointer<juce::DialogWindow> box (findBox (title));
        if (box == nullptr || ! box->isCurrentlyModal())
            return;
        stopTimer();
        inspected = true;
        inspect (*box);
        // A box the inspection failed to close must not hold the test for ever.
        if (! runMessagesUntil ([&box]
                                { return box == nullptr || ! box->isShowing() || ! box->isCurrentlyModal(); },
                                3000))
        {
            ADD_FAILURE() << title << " stayed open";
            box->exitModalState (0);
        }
    }

    juce::String title;
    std::function<void (juce::DialogWindow&)> inspect;
    bool inspected = false;
};

struct InfoBoxesTest : public ::testing::Test
{
    ScopedTestHome home;
    std::unique_ptr<AssembledProgram> assembled = std::make_unique<AssembledProgram>();
    // A box passes the focus on to its OK once the window system has given
    // the box's window the focus, which comes later the busier the server
    // is: a box's picture shows OK with its focus ring.
    AnnouncedFocus focus;

    TavrinDialog& content() { return assembled->content(); }

    /** Runs open, then the messages until the box has shown and closed;
        inspect sees the box while it shows. */
    void whileShowing (const juce::String& title, const std::function<void()>& open, const std::function<void (juce::DialogWindow&)>& inspect)
    {
        BoxWatcher watcher (title, inspect);
        open();
        runMessagesUntil ([&]
                          { return watcher.hasInspected() && findBox (title) == nullptr; },
                          8000);
        EXPECT_TRUE (watcher.hasInspected()) << title;
        EXPECT_EQ (findBox (title), nullptr) << "still open after its inspection";
    }
};
} // namespace

TEST_F (InfoBoxesTest, AboutOpensFromTheCommandAndTheLogoTheSameEachTimeAndEachCloserEndsIt)
{
    const std::pair<Closer, std::function<void()>> runs[] = {
        { Closer::escapeKey, [this]
          { assembled->commands.invokeCommand (1101); } },
        { Closer::okButton, [this]
          { assembled->commands.invokeCommand (1101); } },
        { Closer::closeButton, [this]
          {
              auto* logo = dynamic_cast<juce::Button*> (content().getComponentAt (28, 26));
              ASSERT_NE (logo, nullptr);
              logo->triggerClick();
              // The click arrives from the message loop.
              runMessagesUntil ([]
                                { return findBox (AboutDialog::title) != nullptr; },
                                3000);
              runMessagesUntil ([]
                                { return findBox (AboutDialog::title) == nullptr; },
                                3000);
          } },
    };

    bool first = true;
    for (auto& [closer, open] : runs)
        whileShowing (AboutDialog::title, open, [&, closer = closer] (juce::DialogWindow& box)
                      {
                          auto& about = *box.getContentComponent();
                          EXPECT_EQ (about.getWidth(), 400);
                          EXPECT_EQ (about.getHeight(), 225);
                          EXPECT_FALSE (box.isUsingNativeTitleBar());
                          EXPECT_TRUE (box.isCurrentlyModal());
                          auto* version = findChild<juce::Label> (about, "verionLabel");
                          ASSERT_NE (version, nullptr);
                          EXPECT_EQ (version->getText(), "Version 3.5.0");
                          auto* rights = findChild<juce::Label> (about, "rightsLabel");
                          ASSERT_NE (rights, nullptr);
                          EXPECT_EQ (rights->getText(), "Free software under the GNU General Public License, version 3.");
                          EXPECT_EQ (rights->getY(), 130);
                          if (std::exchange (first, false))
                          {
                              EXPECT_TRUE (focus.reaches (about, "okButton"));
                              EXPECT_TRUE (ReferenceImage::matches (box.createComponentSnapshot (box.getLocalBounds()), "about-box"));
                              EXPECT_TRUE (FrameworkLight::isSkinned (box.createComponentSnapshot (box.getLocalBounds())));
                          }
                          closeBox (box, closer, "okButton"); });
}

TEST_F (InfoBoxesTest, OnlyTheLinkLabelOpensTheWebPage)
{
    // A browser of the test's own on the PATH notes the address it is given.
    juce::TemporaryFile folder ("bin");
    ASSERT_TRUE (folder.getFile().createDirectory());
    const auto marker = folder.getFile().getChildFile ("opened.txt");
    const auto browser = folder.getFile().getChildFile ("xdg-open");
    ASSERT_TRUE (browser.replaceWithText ("#!/bin/sh\necho \"$1\" >> '" + marker.getFullPathName() + "'\n", false, false, "\n"));
    ASSERT_TRUE (browser.setExecutePermission (true));
    const juce::String oldPath = getenv ("PATH");
    setenv ("PATH", (folder.getFile().getFullPathName() + ":" + oldPath).toRawUTF8(), 1);

    whileShowing (
        AboutDialog::title, [this]
        { assembled->commands.invokeCommand (1101); },
        [&] (juce::DialogWindow& box)
        {
                      auto& about = *box.getContentComponent();
                      for (auto* name : { "verionLabel", "rightsLabel" })
                          clickThroughPeer (*findChild<juce::Component> (about, name));
                      clickThroughPeer (about);
                      runMessagesUntil ([&] { return marker.exists() || ! box.isCurrentlyModal(); }, 500);
                      EXPECT_FALSE (marker.exists()) << "the version and rights labels do nothing";
                      EXPECT_TRUE (box.isCurrentlyModal()) << "a click beside the link closed the box";

                      clickThroughPeer (*findChild<juce::Component> (about, "linkLabel"));
                      runMessagesUntil ([&] { return marker.loadFileAsString().isNotEmpty(); }, 3000);
                      EXPECT_EQ (marker.loadFileAsString().trim(), "https://www.quarvelaudio.com");
                      closeBox (box, Closer::escapeKey, {}); });
    setenv ("PATH", oldPath.toRawUTF8(), 1);
}

namespace
{
// An opener on the PATH that finds no browser, as xdg-open does on a desktop without one.
struct NoBrowser
{
    NoBrowser()
    {
        folder.getFile().createDirectory();
        const auto opener = folder.getFile().getChildFile ("xdg-open");
        opener.replaceWithText ("#!/bin/sh\nexit 3\n", false, false, "\n");
        opener.setExecutePermission (true);
        setenv ("PATH", (folder.getFile().getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
    }
    ~NoBrowser() { setenv ("PATH", oldPath.toRawUTF8(), 1); }

    juce::TemporaryFile folder { "bin" };
    const juce::String oldPath { getenv ("PATH") };
};

// The box that says no browser opened, once it shows; null if none did.
juce::AlertWindow* waitForNoBrowserBox()
{
    juce::AlertWindow* box = nullptr;
    runMessagesUntil ([&]
                      {
                          auto& desktop = juce::Desktop::getInstance();
                          for (int i = 0; i < desktop.getNumComponents(); ++i)
                              if (auto* alert = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)); alert != nullptr && alert->getName() == noBrowserTitle && alert->isShowing())
                                  box = alert;
                          return box != nullptr; },
                      8000);
    return box;
}

::testing::AssertionResult saysNoBrowserWithTheAddress (const juce::String& address)
{
    auto* box = waitForNoBrowserBox();
    if (box == nullptr)
        return ::testing::AssertionFailure() << "nothing said that no browser opened";
    const auto shown = box->getTextEditorContents ("address");
    box->exitModalState (0);
    if (shown != address)
        return ::testing::AssertionFailure() << "the box gave \"" << shown << "\"";
    return ::testing::AssertionSuccess();
}
} // namespace

// With no browser on the desktop, the about box's link and the IR capture
// guide each say so and give the address to copy.
TEST_F (InfoBoxesTest, ALinkWithNoBrowserSaysSoWithTheAddress)
{
    NoBrowser noBrowser;
    whileShowing (
        AboutDialog::title, [this]
        { assembled->commands.invokeCommand (1101); },
        [&] (juce::DialogWindow& box)
        {
            clickThroughPeer (*findChild<juce::Component> (*box.getContentComponent(), "linkLabel"));
            EXPECT_TRUE (saysNoBrowserWithTheAddress ("https://www.quarvelaudio.com"));
            closeBox (box, Closer::escapeKey, {});
        });

    assembled->commands.invokeCommand (1067);
    EXPECT_TRUE (saysNoBrowserWithTheAddress (TavrinCommandTarget::captureGuideAddress));
}

// A click on the Lumaspan box's text leaves Escape, pressed as the user
// presses it, closing the box.
TEST_F (InfoBoxesTest, EscapeClosesTheLumaspanBoxAfterAClickOnItsText)
{
    whileShowing (
        LumaspanDialog::title, [this]
        { LumaspanDialog::show (&assembled->program.getSkinManager()); },
        [&] (juce::DialogWindow& box)
        {
            auto* text = findChild<juce::Component> (*box.getContentComponent(), "LumaspanInfoLabel");
            ASSERT_NE (text, nullptr);
            clickThroughPeer (*text);
            runMessagesUntil ([]
                              { return false; },
                              200);
            ASSERT_NE (box.getPeer(), nullptr);
            box.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
            EXPECT_TRUE (runMessagesUntil ([&]
                                           { return ! box.isCurrentlyModal(); },
                                           2000))
                << "Escape did not close the box";
        });
}

TEST_F (InfoBoxesTest, LumaspanOpensFromTheIconAndALabelPressWithTheMarkInItsText)
{
    auto* icon = dynamic_cast<juce::Button*> (content().getComponentAt (650, 632));
    ASSERT_NE (icon, nullptr);
    auto* label = findChildComponent<juce::Label> (content(), "LumaspanLabel");
    ASSERT_NE (label, nullptr);

    // Either opens the box; the test waits until it has shown and closed.
    const auto pumpUntilClosed = []
    {
        runMessagesUntil ([]
                          { return findBox (LumaspanDialog::title) != nullptr; },
                          3000);
        runMessagesUntil ([]
                          { return findBox (LumaspanDialog::title) == nullptr; },
                          3000);
    };
    const std::pair<Closer, std::function<void()>> runs[] = {
        { Closer::okButton, [&]
          { icon->triggerClick(); pumpUntilClosed(); } },
        { Closer::escapeKey, [&]
          { clickThroughPeer (*label); pumpUntilClosed(); } },
    };
    bool first = true;
    for (auto& [closer, open] : runs)
        whileShowing (LumaspanDialog::title, open, [&, closer = closer] (juce::DialogWindow& box)
                      {
                          auto& info = *box.getContentComponent();
                          EXPECT_EQ (info.getWidth(), 400);
                          EXPECT_EQ (info.getHeight(), 140);
                          auto* text = findChild<juce::TextEditor> (info, "LumaspanInfoLabel");
                          ASSERT_NE (text, nullptr);
                          EXPECT_TRUE (text->getText().startsWith ("Lumaspan" + juce::String::charToString (0xd1) + " is Quarvel Audio Systems'"));
                          if (std::exchange (first, false))
                          {
                              EXPECT_TRUE (focus.reaches (info, "OkayButton"));
                              EXPECT_TRUE (ReferenceImage::matches (box.createComponentSnapshot (box.getLocalBounds()), "lumaspan-box"));
                              EXPECT_TRUE (FrameworkLight::isSkinned (box.createComponentSnapshot (box.getLocalBounds())));
                          }
                          closeBox (box, closer, "OkayButton"); });
}
