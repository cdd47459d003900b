/*
 * Joins the byte port interface to an in-memory emulator. Written bytes reach the unit at once,
 * while answers wait in the emulator until available() moves the due ones into incoming; read()
 * takes from that buffer alone, so available() has to come first. Each of the four I/O calls
 * throws once the unit has vanished.
 */
#include "tests/support/EmulatedBytePort.h"

#include <algorithm>
#include <stdexcept>

EmulatedBytePort::EmulatedBytePort (std::shared_ptr<VortanEmulator> unitToUse) : unit (std::move (unitToUse)) {}

BytePortOpener EmulatedBytePort::makeOpener (std::shared_ptr<VortanEmulator> unit, const juce::String& portName)
{
    return [unit, portName] (const juce::String& name) -> std::unique_ptr<BytePort>
    {
        if (name != portName || unit->hasVanished())
            return nullptr;
        return std::make_unique<EmulatedBytePort> (unit);
    };
}

size_t EmulatedBytePort::available()
{
    throwIfVanished();
    // Pieces of a split answer fall due a few milliseconds apart, so they
    // reach the serial thread in separate reads.
    for (const auto& piece : unit->takeDueBytes())
        incoming.insert (incoming.end(), piece.begin(), piece.end());
    return incoming.size();
}

size_t EmulatedBytePort::read (uint8_t* buffer, size_t size)
{
    throwIfVanished();
    // Never waits for more: with 5 bytes buffered and a size of 3 it returns 3 and keeps 2 for the
    // next read.
    const auto count = std::min (size, incoming.size());
    std::copy_n (incoming.begin(), count, buffer);
    incoming.erase (incoming.begin(), incoming.begin() + static_cast<std::ptrdiff_t> (count));
    return count;
}

size_t EmulatedBytePort::write (const uint8_t* data, size_t length)
{
    throwIfVanished();
    unit->receiveBytes (data, length);
    return length;
}

void EmulatedBytePort::flush()
{
    throwIfVanished();
}

void EmulatedBytePort::throwIfVanished() const
{
    if (unit->hasVanished())
        throw std::runtime_error ("emulated port vanished");
}
