/*
 * Checks the codec that turns V3Packet fields into SysEx frames and back, the 7-bit packing of the
 * payload, and the block-name tables. Requests go from a builder into a MidiMessage and are
 * compared as raw bytes or decoded again; replies are made by replyPacket, which encodes with a
 * codec of its own, and are handed to the parse methods, which return a status and fill their
 * outputs. A codec keeps its last request and last reply, so some tests make consecutive calls on
 * one codec to see what carries over and what is cleared.
 */
#include "FrameTestHelpers.h"

#include "device/protocol/SysExFunction.h"
#include "device/protocol/V3BlockNames.h"
#include "device/protocol/V3PacketCodec.h"

#include <random>

namespace
{
// A reply packet as a unit sends it.
juce::MidiMessage replyPacket (int opcode, juce::uint32 value, int status, const Bytes& payload, int model = 16)
{
    // The selectors are fixed at 3 and 4, which ValueParamAndPayloadReplies expects back as a and
    // b.
    V3Packet packet;
    packet.opcode = opcode;
    packet.selectorA = 3;
    packet.selectorB = 4;
    packet.value = value;
    packet.status = status;
    packet.length = static_cast<int> (payload.size());
    // The copy is bounded by the payload alone, so callers must keep it within
    // V3Packet::maxPayload.
    std::copy (payload.begin(), payload.end(), packet.payload);

    V3PacketCodec codec;
    codec.setModel (model);
    juce::MidiMessage message;
    EXPECT_TRUE (codec.encode (message, packet));
    return message;
}

Bytes textBytes (const char* text)
{
    // The + 1 takes the terminating zero into the payload.
    return Bytes (text, text + std::strlen (text) + 1);
}
} // namespace

TEST (V3Packing, SevenBitGroupsMostSignificantFirst)
{
    struct Case
    {
        Bytes bytes;
        Bytes groups;
    };

    // The bits run on from byte to byte and the last group is filled with zeros on the right. FF
    // 00 splits into 1111111, 1000000 and 00, giving 7F 40 00; a single 01 leaves its lowest bit
    // for the second group, where it becomes 40.
    const Case cases[] = {
        { { 0x80 }, { 0x40, 0x00 } },
        { { 0x01 }, { 0x00, 0x40 } },
        { { 0xFF, 0x00 }, { 0x7F, 0x40, 0x00 } },
    };

    for (const auto& c : cases)
    {
        // One byte more than the packer should write. The marker EE has its top bit set, so a
        // 7-bit group can never look like it.
        Bytes groups (c.groups.size() + 1, 0xEE);
        EXPECT_EQ (packBytesTo7Bit (c.bytes.data(), static_cast<int> (c.bytes.size()), groups.data()), static_cast<int> (c.groups.size()));
        EXPECT_EQ (Bytes (groups.begin(), groups.end() - 1), c.groups);
        EXPECT_EQ (groups.back(), 0xEE);
    }
}

TEST (V3Packing, RoundTripOfEveryLengthWritesNothingPastTheEnd)
{
    std::mt19937 random (7);
    Bytes bytes (V3Packet::maxPayload);
    for (auto& b : bytes)
        b = static_cast<juce::uint8> (random());

    // Running through all the lengths covers each remainder modulo 7, and with it each number of
    // bits left over for the last group.
    for (int n = 1; n <= V3Packet::maxPayload; ++n)
    {
        Bytes groups (static_cast<size_t> (packedSizeOf (n)));
        ASSERT_EQ (packBytesTo7Bit (bytes.data(), n, groups.data()), packedSizeOf (n));
        ASSERT_TRUE (std::all_of (groups.begin(), groups.end(), [] (auto g)
                                  { return g < 0x80; }));

        // The extra marker byte shows whether unpacking writes beyond n, for instance by turning
        // the filler bits of the last group into another byte.
        Bytes back (static_cast<size_t> (n) + 1, 0xEE);
        ASSERT_EQ (unpack7BitToBytes (groups.data(), static_cast<int> (groups.size()), back.data(), n), n);
        ASSERT_TRUE (std::equal (back.begin(), back.end() - 1, bytes.begin())) << n;
        ASSERT_EQ (back.back(), 0xEE) << n;
    }
}

TEST (V3PacketCodec, RequestFramesMatchTheUnitsExamples)
{
    V3PacketCodec codec;
    juce::MidiMessage message;

    ASSERT_TRUE (codec.requestCabName (message, 2053));
    const auto bytes = bytesOf (message);
    ASSERT_EQ (bytes.size(), static_cast<size_t> (v3EmptyPacketFrameSize));
    // Bytes 4 to 20 hold model 0x10, function 1, opcode 0x4B (75), two selectors, the value, the
    // status and the length. Numbers are sent in 7-bit groups, lowest first, two for a field and
    // five for the value: 0x05 + 0x10 * 128 = 2053.
    EXPECT_EQ (Bytes (bytes.begin() + 4, bytes.begin() + 21),
               (Bytes { 0x10, 0x01, 0x4B, 0x00, 0, 0, 0, 0, 0x05, 0x10, 0x00, 0x00, 0x00, 0, 0, 0, 0 }));
    EXPECT_TRUE (hasValidSysExChecksum (message));

    Bytes block (V3Packet::maxPayload, 0xA5);
    ASSERT_TRUE (codec.requestUploadBlock (message, block.data()));
    // A frame without payload takes 23 bytes, and 1024 bytes are 8192 bits, which need 1171 groups
    // of 7: 23 + 1171 = 1194. The length field read next still gives 1024, the size before
    // packing.
    EXPECT_EQ (message.getRawDataSize(), 1194);
    EXPECT_EQ (readSeptets (message, 19, 2), 1024u);

    V3Packet decoded;
    ASSERT_TRUE (decodeV3Packet (message, decoded));
    EXPECT_EQ (decoded.opcode, 72);
    EXPECT_TRUE (std::equal (block.begin(), block.end(), decoded.payload));
}

TEST (V3PacketCodec, BuildersKeepUnsetFieldsOfThePreviousRequest)
{
    V3PacketCodec codec;
    juce::MidiMessage message;

    codec.requestSetParameter (message, 1, 114, 9, 1.0f);
    // A float parameter travels as its bit pattern: 1.0f is 0x3F800000, not the integer 1.
    EXPECT_EQ (codec.getRequestPacket().value, 0x3F800000u);
    V3Packet decoded;
    ASSERT_TRUE (decodeV3Packet (message, decoded));
    EXPECT_EQ (decoded.selectorB, 114);
    EXPECT_EQ (decoded.value, 0x3F800000u);

    // This builder sets the opcode and both selectors but not the value, so the bits of 1.0f from
    // the request before are sent again. requestBeginUpload, below, does reset the value to 0.
    codec.requestPresetNumber (message);
    ASSERT_TRUE (decodeV3Packet (message, decoded));
    EXPECT_EQ (decoded.opcode, 26);
    EXPECT_EQ (decoded.selectorA, 1);
    EXPECT_EQ (decoded.selectorB, 72);
    EXPECT_EQ (decoded.value, 0x3F800000u);

    codec.requestBeginUpload (message);
    EXPECT_EQ (codec.getRequestPacket().value, 0u);
}

TEST (V3PacketCodec, DecodeRefusesShortAndOverlongPackets)
{
    struct Case
    {
        const char* what;
        Bytes bytes;
        bool decodes;
    };

    auto frame = bytesOf (replyPacket (75, 1, 0, {}));
    // Builds a packet whose length field and carried bytes may disagree, which replyPacket cannot
    // do. The length is written lowest group first: 1100 becomes 76 and 8, as 8 * 128 + 76 = 1100.
    auto packetWith = [] (int length, int carried)
    {
        Bytes payload (15, 0);
        payload[13] = static_cast<juce::uint8> (length & 0x7F);
        payload[14] = static_cast<juce::uint8> (length >> 7);
        payload.resize (payload.size() + static_cast<size_t> (carried), 0x11);
        return bytesOf (deviceFrame (16, 0x01, payload));
    };

    // Two cases hold 22 bytes: the one that lost its leading F0 is refused, the one that kept it
    // and lost a length byte decodes, and a 21-byte frame is too short. A length of 10 needs 80 /
    // 7 rounded up, so 12 packed bytes, and 11 are refused. 1100 is refused with its whole payload
    // present because it exceeds the 1024 bytes of room.
    const Case cases[] = {
        { "packet without payload", frame, true },
        { "22 bytes", Bytes (frame.begin() + 1, frame.end()), false },
        { "22-byte frame", [&]
          { auto b = frame; b.erase (b.begin() + 20); return b; }(),
          true },
        { "21-byte frame", [&]
          { auto b = frame; b.erase (b.begin() + 19, b.begin() + 21); return b; }(),
          false },
        { "length fits", packetWith (10, packedSizeOf (10)), true },
        { "payload shorter than its length", packetWith (10, packedSizeOf (10) - 1), false },
        { "length above the payload room", packetWith (1100, packedSizeOf (1100)), false },
        { "not a packet", bytesOf (deviceFrame (16, 0x02, Bytes (15, 0))), false },
    };

    for (const auto& c : cases)
    {
        // Stale contents that a decode must not leave behind: a refused packet has to read as
        // opcode 0, so a caller cannot take an old one for a new reply.
        V3Packet packet;
        packet.opcode = 99;
        packet.payload[0] = 0x55;
        EXPECT_EQ (decodeV3Packet (SysExView (c.bytes.data(), static_cast<int> (c.bytes.size())), packet), c.decodes) << c.what;

        if (! c.decodes)
        {
            EXPECT_EQ (packet.opcode, 0) << c.what;
        }

        EXPECT_NE (packet.payload[0], 0x55) << c.what; // cleared on every decode
    }
}

TEST (V3PacketCodec, FailedDecodeNeverReturnsThePreviousReply)
{
    V3PacketCodec codec;
    juce::String name;
    juce::uint32 value = 0;
    ASSERT_EQ (codec.parseCabNameReply (replyPacket (75, 2053, 0, textBytes ("Brit 4x12")), name, value), 0);
    EXPECT_EQ (name, "Brit 4x12");
    EXPECT_EQ (value, 2053u);

    // The outputs get new values here so that a failed parse that wrote to them, even with the
    // earlier reply, would show.
    name = "untouched";
    value = 7;
    // The function byte is right, but two payload bytes cannot hold the 15 bytes of fixed fields.
    EXPECT_EQ (codec.parseCabNameReply (deviceFrame (16, 0x01, { 1, 2 }), name, value), V3PacketCodec::decodeFailedStatus);
    EXPECT_EQ (name, "untouched");
    EXPECT_EQ (value, 7u);
    EXPECT_EQ (codec.getReplyPacket().length, 0);
    EXPECT_EQ (codec.getReplyPacket().payload[0], 0);
}

TEST (V3PacketCodec, CabNameReplies)
{
    struct Case
    {
        const char* what;
        Bytes payload;
        int status;
        juce::String name;
        bool valueWritten;
    };

    Bytes longName (40, 'a');
    Bytes highBytes { 'A', 0xE9, 'B', 0 };

    // The name and the value are written under different conditions. A first byte of A0 empties
    // the name and leaves the value; a nonzero status leaves both; an empty payload empties the
    // name and still writes the value. The 40-byte name has no terminating zero and is cut by the
    // limit of 31.
    const Case cases[] = {
        { "no name marker", { 0xA0, 'x', 0 }, 0, "", false },
        { "long name cut to 31", longName, 0, juce::String::repeatedString ("a", 31), true },
        { "high bytes as blanks", highBytes, 0, "A B", true },
        { "error status", textBytes ("x"), 3, "keep", false },
        { "no payload", {}, 0, "", true },
    };

    for (const auto& c : cases)
    {
        V3PacketCodec codec;
        juce::String name = "keep";
        juce::uint32 value = 1;
        // The parser hands back the packet's own status, so a reply without a name marker still
        // returns 0 and only the outputs tell the difference.
        EXPECT_EQ (codec.parseCabNameReply (replyPacket (75, 99, c.status, c.payload), name, value), c.status) << c.what;
        EXPECT_EQ (name, c.name) << c.what;
        EXPECT_EQ (value, c.valueWritten ? 99u : 1u) << c.what;
    }
}

TEST (V3PacketCodec, ValueParamAndPayloadReplies)
{
    V3PacketCodec codec;
    int a = 0, b = 0;
    juce::uint32 value = 0;
    juce::String text;

    EXPECT_EQ (codec.parseValueReply (replyPacket (26, 0x40400000, 0, textBytes ("Clean")), a, b, value, &text), 0);
    EXPECT_EQ (a, 3);
    EXPECT_EQ (b, 4);
    EXPECT_EQ (value, 0x40400000u);
    EXPECT_EQ (text, "Clean");

    // The text still holds "Clean" from the call before, so the empty result shows that a payload
    // starting with 90 clears it.
    EXPECT_EQ (codec.parseParamReply (replyPacket (9, 5, 0, { 0x90, 'x', 0 }), a, b, value, text), 0);
    EXPECT_EQ (text, "");

    juce::MemoryBlock data;
    EXPECT_EQ (codec.parsePayloadReply (replyPacket (46, 0, 0, { 1, 2, 3 }), data), 0);
    EXPECT_EQ (bytesOf (data), (Bytes { 1, 2, 3 }));
    EXPECT_EQ (codec.decodeStatus (replyPacket (46, 0, 12, {})), 12);
}

TEST (V3BlockNames, TablesAndShunts)
{
    struct Case
    {
        int model;
        int id;
        bool found;
        const char* name;
    };

    // Id 201 has a name on model 16 but not on 17. Shunts are found up to id 1087 and no longer at
    // 1088, and model 3 has no names here even for an id that model 16 knows.
    const Case cases[] = {
        { 17, 201, false, "" },
        { 16, 201, true, "Performance" },
        { 16, 1030, true, "Shunt" },
        { 17, 1087, true, "Shunt" },
        { 16, 1088, false, "" },
        { 16, 62, true, "Cab 1" },
        { 17, 65, true, "Cab 4" },
        { 16, 189, true, "Feedback Return 4" },
        { 16, 34, true, "Modifier 32" },
        { 16, 41, true, "Input USB" },
        { 16, 62 + 0x10000, true, "Cab 1" }, // looked up by its low 16 bits
        { 3, 62, false, "" },
    };

    for (const auto& c : cases)
    {
        // A failed lookup must empty the name, so the old text may not survive it.
        juce::String name = "stale";
        EXPECT_EQ (getV3BlockName (c.model, c.id, name), c.found) << c.model << "/" << c.id;
        EXPECT_EQ (name, c.name) << c.model << "/" << c.id;
    }

    EXPECT_EQ (getV3BlockNameTable (16).size(), 204u); // 203 names and the end row
    EXPECT_EQ (getV3BlockNameTable (17).size(), 203u);
    // The row with id -1 closes the table and is included in its size, so code that counts names
    // has to leave it out.
    EXPECT_EQ (getV3BlockNameTable (16).back().id, -1);
}
