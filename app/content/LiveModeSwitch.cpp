/*
 * Passes live mode requests on to the mix engine and reads the state back from it. Each request
 * ends by calling the listeners, whether or not anything changed.
 */
#include "app/content/LiveModeSwitch.h"

#include "ir/engine/TavrinProcessing.h"

#include <juce_gui_basics/juce_gui_basics.h>

bool LiveModeSwitch::hasDuplexAudioDevice() const
{
    auto* device = audioDevices.getCurrentAudioDevice();
    // An open device is not enough: with two active outputs and an input mask of zero this is
    // false, and start() refuses.
    return device != nullptr && ! device->getActiveInputChannels().isZero() && ! device->getActiveOutputChannels().isZero();
}

bool LiveModeSwitch::isOn() const
{
    return processing.isLiveMode();
}

bool LiveModeSwitch::isBypassed() const
{
    return processing.isBypassed();
}

void LiveModeSwitch::start()
{
    if (hasDuplexAudioDevice())
        processing.startLiveMode();
    else
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Warning", deviceWarning, "OK");
    listeners.call (&Listener::liveModeChanged);
}

void LiveModeSwitch::stop()
{
    // Bypass goes with live mode, so live mode never comes back bypassed.
    processing.setBypass (false);
    processing.stopLiveMode();
    listeners.call (&Listener::liveModeChanged);
}

void LiveModeSwitch::setBypass (bool bypass)
{
    // While live mode is off the request is dropped, yet the listeners are still called.
    if (isOn())
        processing.setBypass (bypass);
    listeners.call (&Listener::liveModeChanged);
}
