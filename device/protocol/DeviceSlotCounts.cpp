#include "device/protocol/DeviceSlotCounts.h"

#include "device/protocol/DeviceCapabilities.h"
#include "device/protocol/DeviceModel.h"

namespace
{
// Firmware up to this major version had fixed slot counts.
constexpr juce::uint32 lastFixedSlotFirmware = 19;
// Assumed for a third-generation unit whose system information is unknown.
constexpr int unknownV3TotalSlots = 4096;
// What an identified unit of the older models, or of a model the program
// does not know, offers.
constexpr int identifiedUnitScratchPads = 4;
} // namespace

int getUserCabSlotCount (const DeviceInfo& info, const SystemInfo* system)
{
    const auto& caps = getDeviceCapabilities (info.modelByte);
    if (! caps.hasUserCabSlots)
        return 0;
    if (caps.fixedFirmwareUserCabSlots > 0 && info.majorVersion <= lastFixedSlotFirmware)
        return caps.fixedFirmwareUserCabSlots;
    return system != nullptr ? system->userCabSlots : caps.userCabSlotsWithoutSystemInfo;
}

int getScratchPadCount (int model, const DeviceInfo* identified)
{
    const auto& caps = getDeviceCapabilities (model);
    if (identified == nullptr || caps.thirdGeneration)
        return caps.scratchPads;
    if (identified->majorVersion < caps.singleScratchPadBelowFirmware)
        return 1;
    return identifiedUnitScratchPads;
}

int getTotalCabSlotCount (const DeviceInfo& info, const SystemInfo* system)
{
    if (! isThirdGenerationModel (info.modelByte))
        return getUserCabSlotCount (info, system);

    if (system == nullptr)
        return unknownV3TotalSlots;

    return static_cast<juce::uint16> (system->userCabSlots + system->factoryCabSlots);
}

int getPresetDumpMessageCount (int model)
{
    return getDeviceCapabilities (model).presetDumpMessages;
}

int getCabImageMessageCount (int model)
{
    return getDeviceCapabilities (model).thirdGeneration ? 10 : 66;
}
