#pragma once

#include "device/protocol/SysExView.h"

// The frame every message to and from a unit travels in:
//   F0 00 01 74 <model> <function> <payload...> <checksum> F7
// The checksum is the XOR of every byte from F0 up to the last payload byte,
// masked to 7 bits. Integers travel as septets: 7-bit groups, least
// significant first. All functions here are stateless and thread-safe.

static constexpr juce::uint8 sysExStartByte = 0xF0;
static constexpr juce::uint8 sysExEndByte = 0xF7;
// The maker's three-byte identifier that follows F0 in every frame.
static constexpr juce::uint8 makerIdBytes[3] = { 0x00, 0x01, 0x74 };
// F0, maker id, model byte, function byte.
static constexpr int sysExHeaderSize = 6;
// Header plus checksum and F7: a frame is this much longer than its payload.
static constexpr int sysExFrameOverhead = 8;
// A 32-bit word travels as five septets.
static constexpr int septetsPerWord = 5;

// Grows block to at least 6 bytes and writes F0 00 01 74 model function.
// Returns the header size.
int writeSysExHeader (juce::MemoryBlock& block, int function, juce::uint8 model);

// Grows block to length + 2 bytes and writes the checksum of bytes
// 0..length-1 and F7 after them. Returns the frame length, or 0 when length
// is negative.
int appendSysExChecksum (juce::MemoryBlock& block, int length);

// Builds a whole frame (header, length payload bytes, checksum, F7) into
// message and returns its length. A null payload or a length of 0 gives an
// empty payload.
int buildSysExMessage (juce::MidiMessage& message, int function, const void* payload, int length, juce::uint8 model);

// Writes the low 7 * count bits of value as count septets at offset, growing
// the block when needed. A count of 0 writes nothing.
void writeSeptets (juce::MemoryBlock& block, int offset, juce::uint32 value, int count);

// The value of count septets at offset (at most 5, a full 32-bit word), or 0
// when the field does not lie wholly inside the frame.
juce::uint32 readSeptets (SysExView message, int offset, int count);

// The checksum of length bytes: their XOR masked to 7 bits; 0 for null.
juce::uint8 sysExChecksum (const juce::uint8* bytes, int length);

// True when the frame's byte before its last equals the checksum of all bytes
// before that one. Frames of 5 bytes or fewer never pass.
bool hasValidSysExChecksum (SysExView message);

// True when the bytes start F0 00 01 74 and hold at least a model and a
// function byte.
bool hasMakerHeader (SysExView message);

// True, with the model byte, when the message starts with the maker header.
bool getDeviceSysExModel (SysExView message, juce::uint8& model);

// The text from offset up to the first zero byte (or F7, which ends every
// frame), never past the end of the message. Bytes map one to one onto
// characters 0..255. Empty when offset is outside the message.
juce::String getStringFromSysEx (SysExView message, int offset);

// User text made safe to place in a payload: every character outside the
// printable 7-bit range 0x20..0x7E becomes a blank.
juce::String toSysExText (const juce::String& text);

// Copies text into dest as exactly size bytes of 7-bit printable ASCII (see
// toSysExText), padded with padByte when the text is shorter.
void copySysExText (const juce::String& text, juce::uint8* dest, int size, juce::uint8 padByte);
