/*
 * Turns MIDI devices and serial ports into entries of one common form, so that a single text
 * search can find either kind by its name or its second name.
 */
#include "device/link/PortEntry.h"

PortEntry PortEntry::fromMidiDevice (const juce::MidiDeviceInfo& device)
{
    return { device.name, device.name, midiPortType, device.identifier };
}

PortEntry PortEntry::fromSerialPort (const serial::SerialPortInfo& port)
{
    const juce::String name (port.port);
    const juce::String description (port.description);
    const bool described = description.isNotEmpty() && description != "n/a";
    return { name, described ? description : name, serialPortType, {} };
}

bool PortEntry::matches (const juce::String& text) const
{
    return name.contains (text) || alternateName.contains (text);
}
