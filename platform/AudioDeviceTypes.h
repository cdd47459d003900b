#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

/** Adds the system's audio device types to the manager without listing their
    devices, so that the manager's first listing is its only one. Linux: ALSA
    and the program's own JACK type, whose client asks the server for
    clientName. Windows: WASAPI's three modes and DirectSound, as the framework
    would make them (no ASIO: it needs Steinberg's SDK).

    Message thread only. */
void addSystemAudioDeviceTypes (juce::AudioDeviceManager& manager, const juce::String& clientName);

/** The type the program opens in place of a saved or default type this
    system does not have, or an empty string when there is none: on Windows
    "Windows Audio" for "ASIO". */
juce::String audioDeviceTypeInPlaceOf (const juce::String& missingType);
