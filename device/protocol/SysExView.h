#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// A read-only look at the bytes of one received or built SysEx frame, whether
// they sit in a MIDI message or in a plain byte block. It never owns the bytes;
// keep the source alive while the view is used. Every reader in the protocol
// library bounds itself by size, so a view may hold anything, even nothing.
struct SysExView
{
    const juce::uint8* data = nullptr;
    int size = 0;

    SysExView() = default;
    SysExView (const juce::uint8* bytes, int numBytes) noexcept
        : data (bytes), size (bytes != nullptr && numBytes > 0 ? numBytes : 0) {}
    SysExView (const juce::MidiMessage& message) noexcept // NOLINT: implicit by design
        : SysExView (message.getRawData(), message.getRawDataSize())
    {
    }
    SysExView (const juce::MemoryBlock& block) noexcept // NOLINT: implicit by design
        : SysExView (static_cast<const juce::uint8*> (block.getData()), static_cast<int> (block.getSize()))
    {
    }

    // The byte at index, or 0 when index lies outside the frame.
    juce::uint8 operator[] (int index) const noexcept
    {
        return index >= 0 && index < size ? data[index] : juce::uint8 (0);
    }

    // True when the bytes start with 0xF0 and hold more than minimumLength bytes.
    bool startsSysEx (int minimumLength) const noexcept { return size > minimumLength && data[0] == 0xF0; }

    // The function byte (offset 5) of a frame, or -1 when there is none.
    int functionId() const noexcept { return startsSysEx (5) ? data[5] : -1; }

    // The model byte (offset 4), or -1 when the frame is too short.
    int modelByte() const noexcept { return startsSysEx (5) ? data[4] : -1; }
};
