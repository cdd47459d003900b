#include "app/MainAppWindow.h"
#include "app/TavrinDialog.h"
#include "device/link/MidiProcessing.h"
#include "tests/app/AppTestSupport.h"
#include "tests/widgets/GuiTestSupport.h"
#include "tests/widgets/ReferenceImage.h"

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
                          { return window->isShowing() && window->getName() == "New Session"; },
                          3000);
    }
    ~OpenedMainWindow()
    {
        window.reset();
        MidiProcessing::deleteInstance();
    }

    juce::Image snapshot() { return window->createComponentSnapshot (window->getLocalBounds()); }

    /** Clicks what the main content shows at a point of the layout. */
    void click (juce::Point<int> contentPosition)
    {
        auto* button = dynamic_cast<juce::Button*> (window->getContent()->getComponentAt (contentPosition));
        ASSERT_NE (button, nullptr) << contentPosition.toString();
        button->triggerClick();
    }

private:
    ScopedTestHome home;
    std::unique_ptr<MainAppWindow> window = std::make_unique<MainAppWindow> ("Quarvel Audio Systems - Tavrin 3");
};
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
