/*
 * Keeps a copy of what a preset job read and decodes it on request into the preset's number and
 * name and a label for each cab. collect has to succeed before the getters have that job's data to
 * work on. The cab lookup joins two sources: the channel comes from the block's description, the
 * bank and slot values from the parameter list.
 */
#include "device/transactions/V3PresetData.h"

#include "base/OutsideText.h"
#include "device/protocol/DeviceCapabilities.h"
#include "device/protocol/V3BlockNames.h"

namespace
{
// Offsets in the preset data and in the cab block's description.
constexpr int presetSecondValueOffset = 8;
constexpr int presetNameOffset = 16;
constexpr int presetNameBytes = 32;
constexpr int channelIndexOffset = 16;
constexpr int parametersPerChannelOffset = 28;

// Least significant byte first, so 0x34 0x12 reads as 0x1234. The offset is not checked; the
// caller keeps both bytes inside the block.
juce::uint16 read16 (const juce::uint8* bytes, int offset)
{
    return static_cast<juce::uint16> (bytes[offset] | (bytes[offset + 1] << 8));
}

juce::uint32 read32 (const juce::uint8* bytes, int offset)
{
    return static_cast<juce::uint32> (read16 (bytes, offset)) | (static_cast<juce::uint32> (read16 (bytes, offset + 2)) << 16);
}
} // namespace

bool V3PresetData::collect (const V3CommThread& worker)
{
    // False while a job runs, with the earlier copy left as it was. True does not say that the job
    // succeeded; the worker's getOutcome tells that.
    return worker.getPresetData (presetBlock, cabBlockInfo, cabBlockParameters, workerPresetValue);
}

void V3PresetData::clear()
{
    *this = {};
}

juce::uint16 V3PresetData::getCabBlockId() const
{
    return read16 (cabBlockInfo, 0);
}

void V3PresetData::getCurrentPresetNumber (juce::uint16& number, juce::uint16& second) const
{
    number = static_cast<juce::uint16> (read16 (presetBlock, 0) + workerPresetValue);
    second = read16 (presetBlock, presetSecondValueOffset);
}

juce::String V3PresetData::getPresetName() const
{
    if (! juce::CharacterFunctions::isPrintable (static_cast<juce::juce_wchar> (presetBlock[presetNameOffset])))
        return {};
    return textFromOutsideBytes (presetBlock + presetNameOffset, presetNameBytes);
}

bool V3PresetData::getPresetCabInfo (int model, const V3PresetData::SlotLabeller& labeller, CabEasySetupInfo& info) const
{
    const auto& capabilities = getDeviceCapabilities (model);
    if (! capabilities.thirdGeneration || cabBlockParameters.blockId == 0)
        return false;

    const auto channel = read32 (cabBlockInfo, channelIndexOffset);
    // Widened so that the product of two 32-bit values from the unit cannot wrap and slip past the
    // range check.
    const auto perChannel = static_cast<juce::uint64> (read32 (cabBlockInfo, parametersPerChannelOffset));
    // A cab block holds four cabs; some units show fewer of them.
    const auto shownCabs = capabilities.cabBlockLocations;

    // The bank of cab i sits at channel * perChannel + i, its slot 4 further on.
    const auto first = channel * perChannel;
    const auto lastNeeded = first + cabsPerBlock + static_cast<juce::uint64> (shownCabs) - 1;
    // With channel 1, 40 parameters per channel and two shown cabs, first is 40 and lastNeeded 45,
    // so at least 46 values are required. Failing here leaves info untouched.
    if (channel >= numChannelLetters || lastNeeded >= static_cast<juce::uint64> (cabBlockParameters.values.size()))
        return false;

    juce::String blockName;
    getV3BlockName (model, getCabBlockId(), blockName);
    const auto blockText = blockName + ": " + juce::String::charToString (static_cast<juce::juce_wchar> ('A' + channel));

    for (int i = 0; i < CabEasySetupInfo::numLocations; ++i)
    {
        // Locations beyond the shown cabs are marked as used too, and keep "--" as their cab.
        info.used[i] = true;
        info.label[i] = blockText + "-" + juce::String (i + 1);
        info.currentCab[i] = "--";

        if (i >= shownCabs)
            continue;

        const auto position = static_cast<int> (first) + i;
        juce::String name, label;
        labeller (cabBlockParameters.values[position], cabBlockParameters.values[position + cabsPerBlock], name, label);
        info.currentCab[i] = label + ": " + name;
    }
    return true;
}
