#include "device/link/SerialFrameAssembler.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

std::vector<Bytes> frameAll (const Bytes& stream)
{
    SerialFrameAssembler framer;
    std::vector<Bytes> frames;
    for (const auto byte : stream)
        if (framer.addByte (byte))
            frames.emplace_back (framer.frameData(), framer.frameData() + framer.frameSize());
    return frames;
}

Bytes sysEx (size_t totalLength)
{
    Bytes message (totalLength, 0x11);
    message.front() = 0xF0;
    message.back() = 0xF7;
    return message;
}

Bytes join (std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const auto& part : parts)
        all.insert (all.end(), part.begin(), part.end());
    return all;
}
} // namespace

TEST (SerialFrameAssembler, CutsMessagesFromTheStream)
{
    const Bytes identity { 0xF0, 0x00, 0x01, 0x74, 0x03, 0x08, 0x0E, 0xF7 };
    const Bytes other { 0xF0, 0x00, 0x01, 0x74, 0x03, 0x64, 0x00, 0x12, 0xF7 };
    const auto longest = sysEx (SerialFrameAssembler::maxFrameBytes);
    const auto tooLong = sysEx (SerialFrameAssembler::maxFrameBytes + 1);

    struct Case
    {
        const char* what;
        Bytes stream;
        std::vector<Bytes> frames;
    };
    const Case cases[] = {
        { "one message", identity, { identity } },
        { "two back to back", join ({ identity, other }), { identity, other } },
        { "noise before, lone end byte",
          join ({ { 0x03, 0x7F, 0xF7, 0x00 }, identity }),
          { identity } },
        { "real-time bytes inside and outside are dropped",
          { 0xF8, 0xF0, 0x00, 0x01, 0xFE, 0x74, 0x03, 0xF8, 0x08, 0x0E, 0xFF, 0xF7, 0xFA },
          { identity } },
        { "a second start restarts", join ({ { 0xF0, 0x00, 0x01 }, identity }), { identity } },
        { "another status byte abandons the message",
          join ({ { 0xF0, 0x00, 0x01, 0x90, 0x3C, 0x40, 0xF7 }, identity }),
          { identity } },
        { "a message of the longest size", longest, { longest } },
        { "one byte longer is dropped whole, and the next one is taken",
          join ({ tooLong, identity }),
          { identity } },
        { "a far too long message ends nothing until its end byte",
          join ({ sysEx (3 * SerialFrameAssembler::maxFrameBytes), other }),
          { other } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (frameAll (c.stream), c.frames) << c.what;
}
