#pragma once

#include "base/IRGeometry.h"

#include <juce_core/juce_core.h>

// The unit's image of one cabinet IR: 8192 bytes, read as 2048 little-endian
// 32-bit words.
//   bytes 0..30   the name, 31 characters of one byte each, space padded
//   byte 31       the flag (top byte of word 7): bit 7 set means the samples
//                 are 32-bit floats (0x80), 0xA0 that they are floats in the
//                 scrambled high-resolution form; bit 7 clear means signed
//                 32-bit fixed point (value x 2^-31)
//   words 8..2047 2040 samples
// A plain value; the functions below are stateless.
struct IRDataBlock
{
    static constexpr int numBytes = IRGeometry::blockBytes;
    static constexpr int numWords = IRGeometry::blockWords;
    static constexpr int nameLength = 31;
    static constexpr int flagByte = 31;
    static constexpr int firstSampleWord = IRGeometry::blockHeaderWords;
    static constexpr int numSamples = numWords - firstSampleWord; // 2040

    static constexpr juce::uint8 floatFlag = 0x80;
    static constexpr juce::uint8 lumaspanFlag = 0xA0;

    juce::uint32 getWord (int index) const noexcept;
    void setWord (int index, juce::uint32 value) noexcept;

    juce::uint8 getFlag() const noexcept { return bytes[flagByte]; }
    bool hasFloatSamples() const noexcept { return (bytes[flagByte] & floatFlag) != 0; }
    bool isLumaspan() const noexcept { return bytes[flagByte] == lumaspanFlag; }

    void clear() noexcept { std::fill (std::begin (bytes), std::end (bytes), juce::uint8 (0)); }

    juce::uint8 bytes[numBytes] = {};
};

// Name (as toStoredIRName gives it, first 31 characters, space padded), flag
// 0x80 and samples[0..2039] as floats. False when either pointer is null.
bool packIRBlock (const double* samples, const juce::String& name, IRDataBlock* block);

// Writes the name into bytes 0..30 as packIRBlock does; the flag stays.
bool setIRBlockName (IRDataBlock* block, const juce::String& name);

// Bytes 0..30 up to the first zero, trimmed at both ends; empty when byte 0
// is not printable ASCII. False only for a null block.
bool unpackIRBlockName (const IRDataBlock* block, juce::String& name);

// out[0..2039] from words 8..2047 (floats or fixed point by the flag), then
// out[2040..2047] = 0. out holds 2048 doubles.
bool unpackIRBlockSamples (const IRDataBlock* block, double* out);

// A raw-IR dump holds this many float samples.
static constexpr int rawIRNumSamples = IRGeometry::rawDumpSamples;

// 8192 words holding float bit patterns to doubles.
bool convertRawIRSamples (const juce::uint32* words, double* out);
// 8192 doubles to floats.
bool convertSamplesToFloat (const double* samples, float* out);

// The XOR of count words; 0 for null or a count below 1.
juce::uint32 xorWords32 (const juce::uint32* words, int count);
// The XOR of a block's 2048 words, the image checksum of its SysEx form.
juce::uint32 xorWords32 (const IRDataBlock& block);
