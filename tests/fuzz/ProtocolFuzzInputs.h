#pragma once

// What the protocol fuzz targets do with one input, shared with the normal
// test suite, which replays every input that ever broke them. Each function
// feeds the bytes to one part of the wire format and returns false when a
// property that must hold for any input did not; a crash or sanitizer report
// is a failure too.

#include "device/protocol/DeviceModel.h"
#include "device/protocol/ReplyCollectors.h"
#include "device/protocol/ReplyMatchers.h"
#include "device/protocol/SysExFrame.h"
#include "device/protocol/SysExFunction.h"
#include "device/protocol/SysExParsers.h"
#include "device/protocol/SysExStreamBuffer.h"
#include "device/protocol/V3PacketCodec.h"

#include <juce_audio_basics/midi/juce_MidiDataConcatenator.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace protocolfuzz
{
// Hands take each message a MIDI port makes of the bytes, as the framework's
// port input does: only whole, valid messages, running status spelt out,
// real-time bytes apart, and a SysEx cut short never (the program takes no
// partial SysEx).
template <typename Take>
void forEachReceivedMessage (const std::uint8_t* data, std::size_t size, Take&& take)
{
    struct Receiver
    {
        Take& take;
        void handleIncomingMidiMessage (Receiver*, const juce::MidiMessage& message) { take (message); }
        void handlePartialSysexMessage (Receiver*, const juce::uint8*, int, double) {}
    } receiver { take };

    constexpr int initialSysExBytes = 2048;
    juce::MidiDataConcatenator port (initialSysExBytes);
    port.pushMidiData (data, static_cast<int> (size), 0.0, &receiver, receiver);
}

// Frames cut from a stream are whole: they start at a header, end at their
// first F7 and hold no F0 or F7 between their header and their end. The first
// byte picks the header pattern.
inline bool exerciseStreamBuffer (const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return true;

    SysExStreamBuffer stream;
    stream.load (data + 1, size - 1, data[0]);
    juce::MemoryBlock frame;
    int frames = 0;

    while (stream.nextMessage (frame))
    {
        const SysExView view (frame);

        if (view.size < 2 || view.data[0] != sysExStartByte || view.data[view.size - 1] != sysExEndByte)
            return false;

        for (int i = sysExHeaderSize - 1; i < view.size - 1; ++i)
            if (view.data[i] == sysExStartByte || view.data[i] == sysExEndByte)
                return false;

        frame.reset();

        if (++frames > stream.getDataSize())
            return false; // cutting never stops
    }

    return frames <= stream.getMessageCount() && stream.getReadPosition() <= stream.getDataSize();
}

// The first byte picks the request's function; the rest arrive at the port,
// and every message it hands over is offered. Corrected counts never go
// negative.
inline bool exerciseMatchers (const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return true;

    juce::MidiMessage requestMessage;
    // A packet-sized payload, so packet requests carry an opcode.
    std::uint8_t requestPayload[15] = {};
    requestPayload[0] = static_cast<std::uint8_t> (data[1] & 0x7F);
    const auto model = static_cast<juce::uint8> (data[0] >> 7 ? 16 : 3);
    buildSysExMessage (requestMessage, data[0] & 0x7F, requestPayload, sizeof (requestPayload), model);

    SysExRequest request (requestMessage);
    bool held = true;

    const auto offer = [&] (const juce::MidiMessage& received)
    {
        matchLegacyReply (&request, received, data[1] % 20);
        const auto legacyCount = request.getExpectedReplies();
        matchV3Reply (&request, received);

        held = held && legacyCount >= 0 && request.getExpectedReplies() >= 0
               && ! matchLegacyReply (nullptr, received, 3) && ! matchV3Reply (nullptr, received);
    };

    forEachReceivedMessage (data + 1, size - 1, offer);
    return held;
}

// Every single-message reader on the same bytes, whatever they hold: the
// readers take frames from files as well as from ports.
inline bool exerciseParsers (const std::uint8_t* data, std::size_t size)
{
    const SysExView message (data, static_cast<int> (size));
    DeviceParamEntry entry;
    DeviceInfo info;
    TunerReading tuner;
    juce::String text;
    CabNameRecord cabName;
    juce::uint16 a16 = 0, b16 = 0;
    juce::uint8 a8 = 0, b8 = 0;
    juce::Array<juce::uint16> ids, values;
    int a = 0, b = 0;
    KnobBroadcast knobs;
    ModifierBroadcast modifier;
    SystemInfo system;
    StatusReply status;
    juce::uint32 word = 0;
    IRDataWords words;
    EffectStartRecord effect;
    juce::Array<int> effectValues;

    parseParamDump (message, entry);
    parseParamSetReply (message, entry);
    parseVersion (message, info);
    parseTuner (message, tuner);
    parsePresetName (message, text);
    parseCabName (message, cabName);
    parsePatchNumber (message, a16, b16);
    const auto gridOk = parseGrid (message, ids, values);
    parseLooperState (message, a8, b8);
    parseScene (message, a);
    parseMultiMsgStart (message, a, b);
    parseConfig (message, a16, b16);
    parseKnobBroadcast (message, knobs);
    parseModifierBroadcast (message, modifier);
    parseIRCaptureControl (message, a8, b8);
    parsePatchPlusCabDump (message, a8, b8);
    parseSysInfo (message, system, status);
    parseSystemDataStart (message, word);
    parseStatusMessage (message, status);
    getStatusReplyModel (message, a8);
    parseRawIRStart (message, a16, b16);
    const auto rawOk = parseRawIRData (message, words);
    const auto rawWordsFit = ! rawOk || static_cast<int> (words.words.getSize()) == words.count * 4;
    parseRawIREnd (message, word);
    parseEffectStart (message, effect);
    parseEffectData (message, effectValues);
    parseCabIRStart (message, a, b);
    parseCabIRData (message, words);
    parseCabIREnd (message, word);

    return knobs.numPairs <= KnobBroadcast::capacity && cabName.name.length() <= 31 && rawWordsFit
           && (gridOk || ids.isEmpty()) && ids.size() == values.size() && getStringFromSysEx (message, 6).length() <= message.size;
}

// A packet that decodes encodes back to one that decodes the same.
inline bool exerciseV3Decoder (const std::uint8_t* data, std::size_t size)
{
    const SysExView message (data, static_cast<int> (size));
    V3Packet packet;
    const auto decoded = decodeV3Packet (message, packet);

    if (packet.length < 0 || packet.length > V3Packet::maxPayload)
        return false;

    V3PacketCodec codec;
    juce::String name;
    juce::uint32 value = 0;
    int a = 0, b = 0;
    juce::MemoryBlock payload;
    codec.parseCabNameReply (message, name, value);
    codec.parseValueReply (message, a, b, value, &name);
    codec.parseParamReply (message, a, b, value, name);
    codec.parsePayloadReply (message, payload);
    int opcode = 0, function = 0, code = 0;
    getV3Opcode (message, opcode);
    getV3StatusReply (message, function, code);

    if (! decoded)
        return codec.decodeStatus (message) == V3PacketCodec::decodeFailedStatus;

    juce::MidiMessage again;
    V3Packet back;

    if (! codec.encode (again, packet) || ! decodeV3Packet (again, back))
        return false;

    return back.opcode == packet.opcode && back.value == packet.value && back.length == packet.length
           && std::memcmp (back.payload, packet.payload, V3Packet::maxPayload) == 0;
}

// The first frame cut from the input is the request, the others its replies;
// every collector walks them.
inline bool exerciseCollectors (const std::uint8_t* data, std::size_t size)
{
    SysExStreamBuffer stream;
    stream.load (data, size, SysExStreamBuffer::anyHeaderModel);
    juce::MemoryBlock frame;

    if (! stream.nextMessage (frame))
        return true;

    SysExRequest request (juce::MidiMessage (frame.getData(), static_cast<int> (frame.getSize())));
    int replies = 0;

    for (frame.reset(); stream.nextMessage (frame); frame.reset())
    {
        request.addReply (juce::MidiMessage (frame.getData(), static_cast<int> (frame.getSize())), 0);
        ++replies;
    }

    request.setExpectedReplies (replies);

    RawIRDump raw;
    CabIRDump cab;
    IRCaptureResult capture;
    juce::Array<DeviceParamEntry> entries;
    juce::Array<CabNameRecord> names;
    EffectParams params;
    juce::Array<QueryStateRecord> states;
    int scene = 0;

    collectRawIRDump (request, raw);
    collectCabIRDump (request, cab);
    collectIRCaptureReplies (request, capture);
    collectParamDumpReplies (request, entries);
    collectCabNameReplies (request, names);
    collectAllParamsReplies (request, params);
    collectQueryStatesReplies (request, states, scene);

    constexpr size_t bytesPerWord = 4;
    return raw.words.getSize() <= rawImageWords * bytesPerWord && cab.words.getSize() <= cabImageWords * bytesPerWord
           && capture.rawDump.words.getSize() <= rawImageWords * bytesPerWord && capture.cabDump.words.getSize() <= cabImageWords * bytesPerWord;
}
} // namespace protocolfuzz
