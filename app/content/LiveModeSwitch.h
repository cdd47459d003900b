#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

class TavrinProcessing;

/** Live mode: the mix heard through the program's audio device, and the
    bypass that routes the input straight to the output. Its state is the mix
    engine's; it tells its listeners whenever it may have changed, also when a
    start was refused, so a view's buttons that the user toggled follow what
    holds. It keeps nothing of a view. Message thread only. */
class LiveModeSwitch
{
public:
    static constexpr const char* deviceWarning = "Live mode needs an audio device with an input and an output. "
                                                 "Choose them under Settings | Audio Settings.";

    /** Hears live mode and the bypass change, or a start refused. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void liveModeChanged() = 0;
    };

    LiveModeSwitch (TavrinProcessing& processingToUse, juce::AudioDeviceManager& audioDevicesToUse)
        : processing (processingToUse), audioDevices (audioDevicesToUse)
    {
    }

    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

    /** Without an audio device that has an input and an output, a warning,
        and live mode stays off. */
    void start();
    /** Silent, and the bypass off. */
    void stop();
    /** Only while live mode is on. */
    void setBypass (bool bypass);

    bool isOn() const;
    bool isBypassed() const;

private:
    bool hasDuplexAudioDevice() const;

    TavrinProcessing& processing;
    juce::AudioDeviceManager& audioDevices;
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LiveModeSwitch)
};
