#pragma once

#include "device/protocol/DeviceModel.h"
#include "device/protocol/SysExView.h"

#include <juce_core/juce_core.h>

// Cuts a block of concatenated SysEx frames (an IR image, a .syx file) into
// its frames, one at a time. A frame runs from a header to its first F7;
// bytes between frames are skipped, and so are bytes after the last frame
// (the read position then reaches the data size). A header followed by
// another F0 or by the data's end before any F7 is a cut-off frame and is
// never handed out: at the data's end it stops the cutting with the read
// position before it. So a stream whose frames are all whole yields exactly
// getMessageCount frames and ends with the read position at the data size.
// One owner, no locking.
class SysExStreamBuffer
{
public:
    // Header pattern choices for load's model argument.
    static constexpr int anyHeaderModel = 0xFF; // frames start at any F0
    // The byte no unit has: frames start F0 00 01 74, any model.
    static constexpr int anyMakerModel = noDeviceModel;

    // Copies size bytes and picks the header pattern from the low 8 bits of
    // model: anyHeaderModel, anyMakerModel, or F0 00 01 74 <model>. False,
    // keeping what was held, when bytes is null.
    bool load (const void* bytes, size_t size, int model);
    // The same, cutting the bytes where they lie instead of a copy: for data
    // read once and decoded at once, such as a file's bytes. They must stay
    // as they are until the next load, view or release.
    bool view (const void* bytes, size_t size, int model);

    // Appends the next whole frame to out and moves past it. False when no
    // whole frame is left; out is never touched then.
    bool nextMessage (juce::MemoryBlock& out);
    // The same without a copy: out views the frame inside the held bytes and
    // stays valid until the next load or release.
    bool nextMessage (SysExView& out);

    void rewind() noexcept { readPosition = 0; }
    int getReadPosition() const noexcept { return readPosition; }
    int getDataSize() const noexcept { return dataSize; }
    // The number of headers in the data.
    int getMessageCount() const noexcept { return messageCount; }
    void release();

private:
    // At most five header bytes: F0, the maker's three and the model.
    static constexpr int maxPatternSize = 5;

    bool startCutting (const juce::uint8* bytes, size_t size, int model);
    int countMessages() const;
    // The first header starting at or after from and no later than lastStart;
    // -1 when there is none. Linear in the bytes searched.
    int findPattern (int from, int lastStart) const;
    int findPattern (int from) const;
    // Where the frame whose body starts at from ends: its F7, or an F0 that
    // comes first; the data's size when there is neither.
    int frameEnd (int from) const;

    juce::uint8 pattern[maxPatternSize] = {};
    int patternSize = 0;
    // The copy load keeps; a view leaves it empty.
    juce::MemoryBlock copy;
    const juce::uint8* data = nullptr;
    int dataSize = 0;
    int messageCount = 0;
    int readPosition = 0;
};
