/*
 * Converts between byte vectors and JUCE messages or blocks, and builds frames with a right or a
 * wrong checksum for the protocol tests.
 */
#pragma once

#include "device/protocol/SysExFrame.h"

#include <gtest/gtest.h>

#include <vector>

using Bytes = std::vector<juce::uint8>;

inline Bytes bytesOf (const juce::MidiMessage& message)
{
    return Bytes (message.getRawData(), message.getRawData() + message.getRawDataSize());
}

inline Bytes bytesOf (const juce::MemoryBlock& block)
{
    auto* data = static_cast<const juce::uint8*> (block.getData());
    return Bytes (data, data + block.getSize());
}

inline juce::MidiMessage messageOf (const Bytes& bytes)
{
    return juce::MidiMessage (bytes.data(), static_cast<int> (bytes.size()));
}

// A frame from the unit: header, payload, a correct checksum and F7.
inline juce::MidiMessage deviceFrame (int model, int function, const Bytes& payload)
{
    juce::MidiMessage message;
    // The frame comes from the program's own builder, so it follows any change to the header or
    // checksum.
    buildSysExMessage (message, function, payload.data(), static_cast<int> (payload.size()), static_cast<juce::uint8> (model));
    return message;
}

// The same frame with its checksum byte spoiled.
inline juce::MidiMessage withBadChecksum (const juce::MidiMessage& message)
{
    auto bytes = bytesOf (message);
    // The checksum stands just before F7. Flipping its lowest bit keeps it under 0x80, so it is
    // wrong but still a data byte.
    bytes[bytes.size() - 2] ^= 0x01;
    return messageOf (bytes);
}
