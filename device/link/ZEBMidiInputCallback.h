#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

class MidiPortManager;

// Hands each complete incoming message to the port manager's receive buffer.
// Called on the system's MIDI input thread or on the serial thread.
class ZEBMidiInputCallback : public juce::MidiInputCallback
{
public:
    explicit ZEBMidiInputCallback (MidiPortManager* owner = nullptr) : owner (owner) {}

    void setOwner (MidiPortManager* newOwner) { owner = newOwner; }

    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;

    // Only complete messages are taken.
    void handlePartialSysexMessage (juce::MidiInput*, const juce::uint8*, int, double) override {}

private:
    MidiPortManager* owner;
};
