#pragma once

#include "device/link/BytePort.h"
#include "tests/support/VortanEmulator.h"

#include <memory>

/**
    An in-memory serial port wired to an emulated unit: what the program writes
    goes straight to the emulator, and the emulator's answers come back through
    available() and read() as their time comes. Plugged into the port manager
    with makeOpener, it runs the program's real serial thread and framing.

    Used by the serial thread only (BytePort contract); the emulator guards
    itself.
*/
class EmulatedBytePort : public BytePort
{
public:
    explicit EmulatedBytePort (std::shared_ptr<VortanEmulator> unit);

    /** Opens an EmulatedBytePort for portName and nothing else. */
    static BytePortOpener makeOpener (std::shared_ptr<VortanEmulator> unit, const juce::String& portName);

    size_t available() override;
    size_t read (uint8_t* buffer, size_t size) override;
    size_t write (const uint8_t* data, size_t length) override;
    void flush() override;

private:
    void throwIfVanished() const;

    std::shared_ptr<VortanEmulator> unit;
    std::vector<uint8_t> incoming;
};
