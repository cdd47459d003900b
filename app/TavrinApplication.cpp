/*
 * Runs the application from start to quit and keeps it to one instance. A second process sends a
 * message over a named channel from its constructor, and the first, listening since initialise(),
 * answers it with a warning box. Quit requests pass through systemRequestedQuit(), which lets the
 * window refuse; shutdown() later removes the window and the channel.
 */
#include "app/TavrinApplication.h"

#include "app/MainAppWindow.h"
#include "device/link/MidiProcessing.h"

namespace
{
constexpr const char* instanceChannelName = "Tavrin3";
}

TavrinApplication::TavrinApplication()
{
    // The framework's own hand-over to a running instance does nothing on this
    // platform, so a second start announces itself here, before the framework
    // finds the running instance's lock and ends this process.
    InstanceChannel::tellRunningInstance (instanceChannelName, "started");
}

TavrinApplication::~TavrinApplication()
{
    // After a normal shutdown() the pointer is already empty and this does nothing. Otherwise it
    // makes the window go before the MIDI instance.
    mainWindow.reset();
    MidiProcessing::deleteInstance();
}

const juce::String TavrinApplication::getApplicationName()
{
    return "Quarvel Audio Systems - Tavrin 3";
}

const juce::String TavrinApplication::getApplicationVersion()
{
    return "3.5.0";
}

bool TavrinApplication::moreThanOneInstanceAllowed()
{
    return false;
}

void TavrinApplication::initialise (const juce::String&)
{
    // The callback captures this, so the channel must not outlive the application object;
    // shutdown() drops it in time.
    instanceChannel = std::make_unique<InstanceChannel> (instanceChannelName,
                                                         [this] (const juce::String& message)
                                                         { anotherInstanceStarted (message); });
    mainWindow = std::make_unique<MainAppWindow> (getApplicationName());
}

void TavrinApplication::shutdown()
{
    mainWindow.reset();
    instanceChannel.reset();
}

juce::String TavrinApplication::anotherInstanceMessage()
{
    return "Another instance of " + juce::String (productName) + " was trying to start.\nOnly one instance can execute at a time.";
}

void TavrinApplication::anotherInstanceStarted (const juce::String&)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                            productName,
                                            anotherInstanceMessage());
}

void TavrinApplication::systemRequestedQuit()
{
    // Without a window there is nobody to ask, and the quit goes ahead.
    if (mainWindow != nullptr && ! mainWindow->canQuit())
        return;

    // quit() only asks the message loop to stop, so the window still exists here and is deleted
    // later, in shutdown().
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    quit();
}
