/*
 * Returns a slot to its empty state; reset zeroes the buffers first, then leaves everything else
 * to resetNew.
 */
#include "ir/engine/SessionSlot.h"

#include <algorithm>

void SessionSlot::reset (int slotNumber, ProcessingMode defaultProcessingMode)
{
    for (auto& buffer : buffers)
        std::fill (buffer.begin(), buffer.end(), 0.0);
    resetNew (slotNumber, defaultProcessingMode);
}

void SessionSlot::resetNew (int slotNumber, ProcessingMode defaultProcessingMode)
{
    parameters.index = slotNumber;
    parameters.path.clear();
    parameters.name.clear();
    parameters.isWavSource = false;
    parameters.resetMixerSettings (defaultProcessingMode);
    isProcessed = false;
    isFileDataLoaded = false;
    isRawDump = false;
    hasMetadata = false;
    length = 0;
    channel = 1;
    // Counts on instead of returning to 0, so a version remembered earlier no longer matches.
    ++contentVersion;
}
