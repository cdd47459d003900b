#pragma once

#include "device/serial/SerialPortInfo.h"

#include <juce_audio_devices/juce_audio_devices.h>

enum PortType
{
    midiPortType = 0,
    serialPortType = 1
};

// One selectable port of the input or output list. MIDI entries are opened by
// their system identifier, serial entries by their name.
struct PortEntry
{
    juce::String name; // MIDI: the device name; serial: the port name
    juce::String alternateName; // MIDI: the device name again; serial: its description
    PortType type = midiPortType;
    juce::String identifier; // MIDI only: the system's device identifier

    static PortEntry fromMidiDevice (const juce::MidiDeviceInfo& device);

    // The description stands in for the alternate name unless it is empty or "n/a".
    static PortEntry fromSerialPort (const serial::SerialPortInfo& port);

    // name, or failing that alternateName, contains the text (case-sensitive).
    bool matches (const juce::String& text) const;
};
