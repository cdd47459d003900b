#pragma once

#include "ir/core/IRConditioner.h"
#include "ir/core/IRDataBlock.h"
#include "ir/core/IRExportOptions.h"
#include "ir/core/LumaspanConverter.h"

#include <juce_core/juce_core.h>

#include <vector>

struct IRRecord;

/** Auto Trim or Min Phase on 16384 samples in place; None does nothing. */
void applyProcessingMode (IRConditioner& conditioner, double* samples, ProcessingMode mode);

/** The steps from one channel of a loaded IR to a device image file, shared by
    the tools that write an image per channel. It owns its conditioner,
    Lumaspan converter and buffers, allocated once, so a worker takes no lock
    of the mix engine. One thread at a time. */
class DeviceImageMaker
{
public:
    DeviceImageMaker();

    /** The channel's 16384 samples, ready to be worked on in place. */
    double* loadChannel (const IRRecord& record, int channel);

    /** Auto Trim or Min Phase, in place; None does nothing. */
    void applyProcessing (ProcessingMode mode);
    void fadeOut (int end) { conditioner.fadeOut (samples.data(), end); }

    /** Packs a copy of the samples into a block with the name in the format
        (faded and converted for Lumaspan); the samples stay as they are. */
    bool buildBlock (const juce::String& irName, OutputFormat format);
    /** The block as the image of the model, placed in no slot. */
    bool encodeImage (juce::uint8 model);
    const juce::MemoryBlock& getImage() const noexcept { return image; }

    /** "_L" and "_R" for the channels of a stereo record, else empty. */
    static juce::String channelSuffix (const IRRecord& record, int channel);
    /** name + suffix, shortened so the suffix ends the block's name field. */
    static juce::String makeChannelIRName (const juce::String& name, const juce::String& suffix);

private:
    IRConditioner conditioner;
    LumaspanConverter converter;
    std::vector<double> samples, output;
    IRDataBlock block;
    juce::MemoryBlock image;
};
