#pragma once

#include "device/protocol/DeviceRecords.h"
#include "device/protocol/SysExRequest.h"

// Builders of every message the program sends to an older unit (and the few
// the third generation shares). Each takes the model byte of the frame it
// builds; none reads the connected model. A builder returns false, leaving
// its output alone, when its inputs do not fit the message's fields. Request
// builders also set the number of replies the answer is known to have.

// Asks any unit who it is; always carries model byte 0x7F.
bool buildWhoAmI (juce::MidiMessage& out);

// Slot 0x3FFF asks CABNAME for every name.
static constexpr int allCabNamesSlot = 0x3FFF;
// The GET_CONFIG item that holds the display offset.
static constexpr int displayOffsetConfigItem = 766;
// CONTROL_IRCAP commands; the unit answers the two dumps with multi-message
// IR dumps.
static constexpr int captureCommandGui = 0;
static constexpr int captureCommandTest = 1;
static constexpr int captureCommandPerform = 2;
static constexpr int captureCommandSaveToSlot = 3;
static constexpr int captureCommandCabDump = 4;
static constexpr int captureCommandRawDump = 5;
static constexpr int captureCommandQuery = 6;
static constexpr int captureCommandModeAndMethod = 7;
// The name field of SET_IRCAP_NAME.
static constexpr int irCaptureNameLength = 31;

bool buildParamDump (SysExRequest& request, int blockId, juce::uint8 model);
bool buildParamSet (juce::MidiMessage& out, const ParamChange& change, juce::uint8 model);
bool buildQueryVersion (juce::MidiMessage& out, juce::uint8 model);
bool buildQueryStates (SysExRequest& request, juce::uint8 model);
bool buildQueryName (juce::MidiMessage& out, juce::uint8 model);
bool buildGetCabName (SysExRequest& request, int slot, juce::uint8 model);
bool buildGetPatchNumber (juce::MidiMessage& out, juce::uint8 model);
bool buildGetAllParams (SysExRequest& request, int blockId, juce::uint8 model);
bool buildGetGrid (juce::MidiMessage& out, juce::uint8 model);
bool buildGetConfig (juce::MidiMessage& out, int item, juce::uint8 model);
bool buildGetDisplayOffset (juce::MidiMessage& out, juce::uint8 model);
bool buildMute (juce::MidiMessage& out, int state, juce::uint8 model);
// The name goes out as 31 bytes of printable 7-bit ASCII, zero padded.
bool buildSetIRCaptureName (juce::MidiMessage& out, juce::uint16 value, const juce::String& name, juce::uint8 model);
bool buildIRCaptureControl (SysExRequest& request, int command, int argument, juce::uint8 model);
bool buildEditorDisconnect (juce::MidiMessage& out, juce::uint8 model);
bool buildGetSysInfo (juce::MidiMessage& out, juce::uint8 model);

// The IR image messages. A slot the model's layout cannot carry (above 127
// for one septet, above 16383 for two) is refused, never wrapped onto
// another slot. CABIR_DATA always carries the layout's full room (32 words,
// 256 on the third generation); more words than that are refused.
bool buildCabIRStart (juce::MidiMessage& out, int slot, int wordCount, juce::uint8 model);
bool buildCabIRData (juce::MidiMessage& out, const juce::uint32* words, int count, juce::uint8 model);
bool buildCabIREnd (juce::MidiMessage& out, juce::uint32 checkWord, juce::uint8 model);

// Replies a CONTROL_IRCAP command is answered with.
int getIRCaptureReplyCount (int command, int model);
