/*
 * Turns one channel of a loaded IR into a .syx image in steps that share member buffers:
 * loadChannel fills samples, applyProcessing changes them in place, buildBlock makes block from
 * them, and encodeImage writes block into image. Each step takes what the one before it left, so
 * the order matters.
 */
#include "tools/batch/DeviceImageMaker.h"

#include "device/protocol/DeviceRecords.h"
#include "ir/core/DeviceBlockExport.h"
#include "ir/core/IRNameHelpers.h"
#include "ir/core/IRRecord.h"
#include "ir/core/IRSyxImage.h"

DeviceImageMaker::DeviceImageMaker()
    : samples (IRGeometry::bufferLength), output (IRGeometry::bufferLength)
{
    image.ensureSize (maxSyxImageSize);
}

double* DeviceImageMaker::loadChannel (const IRRecord& record, int channel)
{
    const auto& source = channel == 1 ? record.right : record.left;
    source.copyTo (samples.data(), IRGeometry::bufferLength);
    return samples.data();
}

void applyProcessingMode (IRConditioner& conditioner, double* samples, ProcessingMode mode)
{
    // A mode other than these two leaves the samples as they are.
    if (mode == ProcessingMode::autoTrim)
        trimPreDelay (samples);
    else if (mode == ProcessingMode::minimumPhase)
        conditioner.makeMinimumPhase (0.0, samples);
}

void DeviceImageMaker::applyProcessing (ProcessingMode mode)
{
    applyProcessingMode (conditioner, samples.data(), mode);
}

bool DeviceImageMaker::buildBlock (const juce::String& irName, OutputFormat format)
{
    // The block is built from a copy, so samples keeps the processed channel for another
    // buildBlock call.
    std::copy (samples.begin(), samples.end(), output.begin());
    return buildDeviceBlock (output.data(), padIRName (irName, false), format, conditioner, converter, block);
}

bool DeviceImageMaker::encodeImage (juce::uint8 model)
{
    DeviceInfo device;
    device.modelByte = model;
    return encodeIRBlockToSyx (block, LocationKind::none, 0, device, nullptr, image);
}

juce::String DeviceImageMaker::channelSuffix (const IRRecord& record, int channel)
{
    if (! record.isStereo)
        return {};
    return channel == 0 ? "_L" : "_R";
}

juce::String DeviceImageMaker::makeChannelIRName (const juce::String& name, const juce::String& suffix)
{
    // The name is cut, never the suffix: "_L" leaves it nameLength - 2 characters.
    const auto room = IRDataBlock::nameLength - suffix.length();
    return toStoredIRName (name).substring (0, room) + suffix;
}
