#include "device/protocol/DeviceCapabilities.h"

namespace
{
// Firmware with fixed user cab slot counts: 100 on the first model of the
// second generation, 512 on its larger models.
constexpr int fixedSlotsModel3 = 100;
constexpr int fixedSlotsMaxModels = 512;
constexpr juce::uint32 singleScratchPadFirmware = 15;
// Firmware that takes a DI box beside the microphone on the second generation.
constexpr int micAndDIFirmware = 18;
// The compact third-generation unit offers one bank of user cabs.
constexpr int oneBankOfUserCabs = 1024;
} // namespace

const DeviceCapabilities deviceCapabilities[] = {
    // model, mute at quit, driver and firmware, scratch-pad names, third generation, user cab slots,
    // fixed firmware's user cab slots, user cab slots without system information, scratch pads,
    // single scratch pad below firmware, refuses old firmware, mic and DI from firmware, user cab banks,
    // offered user cab slots, single-byte cab slot, split cab slot, cab image file size,
    // preset dump messages, cab block locations, scratch-pad cab source, Performance block
    { 3, true, true, true, false, true, fixedSlotsModel3, 0, 4, singleScratchPadFirmware, true, micAndDIFirmware, 1, 0, true, false, 10904, 34, 0, 0, false },
    { 5, false, false, false, false, false, 0, 0, 0, 0, false, -1, 1, 0, false, false, 0, 34, 0, 0, false },
    { 6, true, true, true, false, true, fixedSlotsMaxModels, 0, 4, singleScratchPadFirmware, true, micAndDIFirmware, 1, 0, false, true, 10905, 66, 0, 0, false },
    { 7, true, true, true, false, true, fixedSlotsMaxModels, 0, 4, singleScratchPadFirmware, true, micAndDIFirmware, 1, 0, false, true, 10905, 66, 0, 0, false },
    { 8, false, false, true, false, true, 0, fixedSlotsMaxModels, 4, 0, false, -1, 1, 0, false, true, 10905, 66, 0, 0, false },
    { 10, false, false, false, false, false, 0, 0, 0, 0, false, -1, 1, 0, false, false, 0, 34, 0, 0, false },
    { 16, true, true, false, true, true, 0, 0, 16, 0, false, 0, 2, 0, false, false, 10345, 18, 4, 5, true },
    { 17, true, true, false, true, true, 0, 0, 16, 0, false, -1, 1, oneBankOfUserCabs, false, false, 10345, 10, 2, 4, false },
    { -1, false, false, false, false, false, 0, 0, 0, 0, false, -1, 1, 0, false, false, 0, -1, 0, 0, false },
};

const DeviceCapabilities& getDeviceCapabilities (int model)
{
    auto* row = deviceCapabilities;
    while (row->model != -1 && row->model != model)
        ++row;
    return *row;
}
