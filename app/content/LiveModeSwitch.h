#pragma once

#include "widgets/ZEBPaintedButton.h"

#include <juce_audio_devices/juce_audio_devices.h>

class TavrinProcessing;

/** Live mode, as the content's two buttons switch it: the mix heard through
    the program's audio device, and the bypass that routes the input straight to the
    output. The buttons belong to the content, which made them from the skin;
    either may be missing (null). Message thread only. */
class LiveModeSwitch
{
public:
    static constexpr const char* deviceWarning = "Live mode needs an audio device with an input and an output. "
                                                 "Choose them under Settings | Audio Settings.";

    LiveModeSwitch (TavrinProcessing& processingToUse, juce::AudioDeviceManager& audioDevicesToUse)
        : processing (processingToUse), audioDevices (audioDevicesToUse)
    {
    }

    void setButtons (ZEBPaintedButton* liveMode, ZEBPaintedButton* bypass);

    /** Without an audio device that has an input and an output, a warning,
        and the button goes back off. */
    void start();
    /** Silent, bypass disabled and off. */
    void stop();
    /** The engine's bypass follows the bypass button. */
    void followBypassButton();

private:
    bool hasDuplexAudioDevice() const;

    TavrinProcessing& processing;
    juce::AudioDeviceManager& audioDevices;
    ZEBPaintedButton* liveModeButton = nullptr;
    ZEBPaintedButton* bypassButton = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LiveModeSwitch)
};
