#include "platform/AudioDeviceTypes.h"

#include "platform/linux/JackAudioDeviceType.h"

void addSystemAudioDeviceTypes (juce::AudioDeviceManager& manager, const juce::String& clientName)
{
    // JACK's type is the program's own: it holds one client of the server
    // where the framework's opens one more for each listing.
    manager.addAudioDeviceType (std::unique_ptr<juce::AudioIODeviceType> (juce::AudioIODeviceType::createAudioIODeviceType_ALSA()));
    manager.addAudioDeviceType (std::make_unique<JackAudioDeviceType> (clientName));
}

juce::String audioDeviceTypeInPlaceOf (const juce::String&)
{
    // A missing type opens the system's default device.
    return {};
}
