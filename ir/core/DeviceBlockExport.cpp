/*
 * Chains the conditioner, converter, packer and scrambler over one caller-owned buffer, stopping
 * at the first failure.
 */
#include "ir/core/DeviceBlockExport.h"

#include "ir/core/BlockScrambler.h"
#include "ir/core/IRConditioner.h"
#include "ir/core/LumaspanConverter.h"

#include <algorithm>
#include <cmath>

bool buildDeviceBlock (double* samples, const juce::String& name, OutputFormat format, const IRConditioner& conditioner, LumaspanConverter& converter, IRDataBlock& block)
{
    if (samples == nullptr)
        return false;

    const auto lumaspan = format == OutputFormat::lumaspan;

    if (lumaspan)
    {
        conditioner.fadeOut (samples, IRGeometry::keptSamples);

        if (! converter.convert (samples))
            return false;
    }

    // A NaN or infinity would reach the unit as a sample it cannot play.
    if (! std::all_of (samples, samples + IRDataBlock::numSamples, [] (double v)
                       { return std::isfinite (v); }))
        return false;

    // A failure before this point leaves the caller's block as it was; after it, the old content
    // is gone.
    block.clear();

    if (! packIRBlock (samples, name, &block))
        return false;

    // Scrambling works in place on the packed bytes, so it comes last; other formats return true
    // unscrambled.
    return ! lumaspan || scrambleIRBlock (block.bytes);
}
