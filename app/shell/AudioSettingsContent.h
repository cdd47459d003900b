#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

/** The audio settings window's content: the framework's device selector over
    the device links' audio device manager, and a line under its rows that
    says so when the device type in view finds no device at all, which the
    selector itself leaves to one lone row (ALSA on a machine without a sound
    card). The content follows the selector's height, so the window does too.

    Message thread only. */
class AudioSettingsContent : public juce::Component,
                             private juce::ChangeListener
{
public:
    static constexpr const char* noDeviceText = "No audio device found";
    static constexpr int width = 500;

    explicit AudioSettingsContent (juce::AudioDeviceManager& manager);
    ~AudioSettingsContent() override;

    void childBoundsChanged (juce::Component* child) override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { update(); }
    void showCurrentDeviceType();
    void update();

    juce::AudioDeviceManager& manager;
    juce::AudioDeviceSelectorComponent selector;
    juce::Label note;

    JUCE_DECLARE_NON_COPYABLE (AudioSettingsContent)
};
