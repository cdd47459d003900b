#pragma once

#include "device/link/BytePort.h"
#include "device/link/CommPortThread.h"
#include "device/link/MidiDevicePort.h"
#include "device/link/PortEntry.h"
#include "device/link/ZEBMidiInputCallback.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

// The device connection at the port level: the lists of selectable input and
// output ports, the open MIDI input and output or the one serial thread that
// serves both directions, and the buffer in which received messages wait for
// the I/O thread.
//
// A test or an emulated unit plugs in under the serial side: give
// setBytePortOpener an opener that returns its own BytePort for the names it
// knows, list an entry of type serialPortType with such a name, and open it
// by name as the program does. The bytes then travel through the same serial
// thread and framing as on a real port (see BytePort.h). The MIDI side takes
// a test's own ports the same way, through setMidiPortOpener (see
// MidiDevicePort.h).
//
// Threads: the message thread (lists, opening, closing), the I/O thread
// (sending, taking received messages, presence checks, reopening), the MIDI
// input thread and the serial thread (handleIncomingMessage).
// Locks, all recursive; where two are held they are taken in the order
//   inputListLock or outputListLock (never both) -> portLock.
// - inputListLock / outputListLock guard the two lists; opening by name holds
//   the list's lock across the open by index.
// - portLock guards the open MIDI input and output, the serial thread, the
//   current entries and the port openers; a MIDI message is sent under it so
//   that no port is closed under a send. Stopping the serial thread or the
//   MIDI input under it is safe because their callbacks take receiveLock only.
// - receiveLock guards the receive buffer and is always held alone.
class MidiPortManager
{
public:
    // A message longer than this is dropped rather than delivered cut.
    static constexpr int maxMessageBytes = 4096;
    // Received bytes kept while nobody takes them (the I/O thread stopped);
    // messages that arrive beyond it are dropped, the older ones kept.
    static constexpr size_t receiveBufferLimitBytes = 1 << 20;

    MidiPortManager();
    ~MidiPortManager();

    void setInputPortList (const juce::Array<PortEntry>& list);
    void setOutputPortList (const juce::Array<PortEntry>& list);
    juce::Array<PortEntry> getInputPortList() const;
    juce::Array<PortEntry> getOutputPortList() const;

    // Tries each entry whose name, or failing that its alternate name,
    // contains the text, in list order, until one opens. An empty text opens
    // nothing.
    bool openInputByName (const juce::String& text);
    bool openOutputByName (const juce::String& text);

    bool openInputByIndex (int index);
    bool openOutputByIndex (int index);

    // True when something was closed. A serial link serves both sides:
    // opening one closes any MIDI port, and closing either side ends both.
    bool closeInput();
    bool closeOutput();

    // Through the open MIDI output, else queued on the serial thread, else dropped.
    void sendMessage (const juce::MidiMessage& message);

    void handleIncomingMessage (const juce::MidiMessage& message);

    // Moves every waiting message into the destination, in arrival order.
    void takeReceivedMessages (juce::MidiBuffer& destination);

    // The open side's entry name; false (text untouched) when that side is closed.
    bool getCurrentInputName (juce::String& name) const;
    bool getCurrentOutputName (juce::String& name) const;

    // False when the side is closed, when its serial thread has ended, or
    // when its entry's name is no longer in its list.
    bool isInputPortPresent() const;
    bool isOutputPortPresent() const;

    // How serial entries are opened from now on; SerialBytePort::open by default.
    void setBytePortOpener (BytePortOpener opener);

    // How MIDI entries are opened from now on; the system's devices by default.
    void setMidiPortOpener (MidiPortOpener opener);

private:
    bool openMidiInput (const PortEntry& entry);
    bool openMidiOutput (const PortEntry& entry);
    bool openSerial (const PortEntry& entry, bool forInput);
    void closeMidiPorts();
    bool stopSerialThread();
    bool isSerialLinkAlive() const;
    static bool openByName (const juce::Array<PortEntry>& list, const juce::String& text, const std::function<bool (int)>& openIndex);
    static bool isListed (const juce::Array<PortEntry>& list, const juce::String& name);

    std::unique_ptr<MidiInputPort> midiInput;
    std::unique_ptr<MidiOutputPort> midiOutput;
    std::unique_ptr<CommPortThread> serialThread;
    ZEBMidiInputCallback inputCallback;
    BytePortOpener bytePortOpener;
    MidiPortOpener midiPortOpener;

    juce::CriticalSection receiveLock;
    juce::MidiBuffer receiveBuffer;
    size_t receivedBytes = 0;

    juce::CriticalSection portLock;
    PortEntry currentInput, currentOutput;

    juce::CriticalSection inputListLock, outputListLock;
    juce::Array<PortEntry> inputList, outputList;

    JUCE_DECLARE_NON_COPYABLE (MidiPortManager)
};
