#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Cuts SysEx messages out of the byte stream of a serial port. A message runs
// from 0xF0 to 0xF7. Bytes outside a message, MIDI real-time bytes (0xF8 to
// 0xFF) anywhere, and a message longer than maxFrameBytes are dropped; another
// status byte before the 0xF7 abandons the message collected so far.
// One instance per stream; not thread-safe.
class SerialFrameAssembler
{
public:
    // The longest message taken, 0xF0 and 0xF7 included.
    static constexpr size_t maxFrameBytes = 4096;

    // True when this byte completed a message; it stays readable through
    // frameData and frameSize until the next call.
    bool addByte (uint8_t byte);

    const uint8_t* frameData() const { return frame.data(); }
    size_t frameSize() const { return length; }

private:
    enum class State
    {
        idle,
        collecting,
        discarding // too long: wait for its end without keeping anything
    };

    std::array<uint8_t, maxFrameBytes> frame {};
    size_t length = 0;
    State state = State::idle;
};
