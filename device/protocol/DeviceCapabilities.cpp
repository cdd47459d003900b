#include "device/protocol/DeviceCapabilities.h"

namespace
{
// Firmware with fixed user cab slot counts: 100 on the first model of the
// second generation, 512 on its larger models.
constexpr int fixedSlotsModel3 = 100;
constexpr int fixedSlotsMaxModels = 512;
constexpr juce::uint32 singleScratchPadFirmware = 15;
} // namespace

const DeviceCapabilities deviceCapabilities[] = {
    // model, mute at quit, driver and firmware, scratch-pad names, third generation, user cab slots,
    // fixed firmware's user cab slots, user cab slots without system information, scratch pads,
    // single scratch pad below firmware
    { 3, true, true, true, false, true, fixedSlotsModel3, 0, 4, singleScratchPadFirmware },
    { 6, true, true, true, false, true, fixedSlotsMaxModels, 0, 4, singleScratchPadFirmware },
    { 7, true, true, true, false, true, fixedSlotsMaxModels, 0, 4, singleScratchPadFirmware },
    { 8, false, false, true, false, true, 0, fixedSlotsMaxModels, 4, 0 },
    { 16, true, true, false, true, true, 0, 0, 16, 0 },
    { 17, true, true, false, true, true, 0, 0, 16, 0 },
    { -1, false, false, false, false, false, 0, 0, 0, 0 },
};

const DeviceCapabilities& getDeviceCapabilities (int model)
{
    auto* row = deviceCapabilities;
    while (row->model != -1 && row->model != model)
        ++row;
    return *row;
}
