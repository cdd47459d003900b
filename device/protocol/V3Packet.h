#pragma once

#include "device/protocol/SysExView.h"

// The opcodes the program and the unit exchange.
namespace V3Opcode
{
constexpr int readBlock = 1;
constexpr int setParameter = 9; // the first of the parameter opcodes
constexpr int lastParameter = 16;
constexpr int getValue = 26;
constexpr int readPreset = 46;
constexpr int beginUpload = 71;
constexpr int uploadBlock = 72;
constexpr int storeIR = 73;
constexpr int readCabName = 75;
constexpr int parameterName = 82;
} // namespace V3Opcode

// Block 1, parameter 72 holds the current preset number.
constexpr int v3PresetNumberBlock = 1;
constexpr int v3PresetNumberParameter = 72;
// Setting block 1, parameter 114 to 1 mutes the unit's output, to 0 unmutes it.
constexpr int v3MuteBlock = 1;
constexpr int v3MuteParameter = 114;

// One third-generation packet, carried in function 0x01:
//   opcode (2 septets), selector A (2), selector B (2), value (5, all 32 bits),
//   status (2), length (2), payload packed 8-to-7 bits.
struct V3Packet
{
    static constexpr int maxPayload = 1024;

    int opcode = 0;
    int selectorA = 0; // an effect block id where a block is meant
    int selectorB = 0; // a parameter id where a parameter is meant
    juce::uint32 value = 0; // an integer or the bits of a float, by opcode
    int status = 0; // 0 is success in replies
    int length = 0; // payload bytes, 0 to maxPayload
    juce::uint8 payload[maxPayload] = {};
};

// Offset of the packed payload in a packet frame, and the frame size of a
// packet without payload.
static constexpr int v3PayloadOffset = 21;
static constexpr int v3EmptyPacketFrameSize = 23;

// Wire bytes of n packed payload bytes.
constexpr int packedSizeOf (int numBytes)
{
    return (numBytes * 8 + 6) / 7;
}

// Reads the bytes as one bit string, most significant bit first, and writes
// it as 7-bit groups, the last one filled with zero bits. Returns the groups
// written: packedSizeOf (numBytes).
int packBytesTo7Bit (const juce::uint8* bytes, int numBytes, juce::uint8* groups);

// The inverse: writes at most maxBytes bytes from count groups and returns the
// number written.
int unpack7BitToBytes (const juce::uint8* groups, int count, juce::uint8* bytes, int maxBytes);

// Reads a packet frame. The packet is cleared first, payload included, so a
// failed decode never leaves an earlier packet's values. Fails for anything
// but a packet frame of more than 21 bytes, for a length above the payload's
// room and for a frame too short for the payload its length announces.
bool decodeV3Packet (SysExView message, V3Packet& out);

// True with the opcode when the message is a packet frame that carries one.
bool getV3Opcode (SysExView message, int& opcode);
// True with the raw bytes 6 and 7 when the message is a STATUS_MSG that
// carries both.
bool getV3StatusReply (SysExView message, int& function, int& code);
