#pragma once

#include "device/protocol/DeviceRecords.h"
#include "device/protocol/SysExView.h"

// Parsers of single messages from a unit. Each checks that the bytes are a
// frame (F0, more than 5 bytes) of the expected function, picks its layout by
// the frame's own model byte and reads its fields; a field that lies past the
// end of a short frame reads as 0. No parser reads outside the frame, and no
// count from the wire makes one write past its output: a count larger than
// what the frame carries fails the parse. Parsers do not test the checksum;
// the reply matchers and the file decoders do. On failure the output is left
// as it was unless a parser's comment says otherwise.

// The echoed function and status code of a STATUS_MSG; code 0 is success.
struct StatusReply
{
    juce::uint8 function = 0;
    juce::uint8 code = 0;
};

struct CabNameRecord
{
    static constexpr int nameBytes = 32;

    int slot = 0;
    juce::String name; // at most 31 characters
    juce::uint8 flag = 0; // the name field's last byte, kept apart
};

struct EffectStartRecord
{
    juce::uint16 blockId = 0;
    juce::uint16 parameterCount = 0;
    juce::uint8 flags = 0;
    juce::uint8 flagBit0 = 0;
    juce::uint8 flagBit1 = 0;
    juce::uint8 flagBit2 = 0;
    juce::uint8 combinedFlags = 0; // (flags & 8) | (flags >> 4)
};

struct KnobBroadcast
{
    static constexpr int capacity = 16;

    int numPairs = 0;
    juce::uint16 values[capacity] = {};
    juce::uint8 indices[capacity] = {};
};

struct ModifierBroadcast
{
    juce::uint8 bytes[4] = {}; // the value lands in bytes[2]
};

struct TunerReading
{
    int first = 0;
    int second = 0;
    int third = 0;
};

// The words of one RAWIR_DATA or CABIR_DATA message.
struct IRDataWords
{
    int count = 0;
    juce::MemoryBlock words; // count 32-bit words in native order
};

// The part of a received frame that holds fields: the frame without its F7
// and, for replies that carry one, its checksum. Fields are read from here
// only, so a short frame's missing fields read as 0, never as its trailer.
SysExView sysExFieldBytes (SysExView message);

// True when the field of septets at offset lies wholly in the field bytes.
bool hasSysExField (SysExView message, int offset, int septets);

bool parseParamDump (SysExView message, DeviceParamEntry& out);
// A STATUS_MSG answer yields false.
bool parseParamSetReply (SysExView message, DeviceParamEntry& out);
bool parseVersion (SysExView message, DeviceInfo& out);
bool parseTuner (SysExView message, TunerReading& out);
bool parsePresetName (SysExView message, juce::String& name);
// Writes the slot before it tests the length: a reply too short for its name
// leaves the slot written and the name untouched.
bool parseCabName (SysExView message, CabNameRecord& out);
bool parsePatchNumber (SysExView message, juce::uint16& first, juce::uint16& second);
// Empties both lists before anything else.
bool parseGrid (SysExView message, juce::Array<juce::uint16>& blockIds, juce::Array<juce::uint16>& values);
// A STATUS_MSG with code 0 clears both bytes and succeeds.
bool parseLooperState (SysExView message, juce::uint8& first, juce::uint8& second);
bool parseScene (SysExView message, int& scene);
bool parseMultiMsgStart (SysExView message, int& first, int& messageCount);
bool isMultiMsgEnd (SysExView message);
bool parseConfig (SysExView message, juce::uint16& item, juce::uint16& value);
// Clears the record first; keeps at most the first 16 pairs. A STATUS_MSG
// with code 0 leaves it clear and succeeds.
bool parseKnobBroadcast (SysExView message, KnobBroadcast& out);
// A STATUS_MSG with code 0 clears bytes 1 and 2 and succeeds.
bool parseModifierBroadcast (SysExView message, ModifierBroadcast& out);
bool parseIRCaptureControl (SysExView message, juce::uint8& command, juce::uint8& argument);
bool parsePatchPlusCabDump (SysExView message, juce::uint8& flags, juce::uint8& second);
// A STATUS_MSG answer fills status and yields false.
bool parseSysInfo (SysExView message, SystemInfo& out, StatusReply& status);
// The system-data start of the frame's generation (0x61, or 0x51 on the third).
bool parseSystemDataStart (SysExView message, juce::uint32& value);
bool parseStatusMessage (SysExView message, StatusReply& out);
// True, with the frame's model byte, for a STATUS_MSG reporting success.
bool getStatusReplyModel (SysExView message, juce::uint8& model);
bool parseRawIRStart (SysExView message, juce::uint16& index, juce::uint16& wordCount);
bool parseRawIRData (SysExView message, IRDataWords& out);
bool parseRawIREnd (SysExView message, juce::uint32& checkWord);
bool parseEffectStart (SysExView message, EffectStartRecord& out);
// Empties values once the function matches, then appends each value.
bool parseEffectData (SysExView message, juce::Array<int>& values);
bool isEffectEnd (SysExView message);
bool parseCabIRStart (SysExView message, int& slot, int& wordCount);
bool parseCabIRData (SysExView message, IRDataWords& out);
bool parseCabIREnd (SysExView message, juce::uint32& checkWord);

// True when the bytes hold more than 5 bytes and byte 5 is RAWIR_START or
// CABIR_START.
bool isRawIRMessage (SysExView bytes);
bool isCabIRMessage (SysExView bytes);
