#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

/**
    The application's audio device manager. On macOS 10.8 the default buffer
    size is too large for live monitoring, so the manager starts with 64 samples
    there; everywhere else it behaves as the framework's manager.

    Used on the message thread only.
*/
class ZEBAudioDeviceManager : public juce::AudioDeviceManager
{
public:
    ZEBAudioDeviceManager();
    ~ZEBAudioDeviceManager() override;

private:
    static constexpr int macOS108BufferSize = 64;

    juce::AudioDeviceManager::AudioDeviceSetup setup;

    JUCE_DECLARE_NON_COPYABLE (ZEBAudioDeviceManager)
};
