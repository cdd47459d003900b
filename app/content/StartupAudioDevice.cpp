/*
 * Builds the DEVICESETUP element that the device manager's initialise takes, either from the
 * preferences or from the first type with a default device, and tells whether a type exists.
 * createDeviceTypes goes first, since the functions that ask for the available types make the
 * manager list devices, and create its own types if it has none. The state functions open no
 * device; their caller hands the result to the manager.
 */
#include "app/content/StartupAudioDevice.h"

#include "app/ground/AppPreferences.h"
#include "app/ground/ProductName.h"
#include "platform/AudioDeviceTypes.h"

namespace
{
// The preferences keep a mask in decimal, while the manager's state holds it in base 2: "5" sets
// bits 0 and 2, the first and third channels, and is written as "101".
juce::BigInteger channelMask (const juce::String& decimal)
{
    juce::BigInteger mask;
    mask.parseString (decimal, 10);
    return mask;
}

juce::String defaultDeviceName (const juce::AudioIODeviceType& type, bool isInput)
{
    // A StringArray gives an empty string for an index out of range, so a type with no device in
    // this direction yields an empty name.
    return type.getDeviceNames (isInput)[type.getDefaultDeviceIndex (isInput)];
}
} // namespace

namespace StartupAudioDevice
{
void createDeviceTypes (juce::AudioDeviceManager& manager)
{
    // The manager has a current type object as soon as it has any type.
    if (manager.getCurrentDeviceTypeObject() != nullptr)
        return;
    addSystemAudioDeviceTypes (manager, productName);
}

bool isDeviceTypeAvailable (juce::AudioDeviceManager& manager, const juce::String& typeName)
{
    for (auto* type : manager.getAvailableDeviceTypes())
        if (type->getTypeName() == typeName)
            return true;
    return false;
}

std::unique_ptr<juce::XmlElement> storedState (const AppPreferences& preferences)
{
    auto state = std::make_unique<juce::XmlElement> ("DEVICESETUP");
    state->setAttribute ("deviceType", preferences.audioDeviceType);
    state->setAttribute ("audioOutputDeviceName", preferences.audioOutputDevice);
    state->setAttribute ("audioInputDeviceName", preferences.audioInputDevice);
    state->setAttribute ("audioDeviceRate", preferences.audioSampleRate);
    state->setAttribute ("audioDeviceBufferSize", preferences.audioBufferSize);
    // Without a stored mask the device's default channels are used.
    if (preferences.audioInputChannel.isNotEmpty())
        state->setAttribute ("audioDeviceInChans", channelMask (preferences.audioInputChannel).toString (2));
    if (preferences.audioOutputChannel.isNotEmpty())
        state->setAttribute ("audioDeviceOutChans", channelMask (preferences.audioOutputChannel).toString (2));
    return state;
}

std::unique_ptr<juce::XmlElement> defaultState (juce::AudioDeviceManager& manager, double sampleRate, int bufferSize, const juce::String& typeName)
{
    for (auto* type : manager.getAvailableDeviceTypes())
    {
        if (typeName.isNotEmpty() && type->getTypeName() != typeName)
            continue;
        const auto input = defaultDeviceName (*type, true), output = defaultDeviceName (*type, false);
        // One direction is enough: a type with a default output but no input still qualifies, its
        // input name left empty.
        if (input.isEmpty() && output.isEmpty())
            continue;
        auto state = std::make_unique<juce::XmlElement> ("DEVICESETUP");
        state->setAttribute ("deviceType", type->getTypeName());
        state->setAttribute ("audioOutputDeviceName", output);
        state->setAttribute ("audioInputDeviceName", input);
        state->setAttribute ("audioDeviceRate", sampleRate);
        state->setAttribute ("audioDeviceBufferSize", bufferSize);
        return state;
    }
    return nullptr;
}
} // namespace StartupAudioDevice
