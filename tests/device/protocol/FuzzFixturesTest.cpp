/*
 * Replays a fixed list of malformed or oversized byte sequences through the check functions of the
 * fuzz targets, as an ordinary test. Each check takes raw bytes and a length and returns whether
 * its properties held. Every input meets every check, whichever reader it was written for, so a
 * new fixture needs only a new entry in the list.
 */
#include "tests/fuzz/ProtocolFuzzInputs.h"

#include <gtest/gtest.h>

#include <vector>

// Inputs that broke, or would break, the wire format's readers: the crashes
// the fuzz targets found and the hostile shapes they were written against.
// Every input goes through every fuzz target's checks.
namespace
{
// The text is printed when a check fails, together with the name of the check, to tell which pair
// broke.
struct Fixture
{
    const char* what;
    std::vector<std::uint8_t> bytes;
};

std::vector<std::uint8_t> knobBroadcastOf (int pairs)
{
    std::vector<std::uint8_t> bytes { 0x03, 0xF0, 0x00, 0x01, 0x74, 0x03, 0x38 };
    // Each pair takes three bytes, so 20 pairs make 60. The mask keeps them below 0x80, so no
    // payload byte can pass for F0 or F7.
    for (int i = 0; i < pairs * 3; ++i)
        bytes.push_back (static_cast<std::uint8_t> (i & 0x7F));
    bytes.insert (bytes.end(), { 0x00, 0xF7 });
    return bytes;
}

// A packet whose length field says 1100 and whose frame carries all of it.
std::vector<std::uint8_t> overlongPacket()
{
    // The last two bytes are the length in septets, low one first: 0x4C + 8 * 128 = 76 + 1024 =
    // 1100.
    std::vector<std::uint8_t> bytes { 0xF0, 0x00, 0x01, 0x74, 0x10, 0x01, 0x4B, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x4C, 0x08 };
    // The length field counts unpacked bytes, so the filler has to be as long as 1100 bytes are
    // once packed. With fewer, the frame would only announce the length.
    bytes.insert (bytes.end(), packedSizeOf (1100), 0x55);
    bytes.insert (bytes.end(), { 0x00, 0xF7 });
    return bytes;
}

const std::vector<Fixture>& fixtures()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<Fixture> all {
        { "stray F7 between two frames", { 0x03, 0xF0, 0x00, 0x01, 0x74, 0x03, 0x7A, 0x01, 0xF7, 0x11, 0xF7, 0xF0, 0x00, 0x01, 0x74, 0x03, 0x7B, 0x00, 0xF7 } },
        { "frame cut off by the next header", { 0xFF, 0xF0, 0x00, 0x01, 0x74, 0x03, 0x7B, 0x05, 0xF0, 0x00, 0x01, 0x74, 0x03, 0x7C, 0x00, 0xF7 } },
        { "bare header at the end", { 0x03, 0xF0, 0x00, 0x01, 0x74, 0x03 } },
        { "packet announcing 1100 payload bytes", { 0xF0, 0x00, 0x01, 0x74, 0x10, 0x01, 0x4B, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x4C, 0x08, 0x11, 0x22, 0x33, 0x00, 0xF7 } },
        { "packet carrying 1100 payload bytes", overlongPacket() },
        { "packet announcing more than it carries", { 0xF0, 0x00, 0x01, 0x74, 0x10, 0x01, 0x4B, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40, 0x00, 0x11, 0x00, 0xF7 } },
        { "knob broadcast of 20 pairs", knobBroadcastOf (20) },
        { "raw data announcing 16383 words", { 0xF0, 0x00, 0x01, 0x74, 0x03, 0x68, 0x7F, 0x7F, 0x01, 0x02, 0x00, 0xF7 } },
        { "cab dump whose data overruns the image",
          { 0xF0, 0x00, 0x01, 0x74, 0x03, 0x19, 0x05, 0x00, 0x00, 0xF7, 0xF0, 0x00, 0x01, 0x74, 0x03, 0x7A, 0x05, 0x00, 0x10, 0x00, 0xF7, 0xF0, 0x00, 0x01, 0x74, 0x03, 0x7B, 0x7F, 0x7F, 0x00, 0xF7 } },
        { "query states reply of one byte past a word", { 0xF0, 0x00, 0x01, 0x74, 0x03, 0x0E, 0x00, 0xF7, 0xF0, 0x00, 0x01, 0x74, 0x03, 0x0E, 1, 2, 3, 4, 5, 6, 0xF7 } },
        { "status too short to echo", { 0x64, 0xF0, 0x00, 0x01, 0x74, 0x03, 0x64, 0x00, 0xF7 } },
        { "single byte", { 0xF0 } },
        { "nothing", {} },
    };
    return all;
}
} // namespace

TEST (FuzzFixtures, ReplayedInputsKeepEveryProperty)
{
    using Check = bool (*) (const std::uint8_t*, std::size_t);
    // The targets share one signature, which lets a table of plain function pointers hold them.
    const std::pair<const char*, Check> checks[] = {
        { "stream buffer", protocolfuzz::exerciseStreamBuffer },
        { "matchers", protocolfuzz::exerciseMatchers },
        { "parsers", protocolfuzz::exerciseParsers },
        { "third-generation decoder", protocolfuzz::exerciseV3Decoder },
        { "collectors", protocolfuzz::exerciseCollectors },
    };

    // Thirteen inputs and five checks give 65 calls. The empty input may arrive as a null pointer
    // with length 0, which each check has to accept.
    for (const auto& fixture : fixtures())
        for (const auto& [name, check] : checks)
            EXPECT_TRUE (check (fixture.bytes.data(), fixture.bytes.size())) << fixture.what << " / " << name;
}
