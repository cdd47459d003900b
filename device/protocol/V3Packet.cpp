/*
 * Converts between bytes and 7-bit groups and reads third-generation packets and status replies
 * out of received frames. decodeV3Packet checks the frame and its announced length before it fills
 * the packet and unpacks the payload. The two getters read a few bytes without decoding a whole
 * packet.
 */
#include "device/protocol/V3Packet.h"

#include "device/protocol/SysExFrame.h"
#include "device/protocol/SysExFunction.h"
#include "device/protocol/SysExParsers.h"

namespace
{
constexpr int minimumPacketFrame = 22;
}

int packBytesTo7Bit (const juce::uint8* bytes, int numBytes, juce::uint8* groups)
{
    if (bytes == nullptr || groups == nullptr || numBytes <= 0)
        return 0;

    // Bits wait here until seven are together. FF 01 becomes 7F 40 20: seven ones, then the last
    // one with six zeros, then the remaining 01 filled up on the right.
    juce::uint32 bits = 0;
    int numBits = 0;
    int written = 0;

    for (int i = 0; i < numBytes; ++i)
    {
        bits = (bits << 8) | bytes[i];
        numBits += 8;

        // Up to 6 bits may be left from before, so one byte can complete two groups.
        while (numBits >= 7)
        {
            numBits -= 7;
            groups[written++] = static_cast<juce::uint8> ((bits >> numBits) & 0x7F);
        }

        bits &= (1u << numBits) - 1;
    }

    if (numBits > 0)
        groups[written++] = static_cast<juce::uint8> ((bits << (7 - numBits)) & 0x7F);

    return written;
}

int unpack7BitToBytes (const juce::uint8* groups, int count, juce::uint8* bytes, int maxBytes)
{
    if (groups == nullptr || bytes == nullptr)
        return 0;

    juce::uint32 bits = 0;
    int numBits = 0;
    int written = 0;

    for (int i = 0; i < count && written < maxBytes; ++i)
    {
        bits = (bits << 7) | (groups[i] & 0x7F);
        numBits += 7;

        // At most 7 bits are left over, so a group completes one byte at most. Fill bits after the
        // last whole byte are dropped.
        if (numBits >= 8)
        {
            numBits -= 8;
            bytes[written++] = static_cast<juce::uint8> (bits >> numBits);
        }

        bits &= (1u << numBits) - 1;
    }

    return written;
}

bool decodeV3Packet (SysExView message, V3Packet& out)
{
    out = {};

    if (message.size < minimumPacketFrame || message.functionId() != v3PacketFunction)
        return false;

    const auto fields = sysExFieldBytes (message);
    const auto length = static_cast<int> (readSeptets (fields, 19, 2));
    const auto packedSize = packedSizeOf (length);

    // Two septets can announce up to 16383 bytes, far above the payload array. A full payload of
    // 1024 bytes needs 1171 wire bytes. Both checks come before the first field is stored, so a
    // refused frame leaves the packet cleared.
    if (length > V3Packet::maxPayload || (length > 0 && v3PayloadOffset + packedSize > fields.size))
        return false;

    out.opcode = static_cast<int> (readSeptets (fields, 6, 2));
    out.selectorA = static_cast<int> (readSeptets (fields, 8, 2));
    out.selectorB = static_cast<int> (readSeptets (fields, 10, 2));
    out.value = readSeptets (fields, 12, 5);
    out.status = static_cast<int> (readSeptets (fields, 17, 2));
    out.length = length;

    if (length > 0)
        unpack7BitToBytes (fields.data + v3PayloadOffset, packedSize, out.payload, length);

    return true;
}

bool getV3Opcode (SysExView message, int& opcode)
{
    if (message.functionId() != v3PacketFunction || ! hasSysExField (message, 6, 2))
        return false;

    opcode = static_cast<int> (readSeptets (message, 6, 2));
    return true;
}

bool getV3StatusReply (SysExView message, int& function, int& code)
{
    if (message.functionId() != SYSEX_STATUS_MSG || ! hasSysExField (message, 6, 2))
        return false;

    // Two separate 7-bit values, not one two-septet field. They are read without the view's bounds
    // check, so the field test above must come first.
    function = message.data[6];
    code = message.data[7];
    return true;
}
