#include "app/shell/MainAppWindow.h"

#include "app/boxes/AlertBoxes.h"
#include "app/content/LiveAudio.h"
#include "app/content/TavrinDialog.h"
#include "app/ground/AppPreferences.h"
#include "platform/WindowSystemQueues.h"

MainAppWindow::MainAppWindow (const juce::String& title, const WindowParts& partsToUse)
    : juce::DocumentWindow (title,
                            juce::Colours::lightgrey,
                            juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton,
                            true),
      parts (partsToUse)
{
    setUsingNativeTitleBar (false);
    setResizable (false, false);

    centreWithSize (TavrinDialog::contentWidth, TavrinDialog::contentHeight + getTitleBarHeight());
    // The skin's title bar sets the window's height.
    if (const auto height = parts.lookAndFeel.getTitleBarHeight(); height > 0)
        setTitleBarHeight (height);
    content = new TavrinDialog (parts.content);
    setContentOwned (content, true);
    setSize (TavrinDialog::contentWidth, TavrinDialog::contentHeight + getTitleBarHeight());

    if (const auto& state = parts.preferences.mainWindowState; state.isNotEmpty())
        restoreWindowStateFromString (state);

    // The commands' default keys work anywhere in the window.
    auto* keyMappings = parts.commandManager.getKeyMappings();
    keyMappings->resetToDefaultMappings();
    commandKeys = std::make_unique<CommandKeys> (*keyMappings);
    addKeyListener (commandKeys.get());

    parts.lookAndFeel.setConnectionStatus (this, 0);
    if (! parts.hasSkin)
        showResourcesFailure();
    // The new link is seen, and the unit asked what it is, at the next fast tick.
    parts.device.onPortsOpened = [this]
    { paceTicks (true); };
    setVisible (true);
    paceTicks (true);
}

MainAppWindow::~MainAppWindow()
{
    parts.device.onPortsOpened = nullptr;
    stopTimer();
    idleTicks.setPaused (true);
    removeKeyListener (commandKeys.get());
    clearContentComponent();
}

bool MainAppWindow::keyPressed (const juce::KeyPress& key)
{
    // With nothing focused the framework's Tab goes nowhere: it enters the content.
    if (key.isKeyCode (juce::KeyPress::tabKey) && content->moveKeyboardFocus (! key.getModifiers().isShiftDown()))
        return true;
    return juce::DocumentWindow::keyPressed (key);
}

// Resources --------------------------------------------------------------------

void MainAppWindow::showResourcesFailure (std::function<void()> onDismissed)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Tavrin 3", resourcesFailedMessage, {}, nullptr, juce::ModalCallbackFunction::create ([onDismissed] (int)
                                                                                                                                                                         { onDismissed(); }));
}

void MainAppWindow::showResourcesFailure()
{
    // The program cannot run without its skin: it ends once the user has read why.
    juce::Component::SafePointer<MainAppWindow> window (this);
    showResourcesFailure ([window]
                          {
                              if (window != nullptr)
                                  window->requestClose(); });
}

// Size and ticks ---------------------------------------------------------------

juce::BorderSize<int> MainAppWindow::getBorderThickness()
{
    // The content fills the window edge to edge below the title bar.
    return {};
}

void MainAppWindow::resized()
{
    juce::DocumentWindow::resized();
    const auto height = TavrinDialog::contentHeight + getTitleBarHeight();
    if (getWidth() != TavrinDialog::contentWidth || getHeight() != height)
        setSize (TavrinDialog::contentWidth, height);
}

void MainAppWindow::paint (juce::Graphics& g)
{
    juce::DocumentWindow::paint (g);
    if (audioScheduled)
        return;
    // The audio device can take long to open (a JACK server, say): the window
    // is on screen before it starts.
    audioScheduled = true;
    juce::Component::SafePointer<MainAppWindow> window (this);
    juce::MessageManager::callAsync ([window]
                                     {
                                         if (window == nullptr)
                                             return;
                                         // This runs before the message loop would send the painted window out.
                                         flushWindowSystemOutput();
                                         const auto notice = window->parts.audio.setupAudio();
                                         if (notice.isNotEmpty())
                                             showWarningBox ("Audio Device", notice); });
}

void MainAppWindow::timerCallback()
{
    deviceTick();
}

void MainAppWindow::deviceTick()
{
    if (closeRequest)
    {
        closeRequest = false;
        closeButtonPressed();
        return;
    }

    dispatchStrandedWindowEvents();
    tick();
    paceTicks (lastConnected || parts.device.hasWork());
}

void MainAppWindow::tick()
{
    const bool connected = parts.device.isLinkUp();
    if (connected != lastConnected)
    {
        lastConnected = connected;
        parts.lookAndFeel.setConnectionStatus (this, connected ? 1 : 0);
    }
    parts.device.tick (connected);
}

void MainAppWindow::paceTicks (bool fast)
{
    // Idle ticks ride on the window's frames and wake the program no more often.
    idleTicks.setPaused (fast);
    if (! fast)
        stopTimer();
    else if (! isTimerRunning())
        startTimer (tickPeriodMs);
}

// Quitting ---------------------------------------------------------------------

void MainAppWindow::closeButtonPressed()
{
    if (auto* application = juce::JUCEApplicationBase::getInstance())
        application->systemRequestedQuit();
}

void MainAppWindow::requestClose()
{
    closeRequest = true;
    paceTicks (true);
}
