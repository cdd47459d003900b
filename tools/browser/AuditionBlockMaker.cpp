/*
 * Copies the chosen channel into its own buffer, then fades, levels and shapes it there before
 * building the block, so the record stays unchanged and the next call overwrites the buffer.
 */
#include "tools/browser/AuditionBlockMaker.h"

#include "ir/core/DeviceBlockExport.h"
#include "ir/core/IRRecord.h"
#include "tools/batch/DeviceImageMaker.h"

namespace
{
// The name a block gets when its IR has none, as every export names it.
const char* const emptyBlockName = "EMPTY";
} // namespace

AuditionBlockMaker::AuditionBlockMaker() : samples (IRGeometry::bufferLength) {}

bool AuditionBlockMaker::makeBlock (const IRRecord& record, ProcessingMode mode, OutputFormat format, IRDataBlock& block)
{
    auto* x = samples.data();
    record.getChosenChannel().copyTo (x, (int) samples.size());

    if (record.fileType == IRFileType::wav)
    {
        const auto fadeAt = record.getFileLengthAt48k();
        conditioner.fadeOut (x, fadeAt < IRConditioner::maxFadeEnd ? fadeAt : record.length);
    }

    normaliseEnergy (x, record.length);

    const auto isIrFile = record.fileType == IRFileType::ir || record.fileType == IRFileType::irx;
    // The processed mark counts for IR and IRX files only; a WAV or a dump gets the mode whatever
    // its record says.
    if (! (isIrFile && record.isProcessed))
        applyProcessingMode (conditioner, x, mode);

    return buildDeviceBlock (x, record.name.isEmpty() ? juce::String (emptyBlockName) : record.name, format, conditioner, converter, block);
}
