/*
 * Builds request frames from packets and reads reply frames back into values. The request methods
 * fill one shared request packet and hand it to encode; the parse methods go through decodeReply,
 * which overwrites one shared reply packet and returns its status. Results are passed to the
 * caller when that status is 0. Both packets are reused from call to call, so a codec holds state
 * and its calls must not overlap.
 */
#include "device/protocol/V3PacketCodec.h"

#include "device/protocol/SysExFrame.h"
#include "device/protocol/SysExFunction.h"

#include <cstring>

namespace
{
constexpr int defaultModel = 0x10;
// Header fields of the packet: payload offset and septets, in wire order.
constexpr int packetHeaderBytes = 15;
// Serves twice: as the first payload byte it says that the reply has no name, and inside a text it
// is the lowest byte shown as a blank.
constexpr juce::uint8 noNameMarker = 0x80;

// Payload text: at most maxChars bytes, bytes of 0x80 or more as blanks, cut
// at the first zero byte.
juce::String payloadText (const V3Packet& packet, int maxChars)
{
    // Payload 41 42 90 43 00 with length 5 gives "AB C". Text without a zero byte ends at the
    // payload length or at maxChars.
    juce::String text;
    const auto end = juce::jmin (packet.length, maxChars);

    for (int i = 0; i < end && packet.payload[i] != 0; ++i)
        text += static_cast<juce::juce_wchar> (packet.payload[i] < noNameMarker ? packet.payload[i] : ' ');

    return text;
}
} // namespace

V3PacketCodec::V3PacketCodec()
    : model (defaultModel),
      requestPacket (std::make_unique<V3Packet>()),
      replyPacket (std::make_unique<V3Packet>())
{
}

bool V3PacketCodec::encode (juce::MidiMessage& out, const V3Packet& packet) const
{
    // The length sizes the buffer and bounds the read of the payload array, so it is checked
    // first; out stays untouched on failure.
    if (packet.length < 0 || packet.length > V3Packet::maxPayload)
        return false;

    juce::MemoryBlock payload (static_cast<size_t> (packetHeaderBytes + packedSizeOf (packet.length)), true);
    // These offsets count from the end of the frame header, so each is 6 less than the one
    // decodeV3Packet reads: opcode 0 against 6, length 13 against 19. Change both sides together.
    writeSeptets (payload, 0, static_cast<juce::uint32> (packet.opcode), 2);
    writeSeptets (payload, 2, static_cast<juce::uint32> (packet.selectorA), 2);
    writeSeptets (payload, 4, static_cast<juce::uint32> (packet.selectorB), 2);
    writeSeptets (payload, 6, packet.value, 5);
    writeSeptets (payload, 11, static_cast<juce::uint32> (packet.status), 2);
    writeSeptets (payload, 13, static_cast<juce::uint32> (packet.length), 2);
    packBytesTo7Bit (packet.payload, packet.length, static_cast<juce::uint8*> (payload.getData()) + packetHeaderBytes);

    buildSysExMessage (out, v3PacketFunction, payload.getData(), static_cast<int> (payload.getSize()), static_cast<juce::uint8> (model));
    return true;
}

// Leaves the packet's value alone, so a caller whose opcode carries one must store it before this
// call.
bool V3PacketCodec::encodeRequest (juce::MidiMessage& out, int opcode, int selectorA, int selectorB)
{
    requestPacket->opcode = opcode;
    requestPacket->selectorA = selectorA;
    requestPacket->selectorB = selectorB;
    // Keeps payload bytes from an earlier upload block out of the frame.
    requestPacket->length = 0;
    return encode (out, *requestPacket);
}

bool V3PacketCodec::requestBlockData (juce::MidiMessage& out, int block)
{
    return encodeRequest (out, V3Opcode::readBlock, block, 0);
}

bool V3PacketCodec::requestSetParameter (juce::MidiMessage& out, int selectorA, int selectorB, int opcode, float value)
{
    // Sends the float's bit pattern unchanged, not a rounded integer: 1.0f travels as 3F800000.
    std::memcpy (&requestPacket->value, &value, sizeof (value));
    return encodeRequest (out, opcode, selectorA, selectorB);
}

bool V3PacketCodec::requestPresetNumber (juce::MidiMessage& out)
{
    return encodeRequest (out, V3Opcode::getValue, v3PresetNumberBlock, v3PresetNumberParameter);
}

bool V3PacketCodec::requestPresetData (juce::MidiMessage& out)
{
    return encodeRequest (out, V3Opcode::readPreset, 0, 0);
}

bool V3PacketCodec::requestBeginUpload (juce::MidiMessage& out)
{
    // The shared packet may still hold the value of an earlier request.
    requestPacket->value = 0;
    return encodeRequest (out, V3Opcode::beginUpload, 0, 0);
}

bool V3PacketCodec::requestUploadBlock (juce::MidiMessage& out, const juce::uint8* bytes)
{
    if (bytes == nullptr)
        return false;

    // Filled here and not through encodeRequest, which would set the length to 0.
    requestPacket->opcode = V3Opcode::uploadBlock;
    requestPacket->selectorA = requestPacket->selectorB = 0;
    requestPacket->value = 0;
    requestPacket->length = V3Packet::maxPayload;
    // Reads a full 1024 bytes, so the caller must pad a shorter last block.
    std::memcpy (requestPacket->payload, bytes, V3Packet::maxPayload);
    return encode (out, *requestPacket);
}

bool V3PacketCodec::requestStoreIR (juce::MidiMessage& out, int slot)
{
    // The slot travels in the value field; both selectors are 0.
    requestPacket->value = static_cast<juce::uint32> (slot);
    return encodeRequest (out, V3Opcode::storeIR, 0, 0);
}

bool V3PacketCodec::requestCabName (juce::MidiMessage& out, int address)
{
    requestPacket->value = static_cast<juce::uint32> (address);
    return encodeRequest (out, V3Opcode::readCabName, 0, 0);
}

int V3PacketCodec::decodeReply (SysExView message)
{
    // A failed decode has its own status, so callers can handle bad frames and errors reported by
    // the unit in the same way. The stored packet is valid until the next decode.
    return decodeV3Packet (message, *replyPacket) ? replyPacket->status : decodeFailedStatus;
}

int V3PacketCodec::decodeStatus (SysExView message)
{
    return decodeReply (message);
}

int V3PacketCodec::parseCabNameReply (SysExView message, juce::String& name, juce::uint32& value)
{
    const auto status = decodeReply (message);

    // name and value keep what the caller had.
    if (status != 0)
        return status;

    // Readable even when the length is 0, since decoding clears the payload first; the name is
    // then empty. With the marker present the name is cleared and value is not written.
    if (replyPacket->payload[0] >= noNameMarker)
    {
        name.clear();
        return status;
    }

    name = payloadText (*replyPacket, maxNameLength);
    value = replyPacket->value;
    return status;
}

int V3PacketCodec::parseValueReply (SysExView message, int& selectorA, int& selectorB, juce::uint32& value, juce::String* text)
{
    const auto status = decodeReply (message);

    if (status != 0)
        return status;

    selectorA = replyPacket->selectorA;
    selectorB = replyPacket->selectorB;
    value = replyPacket->value;

    // Callers that need just the numbers pass null.
    if (text != nullptr)
        *text = payloadText (*replyPacket, maxNameLength);

    return status;
}

int V3PacketCodec::parseParamReply (SysExView message, int& selectorA, int& selectorB, juce::uint32& value, juce::String& name)
{
    // Asks for no text, because the marker has to be tested first: payloadText would turn it into
    // a blank and the name would not be empty. Unlike in parseCabNameReply, the value is delivered
    // even without a name.
    const auto status = parseValueReply (message, selectorA, selectorB, value, nullptr);

    if (status == 0)
        name = replyPacket->payload[0] >= noNameMarker ? juce::String() : payloadText (*replyPacket, maxNameLength);

    return status;
}

int V3PacketCodec::parsePayloadReply (SysExView message, juce::MemoryBlock& payload)
{
    const auto status = decodeReply (message);

    // Replaces what the block held and does not append; a reply without payload leaves it empty.
    if (status == 0)
        payload.replaceAll (replyPacket->payload, static_cast<size_t> (replyPacket->length));

    return status;
}
