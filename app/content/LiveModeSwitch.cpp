#include "app/content/LiveModeSwitch.h"

#include "ir/engine/TavrinProcessing.h"

void LiveModeSwitch::setButtons (ZEBPaintedButton* liveMode, ZEBPaintedButton* bypass)
{
    liveModeButton = liveMode;
    bypassButton = bypass;
}

bool LiveModeSwitch::hasDuplexAudioDevice() const
{
    auto* device = audioDevices.getCurrentAudioDevice();
    return device != nullptr && ! device->getActiveInputChannels().isZero() && ! device->getActiveOutputChannels().isZero();
}

void LiveModeSwitch::start()
{
    if (! hasDuplexAudioDevice())
    {
        if (liveModeButton != nullptr)
            liveModeButton->setToggleState (0);
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Warning", deviceWarning, "OK");
        return;
    }
    processing.startLiveMode();
    if (liveModeButton != nullptr)
        liveModeButton->setToggleState (1);
    if (bypassButton != nullptr)
        bypassButton->setEnabled (true);
}

void LiveModeSwitch::stop()
{
    if (liveModeButton != nullptr)
    {
        liveModeButton->setEnabled (true);
        liveModeButton->setToggleState (0);
    }
    if (bypassButton != nullptr)
    {
        bypassButton->setEnabled (false);
        bypassButton->setToggleState (0);
    }
    // Bypass goes with the button, so live mode never comes back bypassed.
    processing.setBypass (false);
    processing.stopLiveMode();
}

void LiveModeSwitch::followBypassButton()
{
    if (bypassButton != nullptr)
        processing.setBypass (bypassButton->getToggleState() == 1);
}
