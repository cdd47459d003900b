/*
 * Sets up a centred window of fixed size and turns its close button into a quit request to the
 * application, which in turn asks canQuit().
 */
#include "app/MainAppWindow.h"

MainAppWindow::MainAppWindow (const juce::String& title)
    : juce::DocumentWindow (title,
                            juce::Colours::lightgrey,
                            juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton,
                            true)
{
    setUsingNativeTitleBar (false);
    setResizable (false, false);
    // JUCE draws the title bar inside the window, so its height is added to the content's.
    setSize (contentWidth, contentHeight + getTitleBarHeight());
    centreWithSize (getWidth(), getHeight());
    setVisible (true);
}

void MainAppWindow::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}

bool MainAppWindow::canQuit()
{
    return true;
}
