#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>
#include <memory>

// The MIDI ports beneath the port manager: the system's, listed and opened
// through JUCE by device identifier, or a test's own, installed with
// MidiProcessing::setMidiDeviceLister and MidiPortManager::setMidiPortOpener,
// so that the MIDI side of the link can be driven without a MIDI device.
//
// Contract of a port, for anyone writing one:
// - An input delivers each complete message to the callback it was opened
//   with, on a thread of its own, from its opening until it is destroyed;
//   destroying it stops it.
// - An output sends each message at once, on the caller's thread.
// - The port manager opens, uses and destroys both under its port lock.
class MidiInputPort
{
public:
    virtual ~MidiInputPort() = default;
};

class MidiOutputPort
{
public:
    virtual ~MidiOutputPort() = default;
    virtual void sendMessageNow (const juce::MidiMessage& message) = 0;
};

// Each opener returns null when the port cannot be opened.
struct MidiPortOpener
{
    std::function<std::unique_ptr<MidiInputPort> (const juce::String& identifier, juce::MidiInputCallback& callback)> openInput;
    std::function<std::unique_ptr<MidiOutputPort> (const juce::String& identifier)> openOutput;

    // The system's MIDI devices.
    static MidiPortOpener system();
};

// Each lister returns the devices of its direction, with the identifiers the
// opener takes.
struct MidiDeviceLister
{
    std::function<juce::Array<juce::MidiDeviceInfo>()> listInputs;
    std::function<juce::Array<juce::MidiDeviceInfo>()> listOutputs;

    // The system's MIDI devices.
    static MidiDeviceLister system();
};
