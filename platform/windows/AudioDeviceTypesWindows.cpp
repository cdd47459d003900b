/*
 * Registers audio back ends with a device manager, WASAPI's three modes before DirectSound, and
 * names a substitute for a missing type.
 */
#include "platform/AudioDeviceTypes.h"

void addSystemAudioDeviceTypes (juce::AudioDeviceManager& manager, const juce::String&)
{
    using Mode = juce::WASAPIDeviceMode;
    for (auto mode : { Mode::shared, Mode::exclusive, Mode::sharedLowLatency })
        manager.addAudioDeviceType (std::unique_ptr<juce::AudioIODeviceType> (juce::AudioIODeviceType::createAudioIODeviceType_WASAPI (mode)));
    manager.addAudioDeviceType (std::unique_ptr<juce::AudioIODeviceType> (juce::AudioIODeviceType::createAudioIODeviceType_DirectSound()));
}

// Only the exact name "ASIO" has a substitute; any other gives an empty string.
juce::String audioDeviceTypeInPlaceOf (const juce::String& missingType)
{
    // The unit's own driver is reached through WASAPI's shared mode as well.
    return missingType == "ASIO" ? "Windows Audio" : juce::String();
}
