#pragma once

#include "device/link/BytePort.h"
#include "device/link/SerialFrameAssembler.h"
#include "device/link/ZEBMidiInputCallback.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <array>

// The one serial link to a device: serves input and output for the port
// manager. Every 1 ms it reads the waiting bytes, cuts them into messages that
// go to the manager's receive buffer, then writes and flushes the messages
// queued for sending. Any failure of the port ends the thread, which the port
// manager counts as a lost link.
//
// Threads: openPort on the opening thread before startThread; sendMessage on
// any thread (writeQueueLock guards the queue); everything else on
// "CommPortThread". The port is created before the thread starts and destroyed
// on it, or by the destructor once the thread has stopped.
class CommPortThread : public juce::Thread
{
public:
    // A stop waits for the pass in progress. Its longest part is the write of
    // a frame of the longest size, which SerialBytePort lets take up to
    // 100 ms + 2 ms a byte; a forced end of the thread would be worse.
    static constexpr int stopWaitMs = 10000;
    static constexpr int loopSleepMs = 1;
    static constexpr size_t readChunkBytes = 4096;

    CommPortThread (MidiPortManager& owner, const juce::String& portName, BytePortOpener opener);
    ~CommPortThread() override;

    // False when the port cannot be opened; the thread must then not be started.
    bool openPort();

    void sendMessage (const juce::MidiMessage& message);

    const juce::String& getPortName() const noexcept { return portName; }

private:
    void run() override;
    void readWaitingBytes();
    // False when the port took fewer bytes than a message holds.
    bool writeQueuedMessages();

    std::unique_ptr<BytePort> port;
    std::array<uint8_t, readChunkBytes> readBuffer {};
    SerialFrameAssembler framer;
    ZEBMidiInputCallback callback;
    const juce::String portName;
    BytePortOpener opener;

    juce::CriticalSection writeQueueLock;
    juce::MidiBuffer writeQueue;

    JUCE_DECLARE_NON_COPYABLE (CommPortThread)
};
