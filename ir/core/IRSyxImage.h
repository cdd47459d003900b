#pragma once

#include "device/protocol/DeviceRecords.h"
#include "ir/core/IRDataBlock.h"

// The SysEx form of an IR block (a cab-IR image: CABIR_START, the block's
// 2048 words in CABIR_DATA messages, CABIR_END with the XOR of the words) and
// the decoders of .syx files, which also read the unit's raw-IR dumps
// (RAWIR_START/DATA/END carrying 8192 float samples). Stateless; any thread.
// No function reads past the data it is given or writes past the capacity of
// the buffer it fills.

// Where an image is meant to land on the unit.
enum class LocationKind
{
    none = 0, // files written by the batch tools
    scratchPad = 1,
    userCab = 2,
};

// Bytes of the whole cab-IR image for a model: 10904 for model 3, 10905 for
// 6 to 8, 10345 for 16 and 17, 0 for any model that takes no IR image.
int getSyxImageSize (int model);
// The largest of those.
static constexpr int maxSyxImageSize = 10905;

// The slot number the START message carries. Scratch pads are numbered after
// all cab slots of the unit (getTotalCabSlotCount); a null system means the
// unit's slot counts are unknown.
juce::uint16 slotNumberFor (const DeviceInfo& device, const SystemInfo* system, LocationKind kind, int n);

// The image of block for the model in device, at the location kind and n,
// replacing out. False, out untouched, when a message cannot be built (a
// slot the model's START cannot carry, for one).
bool encodeIRBlockToSyx (const IRDataBlock& block, LocationKind kind, int n, const DeviceInfo& device, const SystemInfo* system, juce::MemoryBlock& out);

// The image of block for model with an explicit slot number.
bool buildCabIRImage (const IRDataBlock& block, int slot, juce::uint8 model, juce::MemoryBlock& out);

// Decoders. data must start with the maker header; its model byte (byte 4)
// picks the frames that belong to the image. Every frame needs a valid
// checksum; START and END may each appear once, and when present the word
// count and the XOR must agree; a cut-off frame, an unknown function or more
// words than capacity fail. On success out holds the decoded words (native
// order) followed by zeros up to capacity, numWords (if given) their count
// and slot (if given) START's slot, or -1 without a START. On failure out may
// hold part of an image.
bool decodeCabIRSyx (const void* data, size_t size, juce::uint32* out, int capacity, int* numWords = nullptr, int* slot = nullptr);
bool decodeRawIRSyx (const void* data, size_t size, juce::uint32* out, int capacity, int* numWords = nullptr);

// A cab-IR image into a block (2048 words).
bool decodeCabIRSyx (const void* data, size_t size, IRDataBlock& block, int* slot = nullptr);
bool decodeCabIRSyx (const juce::MemoryBlock& data, IRDataBlock& block, int* slot = nullptr);

// Rewrites the IR name inside a cab-IR image: decodes it, sets the name and
// encodes it again for the file's model, keeping its flag, samples and slot
// field. data becomes the model's full image. False, data unchanged, when
// the image does not decode or its model takes no IR image.
bool renameSyxIR (juce::MemoryBlock& data, const juce::String& name);

// The name stored in a cab-IR image (see unpackIRBlockName).
bool readSyxIRName (const juce::MemoryBlock& data, juce::String& name);
