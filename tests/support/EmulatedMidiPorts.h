#pragma once

#include "device/link/MidiDevicePort.h"
#include "device/link/PortEntry.h"
#include "tests/support/VortanEmulator.h"

#include <atomic>
#include <memory>

/**
    An emulated unit behind a pair of MIDI ports, for the MIDI side of the port
    manager on a machine without MIDI devices: what the program sends through
    the output goes to the emulator, and the emulator's answers reach the
    input callback, message by message, on the input's own thread, as a
    system MIDI input delivers them.

    Either side can be made to refuse opening, as a device that another program
    holds would, and the ports open right now are counted, so a test can see
    that a side was closed again. Unplugged, the device leaves the listing and
    cannot be opened any more.

    Threads: the port manager opens, uses and closes the ports (MidiDevicePort.h);
    the test thread sets refusals, unplugs and reads the counts.
*/
class EmulatedMidiPorts : public std::enable_shared_from_this<EmulatedMidiPorts>
{
public:
    /** The device's identifier is "emulated-midi-" and the unit's model, so
        units of different models are different devices. */
    explicit EmulatedMidiPorts (std::shared_ptr<VortanEmulator> unit);

    /** Opens this unit's ports for its identifier and nothing else. */
    MidiPortOpener makeOpener();

    /** Lists this device as input and output, named by the unit's port text,
        while it is plugged in. */
    MidiDeviceLister makeLister();

    /** The list entry under which both ports appear. */
    PortEntry makePortEntry() const;

    void refuseInput (bool refuse) { inputRefused = refuse; }
    void refuseOutput (bool refuse) { outputRefused = refuse; }

    /** Ports already open stay open. */
    void unplug() { plugged = false; }

    int openInputs() const { return inputsOpen; }
    int openOutputs() const { return outputsOpen; }

private:
    class Input;
    class Output;

    juce::MidiDeviceInfo getDeviceInfo() const;
    juce::Array<juce::MidiDeviceInfo> listWhilePlugged() const;

    std::shared_ptr<VortanEmulator> unit;
    const juce::String identifier;
    std::atomic<bool> inputRefused { false }, outputRefused { false }, plugged { true };
    std::atomic<int> inputsOpen { 0 }, outputsOpen { 0 };
};
