/*
 * Returns a record to its unloaded state and works out a source's length at 48 kHz.
 */
#include "ir/core/IRRecord.h"

#include "base/IRGeometry.h"

#include <cmath>
#include <limits>

void IRRecord::reset()
{
    path.clear();
    name.clear();
    fileType = IRFileType::none;
    ok = false;
    errorCode = IRErrorCode::none;
    isWavSource = false;
    isProcessed = false;
    isFileDataLoaded = false;
    isStereo = false;
    isRawDump = false;
    channel = leftChannel;
    length = 0;
    fileLength = 0;
    sampleRate = 0.0;
    channelCount = 0;
    left.clear();
    right.clear();
    rawSyx.reset();
}

int IRRecord::getFileLengthAt48k() const noexcept
{
    if (! (sampleRate > 0.0) || sampleRate == IRGeometry::sampleRate)
        return fileLength;

    // Rounded up so that a partial last sample still counts: 44101 samples at 44100 Hz give
    // 48001.09, so 48002. The cap keeps the cast within int.
    const auto converted = std::ceil (fileLength * IRGeometry::sampleRate / sampleRate);
    return static_cast<int> (juce::jmin (converted, (double) std::numeric_limits<int>::max()));
}
