#pragma once

#include "base/IRGeometry.h"
#include "device/protocol/SysExParsers.h"
#include "device/protocol/SysExRequest.h"

// Assemble the result of a completed multi-message answer from a request's
// replies, parsing each in arrival order and checking the sequence as a whole.
// Each returns false for a request of another function, a reply count other
// than the expected one, a reply of an unexpected function or one that does
// not parse, and a failed final check; whatever was gathered before a failure
// stays in the output. Call them on the requester's thread once the request
// is complete. Lists passed in are appended to, not cleared.

// The largest images a unit dumps, in 32-bit words: a cab image and a raw
// capture. A dump announcing or carrying more fails.
static constexpr int cabImageWords = IRGeometry::blockWords;
static constexpr int rawImageWords = IRGeometry::rawDumpSamples;

struct RawIRDump
{
    juce::uint16 index = 0;
    juce::MemoryBlock words; // 32-bit words in native order
};

struct CabIRDump
{
    int slot = 0;
    juce::MemoryBlock words; // 32-bit words in native order
};

struct IRCaptureResult
{
    juce::uint8 command = 0;
    juce::uint8 argument = 0;
    juce::uint8 statusFunction = 0;
    juce::uint8 statusCode = 0;
    CabIRDump cabDump;
    RawIRDump rawDump;
};

struct EffectParams
{
    juce::uint16 blockId = 0;
    juce::Array<int> values; // unsigned 16-bit parameter values
    juce::uint8 flagBit0 = 0;
    juce::uint8 flagBit1 = 0;
    juce::uint8 flagBit2 = 0;
    juce::uint8 combinedFlags = 0;
};

// One query-states word, most significant byte first.
struct QueryStateRecord
{
    juce::uint8 bytes[4] = {};
};

// A dump of words passes when their XOR equals its END value (0 without an
// END) and, when its START announced a word count, it carried that many.
bool collectRawIRDump (const SysExRequest& request, RawIRDump& out);
bool collectCabIRDump (const SysExRequest& request, CabIRDump& out);
bool collectIRCaptureReplies (const SysExRequest& request, IRCaptureResult& out);
bool collectParamDumpReplies (const SysExRequest& request, juce::Array<DeviceParamEntry>& entries);
bool collectCabNameReplies (const SysExRequest& request, juce::Array<CabNameRecord>& records);
bool collectAllParamsReplies (const SysExRequest& request, EffectParams& out);
bool collectQueryStatesReplies (const SysExRequest& request, juce::Array<QueryStateRecord>& states, int& scene);
