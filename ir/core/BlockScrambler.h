#pragma once

#include "base/IRGeometry.h"

#include <juce_core/juce_core.h>

// The block scrambler of the Lumaspan device blocks and of the samples of .ir
// files: an XTEA encipherment (32 cycles) of 8-byte blocks, each read as two
// little-endian 32-bit words. One call starts from the format's key and adds 1
// to each key word after every block, so equal blocks scramble differently.
//
// The key is a constant of the file format, written into the program; the
// scrambling only obscures the samples and protects nothing. Stateless: the
// key schedule lives on the caller's stack.
static constexpr juce::uint32 scramblerKey[4] = { 0x51756172u, 0x76656c20u, 0x54617672u, 0x696e2033u };

// Bytes of a device IR block, its flag byte and its first scrambled word.
static constexpr int scrambledBlockBytes = IRGeometry::blockBytes;
static constexpr int scrambledBlockFlagByte = 31;
static constexpr juce::uint8 scrambledBlockFlag = 0xA0;
static constexpr int scrambledBlockFirstWord = IRGeometry::blockHeaderWords;
// Samples of an .ir file: 8192 floats, 4096 blocks.
static constexpr int irFileSampleBytes = IRGeometry::irFileSampleBytes;

// Enciphers / deciphers one block (v[0] the first half) with the given key.
void scrambleBlock (juce::uint32 v[2], const juce::uint32 key[4]);
void unscrambleBlock (juce::uint32 v[2], const juce::uint32 key[4]);

// Marks an 8192-byte device block as Lumaspan (flag byte 0xA0) and scrambles
// its words 8 to 2047 in place. False for a null block.
bool scrambleIRBlock (juce::uint8* block);
// Undoes scrambleIRBlock's scrambling of words 8 to 2047; the flag stays.
bool unscrambleIRBlock (juce::uint8* block);

// Scrambles / unscrambles the 32768 sample bytes of an .ir file in place.
bool scrambleIrSamples (juce::uint8* samples);
bool unscrambleIrSamples (juce::uint8* samples);
