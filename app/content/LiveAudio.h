#pragma once

#include "app/ground/AppPreferences.h"
#include "device/link/ZEBAudioDeviceManager.h"
#include "ir/live/CabinetAudioProcessor.h"

#include <juce_audio_utils/juce_audio_utils.h>

/** The live-monitoring chain (player and cabinet processor) and the audio
    device it plays on. The device opens from the saved settings once, when
    the window has been painted for the first time (a JACK server, say, can
    take long to answer); the program keeps the set-up in use in the settings
    when it ends.

    Message thread only; the cabinet processor runs on the audio device's
    thread as its own contract says. */
class LiveAudio
{
public:
    explicit LiveAudio (AppPreferences& preferencesToUse) : preferences (preferencesToUse) {}
    ~LiveAudio();

    juce::AudioDeviceManager& getDeviceManager() { return manager; }
    CabinetAudioProcessor& getProcessor() { return cabinetProcessor; }

    /** Opens the stored device and starts the chain, silent until live mode
        is switched on. When the stored type is missing it opens the type the
        system has in its place, in the stored format, and returns what the
        user is to be told of it; else the system's default device. The text
        is empty when there is nothing to tell. */
    juce::String setupAudio();
    void openAudioDevice (bool open, const juce::AudioDeviceManager::AudioDeviceSetup* setup);
    /** The quit's end, on every way out: the set-up in use is kept in the
        settings, then the device closes and the chain lets go of the
        processor. Closing again keeps what the first close kept. */
    void close();

private:
    void saveAudioSettings();
    void openDefaultAudioDevice();
    juce::String openInPlaceOfMissingType (const juce::String& inPlace);

    AppPreferences& preferences;
    ZEBAudioDeviceManager manager;
    juce::AudioProcessorPlayer player;
    CabinetAudioProcessor cabinetProcessor;
    // The device type the start ended on; one switched to later is the user's.
    juce::String typeOpenedAtStart;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LiveAudio)
};
