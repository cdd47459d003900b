/*
 * Shows a tool's panel in a modal dialog window for a test and finds components in what is shown.
 * ShownToolPanel sets the program's look, opens the window and runs messages until it shows; the
 * modal callback later stores the result that waitForResult waits for. The panel stays the
 * caller's and must outlive the ShownToolPanel.
 */
#include "tests/tools/ToolTestSupport.h"

#include "app/ground/DialogLaunch.h"
#include "resources/EmbeddedSkin.h"
#include "tests/widgets/GuiTestSupport.h"

ProgramSkin::ProgramSkin()
{
    EmbeddedSkin::load (skin);
}

juce::Button* findChildButton (juce::Component& panel, const juce::String& name)
{
    // Only direct children are searched, and one with the right name that is no button does not
    // end the search.
    for (auto* child : panel.getChildren())
        if (child->getName() == name)
            if (auto* button = dynamic_cast<juce::Button*> (child))
                return button;
    return nullptr;
}

juce::Component* findShownDialogContent (const juce::String& name)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = dynamic_cast<juce::DialogWindow*> (desktop.getComponent (i)))
            if (auto* content = window->getContentComponent(); content != nullptr && content->getName() == name && content->isShowing())
                return content;
    return nullptr;
}

ShownToolPanel::ProgramLook::ProgramLook()
{
    look.reloadSkin();
    juce::LookAndFeel::setDefaultLookAndFeel (&look);
}

ShownToolPanel::ProgramLook::~ProgramLook()
{
    // Runs before the look itself is destroyed, so the default never points to a look that is
    // gone.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

ShownToolPanel::ShownToolPanel (juce::Component& panel, const juce::String& title)
{
    juce::DialogWindow::LaunchOptions options;
    setToolWindowOptions (options, title, panel, nullptr);
    window = createDialogWindow (options);
    window->setVisible (true);
    // The last argument keeps JUCE from deleting the window on dismissal, as the unique_ptr owns
    // it. The callback holds its own share of the outcome.
    window->enterModalState (true,
                             juce::ModalCallbackFunction::create ([outcome = outcome] (int r)
                                                                  {
                                                                      outcome->result = r;
                                                                      outcome->ended = true; }),
                             false);
    runMessagesUntil ([this]
                      { return window->isShowing(); },
                      3000);
}

ShownToolPanel::~ShownToolPanel()
{
    if (window->isCurrentlyModal())
        window->exitModalState (-1);
    // Detaches the panel while the window still exists; the window is destroyed afterwards, and
    // before the look, which is declared ahead of it.
    window->clearContentComponent();
}

int ShownToolPanel::waitForResult (int timeoutMs)
{
    runMessagesUntil ([this]
                      { return outcome->ended; },
                      timeoutMs);
    // A window dismissed with -1 gives the same value as one still modal at the timeout.
    return outcome->ended ? outcome->result : -1;
}

juce::Image ShownToolPanel::snapshot()
{
    auto* content = window->getContentComponent();
    return content->createComponentSnapshot (content->getLocalBounds());
}
