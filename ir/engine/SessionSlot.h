#pragma once

#include "base/IRGeometry.h"
#include "base/ZeroedAllocator.h"
#include "ir/core/IRMetadata.h"
#include "ir/engine/SlotParameters.h"

/** One slot record of the session: its mixer settings, what the IR loader told
    about the IR, and three sample buffers of the IR at 48 kHz. Guarded by the
    session's lock; it has none of its own. */
struct SessionSlot
{
    /** Every buffer holds this many samples. */
    static constexpr int bufferLength = IRGeometry::bufferLength;

    /** Buffers by getSlotBuffer index. */
    static constexpr int sourceBuffer = 0;
    static constexpr int conditionedBuffer = 1;
    static constexpr int processedBuffer = 2;

    SlotParameters parameters;
    bool isProcessed = false;
    bool isFileDataLoaded = false;
    int channel = 1;
    bool isRawDump = false;
    int length = 0;
    /** The IR as loaded, faded and at unit energy, and as the mix engine left it. */
    ZeroedSamples buffers[3] = { ZeroedSamples (bufferLength), ZeroedSamples (bufferLength), ZeroedSamples (bufferLength) };
    bool hasMetadata = false;
    IRMetadata metadata;
    /** Goes up whenever the buffers are filled or cleared, so a reload of the same
        file counts as a change although the settings are equal. */
    juce::uint32 contentVersion = 0;

    /** Empties the slot and gives it an empty slot's settings. The metadata texts
        stay (hasMetadata hides them). */
    void reset (int slotNumber, ProcessingMode defaultProcessingMode);
    /** reset for a slot just made, whose buffers are zero already: they are
        left unwritten, so that a new session uses no page of them. */
    void resetNew (int slotNumber, ProcessingMode defaultProcessingMode);
};
