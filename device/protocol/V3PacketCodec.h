#pragma once

#include "device/protocol/V3Packet.h"

#include <memory>

// Builds third-generation request packets and reads their replies. It keeps a
// request packet and a reply packet: fields a builder does not set keep the
// value of the previous request built with the same codec. One owner thread.
class V3PacketCodec
{
public:
    // Returned by the reply readers when the message is not a packet they can
    // read; a unit's own status is never negative.
    static constexpr int decodeFailedStatus = -1;
    // The names of cabs and values carry at most this many characters.
    static constexpr int maxNameLength = 31;

    V3PacketCodec();

    int getModel() const noexcept { return model; }
    void setModel (int newModel) noexcept { model = newModel; }

    const V3Packet& getRequestPacket() const noexcept { return *requestPacket; }
    const V3Packet& getReplyPacket() const noexcept { return *replyPacket; }

    // Frames a packet with the codec's model. False when the packet's length
    // lies outside 0 to its payload's room.
    bool encode (juce::MidiMessage& out, const V3Packet& packet) const;

    bool requestBlockData (juce::MidiMessage& out, int block);
    bool requestSetParameter (juce::MidiMessage& out, int selectorA, int selectorB, int opcode, float value);
    bool requestPresetNumber (juce::MidiMessage& out);
    bool requestPresetData (juce::MidiMessage& out);
    bool requestBeginUpload (juce::MidiMessage& out);
    // bytes: one 1024-byte block of the image.
    bool requestUploadBlock (juce::MidiMessage& out, const juce::uint8* bytes);
    bool requestStoreIR (juce::MidiMessage& out, int slot);
    // address = slot + bank * 1024.
    bool requestCabName (juce::MidiMessage& out, int address);

    // Each reader decodes the message into the reply packet and returns its
    // status, or decodeFailedStatus; outputs are written only on status 0.
    int decodeStatus (SysExView message);
    // An answer whose payload starts with a byte of 0x80 or more carries no
    // name: the name is empty and value is left alone.
    int parseCabNameReply (SysExView message, juce::String& name, juce::uint32& value);
    // text, when given, gets at most 31 payload characters.
    int parseValueReply (SysExView message, int& selectorA, int& selectorB, juce::uint32& value, juce::String* text);
    int parseParamReply (SysExView message, int& selectorA, int& selectorB, juce::uint32& value, juce::String& name);
    int parsePayloadReply (SysExView message, juce::MemoryBlock& payload);

private:
    bool encodeRequest (juce::MidiMessage& out, int opcode, int selectorA, int selectorB);
    int decodeReply (SysExView message);

    int model;
    std::unique_ptr<V3Packet> requestPacket;
    std::unique_ptr<V3Packet> replyPacket;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (V3PacketCodec)
};
