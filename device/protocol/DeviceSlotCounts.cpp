#include "device/protocol/DeviceSlotCounts.h"

#include "device/protocol/DeviceModel.h"

namespace
{
// Firmware up to this major version had fixed slot counts.
constexpr juce::uint32 lastFixedSlotFirmware = 19;
constexpr int fixedSlotsModel3 = 100;
constexpr int fixedSlotsMaxModels = 512;
// Assumed for a third-generation unit whose system information is unknown.
constexpr int unknownV3TotalSlots = 4096;

int userCount (const SystemInfo* system)
{
    return system != nullptr ? system->userCabSlots : 0;
}
} // namespace

int getUserCabSlotCount (const DeviceInfo& info, const SystemInfo* system)
{
    const auto fixedFirmware = info.majorVersion <= lastFixedSlotFirmware;

    switch (info.modelByte)
    {
        case 3:
            return fixedFirmware ? fixedSlotsModel3 : userCount (system);
        case 6:
        case 7:
            return fixedFirmware ? fixedSlotsMaxModels : userCount (system);
        case 8:
            return system != nullptr ? system->userCabSlots : fixedSlotsMaxModels;
        case 16:
        case 17:
            return userCount (system);
        default:
            return 0;
    }
}

int getTotalCabSlotCount (const DeviceInfo& info, const SystemInfo* system)
{
    if (! isThirdGenerationModel (info.modelByte))
        return getUserCabSlotCount (info, system);

    if (system == nullptr)
        return unknownV3TotalSlots;

    return static_cast<juce::uint16> (system->userCabSlots + system->factoryCabSlots);
}

bool isSecondGenModel (int model)
{
    return model == 3 || model == 6 || model == 7 || model == 8;
}

int getPresetDumpMessageCount (int model)
{
    switch (model)
    {
        case 3:
        case 5:
        case 10:
            return 34;
        case 6:
        case 7:
        case 8:
            return 66;
        case 16:
            return 18;
        case 17:
            return 10;
        default:
            return -1;
    }
}

int getCabImageMessageCount (int model)
{
    return model == 16 || model == 17 ? 10 : 66;
}
