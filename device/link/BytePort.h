#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

// The byte stream beneath the serial thread (CommPortThread): the program's
// serial port (SerialBytePort over serial::Serial) or a port of a test's own,
// such as an emulated unit that answers in memory.
//
// How the port manager gets one: MidiPortManager::setBytePortOpener installs a
// BytePortOpener; each time a serial entry is opened the manager calls it with
// the entry's name, on the thread that opens the port (the message thread or
// the I/O thread). It returns null when the port cannot be opened; the open
// then fails and no serial thread is left behind.
//
// Contract of a port, for anyone writing one:
// - Only the serial thread calls it after it has been opened, one call at a
//   time; an emulator that feeds it from another thread guards its own state.
// - available() never waits. read() returns at most size bytes and waits at
//   most about 100 ms for them. write() returns the count written; the serial
//   thread treats a short count as a failure of the port.
// - Failure (the port vanished, an I/O error) is an exception derived from
//   std::exception; it ends the serial thread, which the port manager then
//   reports as a lost link.
// - Destroying the port closes it, on the serial thread, when that thread ends
//   or when the port manager stops it.
class BytePort
{
public:
    virtual ~BytePort() = default;

    virtual size_t available() = 0;
    virtual size_t read (uint8_t* buffer, size_t size) = 0;
    virtual size_t write (const uint8_t* data, size_t length) = 0;

    // Waits, within the write time-out, until what was written has left.
    virtual void flush() = 0;
};

using BytePortOpener = std::function<std::unique_ptr<BytePort> (const juce::String& portName)>;
