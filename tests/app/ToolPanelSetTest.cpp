// The tools as the program's entry installs them: those a command opens, one
// row per kind, shown in a modal window by the set, and the browser and the
// cab picker the content places.

#include "app/content/ToolPanelSet.h"
#include "tests/app/EasySetupChoices.h"
#include "tests/app/FixturePanels.h"
#include "tests/tools/StandInToolHost.h"
#include "tests/widgets/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
constexpr ToolKind everyKind[] = { ToolKind::wav2Syx, ToolKind::ir2Syx, ToolKind::phaseInvert, ToolKind::refIRBatch, ToolKind::rawSyx2IR, ToolKind::ir2RawData, ToolKind::capture, ToolKind::rename, ToolKind::copyFileName, ToolKind::searchPaths };

struct CountingPanel : public CapturePanel
{
    CountingPanel() { component.setSize (200, 100); }
    juce::Component& getComponent() override { return component; }
    void resetProgress() override { ++resets; }
    void stopWorker (int timeoutMs) override
    {
        stopTimeoutMs = timeoutMs;
        if (stopped)
            stopped (timeoutMs);
    }
    void updateConnectedDevice() override {}
    juce::Label* getDeviceLabel() override { return nullptr; }

    juce::Component component;
    int resets = 0, stopTimeoutMs = 0;
    juce::Component* shownIn = nullptr;
    std::function<void (int)> stopped;
};

ToolPanelSet::Parts partsOf (StandInToolHost& host)
{
    return { host.basics(), host.engine(), host.deviceActivity(), host.mix(), host.engine() };
}

juce::DialogWindow* shownToolWindow()
{
    runMessagesUntil ([]
                      { return juce::Component::getCurrentlyModalComponent() != nullptr; },
                      3000);
    return dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent());
}

/** Opens the tool and closes its window once it shows, noting what it held;
    returns once the window has gone. */
void openAndClose (ToolPanelSet& set, ToolKind kind, CountingPanel*& panel)
{
    set.openTool (kind, "Tool");
    auto* window = shownToolWindow();
    ASSERT_NE (window, nullptr);
    ASSERT_NE (panel, nullptr);
    panel->shownIn = window->getContentComponent();
    panel->stopTimeoutMs = 0;
    window->exitModalState (0);
    EXPECT_TRUE (runMessagesUntil ([&panel]
                                   { return panel->stopTimeoutMs != 0; },
                                   3000))
        << "the closed window's worker was not stopped";
}
} // namespace

// Installing a row is all a tool needs: its command is offered, the panel is
// made on the first opening and kept, and each closing stops its worker.
// Capture's too, though its factory is not a row's.
TEST (ToolPanelSet, EachInstalledRowIsOfferedAndMadeOnceForItsCommand)
{
    for (const auto kind : everyKind)
    {
        SCOPED_TRACE ((int) kind);
        StandInToolHost host;
        juce::Component content;
        int made = 0;
        CountingPanel* panel = nullptr;
        const auto make = [&]
        {
            ++made;
            auto built = std::make_unique<CountingPanel>();
            panel = built.get();
            return built;
        };

        ToolFactories factories;
        if (kind == ToolKind::capture)
            factories.capture = [&] (const CaptureParts&, CaptureHost&, const juce::Image&)
            { return make(); };
        else
            factories.windowTools[kind] = [&] (const WindowToolParts&)
            { return make(); };
        struct : juce::ChangeListener
        {
            void changeListenerCallback (juce::ChangeBroadcaster*) override {}
        } easySetupListener;
        ToolPanelSet set (std::move (factories), partsOf (host), { host, host }, easySetupListener);
        set.setContent (content);
        for (const auto other : everyKind)
            EXPECT_EQ (set.hasTool (other), other == kind) << (int) other;
        EXPECT_EQ (made, 0);
        EXPECT_EQ (set.getCapture(), nullptr);

        for (int run = 1; run <= 2; ++run)
        {
            openAndClose (set, kind, panel);
            ASSERT_NE (panel, nullptr);
            EXPECT_EQ (made, 1) << "made once and kept";
            EXPECT_EQ (panel->shownIn, &panel->component);
            EXPECT_EQ (panel->resets, run);
            EXPECT_EQ (panel->stopTimeoutMs, ToolPanelSet::toolWorkerStopTimeoutMs);
        }
        EXPECT_EQ (set.getCapture(), kind == ToolKind::capture ? panel : nullptr);
    }
}

// A tool's window still open when the set goes (the program's end) stops the
// tool's run as its closing would; the window, closed later, reaches nothing.
TEST (ToolPanelSet, AToolWindowOpenAtTheEndStopsItsWorker)
{
    StandInToolHost host;
    juce::Component content;
    int stoppedWith = 0;
    ToolFactories factories;
    factories.windowTools[ToolKind::wav2Syx] = [&stoppedWith] (const WindowToolParts&)
    {
        auto panel = std::make_unique<CountingPanel>();
        panel->stopped = [&stoppedWith] (int timeoutMs)
        { stoppedWith = timeoutMs; };
        return panel;
    };
    struct : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override {}
    } easySetupListener;
    auto set = std::make_unique<ToolPanelSet> (std::move (factories), partsOf (host), ToolPanelSet::Hosts { host, host }, easySetupListener);
    set->openTool (ToolKind::wav2Syx, "Tool");
    auto* window = shownToolWindow();
    ASSERT_NE (window, nullptr);

    set.reset();
    EXPECT_EQ (stoppedWith, ToolPanelSet::toolWorkerStopTimeoutMs);
    stoppedWith = 0;
    window->exitModalState (0);
    runMessagesUntil ([]
                      { return juce::Component::getCurrentlyModalComponent() == nullptr; },
                      3000);
    runMessagesUntil ([]
                      { return false; },
                      100);
    EXPECT_EQ (stoppedWith, 0) << "the closed window stopped a worker that had gone";
}

// The browser and the cab picker are made with the set, before any window,
// stand-ins where none is installed; the content places the browser, and the
// cab picker's list is built from the skin and placed on the content only
// when a send first asks for the picker.
TEST (ToolPanelSet, TheBrowserAndTheCabPickerAreMadeWithTheSetAndTheListAtItsFirstShowing)
{
    struct CountingPicker : public CabPickerPanel
    {
        juce::Component& getComponent() override { return list; }
        void createContent() override { ++builds; }
        void show (int, const juce::String&) override {}
        bool hide() override { return false; }

        juce::Component list;
        int builds = 0;
    };
    struct : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override {}
    } easySetupListener;

    for (const bool installed : { true, false })
    {
        SCOPED_TRACE (installed);
        StandInToolHost host;
        CountingPicker* picker = nullptr;
        ToolFactories factories;
        if (installed)
        {
            factories.browser = [] (const SendingToolParts&, BrowserHost&)
            { return std::make_unique<AbsentBrowser>(); };
            factories.cabPicker = [&picker] (const SendingToolParts&)
            {
                auto made = std::make_unique<CountingPicker>();
                picker = made.get();
                return made;
            };
        }
        ToolPanelSet set (std::move (factories), partsOf (host), { host, host }, easySetupListener);
        EXPECT_EQ (set.hasBrowser(), installed);
        EXPECT_EQ (picker != nullptr, installed);
        auto& list = set.getCabPicker().getComponent();
        EXPECT_EQ (list.getParentComponent(), nullptr) << "no content to place the list on";

        juce::Component content;
        set.setContent (content);
        set.placeBrowser (content, juce::Image (juce::Image::ARGB, 40, 30, true), { 5, 6 });
        auto& view = set.getBrowser().getComponent();
        EXPECT_EQ (view.getParentComponent(), &content);
        EXPECT_EQ (view.getBounds(), juce::Rectangle<int> (5, 6, 40, 30));
        if (installed)
        {
            EXPECT_EQ (picker->builds, 0) << "the list built with the window";
            EXPECT_EQ (list.getParentComponent(), nullptr);
        }

        for (int showing = 1; showing <= 2; ++showing)
            EXPECT_EQ (&set.getCabPicker().getComponent(), &list);
        EXPECT_EQ (list.getParentComponent(), &content);
        EXPECT_FALSE (list.isVisible() || view.isVisible());
        if (installed)
        {
            EXPECT_EQ (picker->builds, 1) << "built once";
        }
    }
}

// The easy setup is made hidden on the content the first time it is to show,
// not with the window, and kept; its outcome reaches the set's listener.
TEST (ToolPanelSet, TheEasySetupIsMadeOnTheContentWhenItFirstShows)
{
    StandInToolHost host;
    int made = 0;
    EasySetupChoices* panel = nullptr;
    ToolFactories factories;
    factories.easySetup = [&] (const ToolBasics&)
    {
        ++made;
        auto built = std::make_unique<EasySetupChoices>();
        panel = built.get();
        return built;
    };
    struct : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster* source) override { heard = source; }
        juce::ChangeBroadcaster* heard = nullptr;
    } easySetupListener;
    ToolPanelSet set (std::move (factories), partsOf (host), { host, host }, easySetupListener);
    EXPECT_EQ (set.easySetupToShow(), nullptr) << "no content to show it on";

    juce::Component content;
    set.setContent (content);
    EXPECT_EQ (made, 0) << "made with the window";
    EXPECT_EQ (set.getEasySetup(), nullptr);

    auto* shown = set.easySetupToShow();
    ASSERT_NE (shown, nullptr);
    EXPECT_EQ (shown, panel);
    EXPECT_EQ (set.easySetupToShow(), shown);
    EXPECT_EQ (made, 1) << "made once and kept";
    EXPECT_EQ (set.getEasySetup(), shown);
    EXPECT_EQ (panel->holder.getParentComponent(), &content);
    EXPECT_FALSE (panel->holder.isVisible());
    panel->sendSynchronousChangeMessage();
    EXPECT_EQ (easySetupListener.heard, panel);
}
