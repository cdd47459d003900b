/*
 * Collects serial bytes into one fixed buffer, one byte per call, and reports a message only when
 * its end byte arrives in the collecting state.
 */
#include "device/link/SerialFrameAssembler.h"

namespace
{
constexpr uint8_t sysExStart = 0xF0;
constexpr uint8_t sysExEnd = 0xF7;
constexpr uint8_t firstRealTimeByte = 0xF8;
constexpr uint8_t firstStatusByte = 0x80;
} // namespace

bool SerialFrameAssembler::addByte (uint8_t byte)
{
    // A clock or active-sensing byte may arrive anywhere, even inside a
    // message; it belongs to no message.
    if (byte >= firstRealTimeByte)
        return false;

    if (byte == sysExStart)
    {
        // A start byte always begins afresh, even inside an unfinished message.
        frame[0] = byte;
        length = 1;
        state = State::collecting;
        return false;
    }

    if (byte == sysExEnd)
    {
        // The end byte needs room too: after 4095 bytes it makes 4096 and fits, after 4096 the
        // message is dropped.
        const bool fits = state == State::collecting && length < maxFrameBytes;
        if (fits)
            frame[length++] = byte;
        state = State::idle;
        return fits;
    }

    if (byte >= firstStatusByte)
    {
        state = State::idle;
        return false;
    }

    if (state == State::collecting)
    {
        if (length < maxFrameBytes)
            frame[length++] = byte;
        else
            state = State::discarding;
    }
    return false;
}
