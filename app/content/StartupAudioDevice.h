#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

class AppPreferences;

/** The audio device's opening at start-up, kept to the fewest device
    listings and device openings: each opening of a sound card takes time,
    and each device opened on a JACK server shows as a client of it.

    Message thread only. */
namespace StartupAudioDevice
{
/** Creates the system's device types without listing their devices, so that
    the manager's first listing is its only one (its own creation of the types
    lists every type twice). Does nothing once the types exist. */
void createDeviceTypes (juce::AudioDeviceManager& manager);

bool isDeviceTypeAvailable (juce::AudioDeviceManager& manager, const juce::String& typeName);

/** The stored audio settings as the manager's own state, so that it takes
    type and format together and opens the device once. */
std::unique_ptr<juce::XmlElement> storedState (const AppPreferences& preferences);

/** The first type that has devices (of the one named, when typeName is not
    empty), with its default input and output named, in the given format;
    null when no such type has a device. Named up front, the pair opens as it
    is, where the manager's own choice opens every candidate first to compare
    their sample rates. */
std::unique_ptr<juce::XmlElement> defaultState (juce::AudioDeviceManager& manager, double sampleRate, int bufferSize, const juce::String& typeName = {});

} // namespace StartupAudioDevice
