#include "device/protocol/DeviceCapabilities.h"
#include "device/protocol/DeviceModel.h"
#include "device/protocol/DeviceSlotCounts.h"
#include "device/protocol/SysExFieldLayout.h"
#include "device/protocol/V3BlockNames.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// The model sets the program acts on, checked against every known model (and
// the byte of no model), so a wrong cell in the table shows here.
TEST (DeviceCapabilities, ModelSetsOfEveryKnownModel)
{
    const std::set<int> muted { 3, 6, 7, 16, 17 };
    const std::set<int> scratchPadNames { 3, 6, 7, 8 };
    const std::set<int> thirdGeneration { 16, 17 };
    const std::set<int> firmwareChecked { 3, 6, 7 };

    std::vector<int> models { noDeviceModel };
    for (auto* row = deviceModelNames; row->id != -1; ++row)
        models.push_back (row->id);

    for (const int model : models)
    {
        const auto& caps = getDeviceCapabilities (model);
        EXPECT_EQ (caps.needsMuteBeforeQuit, muted.count (model) == 1) << model;
        EXPECT_EQ (caps.namesDriverAndFirmware, muted.count (model) == 1) << model;
        EXPECT_EQ (caps.hasScratchPadNames, scratchPadNames.count (model) == 1) << model;
        EXPECT_EQ (caps.thirdGeneration, thirdGeneration.count (model) == 1) << model;
        EXPECT_EQ (caps.refusesOldFirmware, firmwareChecked.count (model) == 1) << model;
        EXPECT_EQ (caps.micAndDIFromFirmware, model == 16 ? 0 : firmwareChecked.count (model) == 1 ? 18
                                                                                                   : -1)
            << model;
        EXPECT_EQ (caps.userCabBanks, model == 16 ? 2 : 1) << model;
        EXPECT_EQ (caps.offeredUserCabSlots, model == 17 ? 1024 : 0) << model;
        EXPECT_EQ (caps.singleByteCabSlot, model == 3) << model;
    }
}

// The wire facts that differ by model, for every known model, the byte of no
// model and a model byte the program does not know.
TEST (DeviceCapabilities, WireFactsOfEveryModel)
{
    struct Case
    {
        int model;
        int presetDumpMessages;
        bool slotInTwoFields;
        size_t blockNames; // with the end row
    };
    const Case cases[] = {
        { 0, -1, false, 1 },
        { 1, -1, false, 1 },
        { 2, -1, false, 1 },
        { 3, 34, false, 1 },
        { 4, -1, false, 1 },
        { 5, 34, false, 1 },
        { 6, 66, true, 1 },
        { 7, 66, true, 1 },
        { 8, 66, true, 1 },
        { 10, 34, false, 1 },
        { 16, 18, false, 204 },
        { 17, 10, false, 203 },
        { 18, -1, false, 1 },
        { noDeviceModel, -1, false, 1 },
    };

    for (const auto& c : cases)
    {
        const auto* start = SysExLayouts::cabIRStart (c.model);
        EXPECT_EQ (getPresetDumpMessageCount (c.model), c.presetDumpMessages) << c.model;
        EXPECT_EQ (fieldSize (start, SysExLayouts::slotHighField) == 1 && fieldSize (start, SysExLayouts::slotLowField) == 1, c.slotInTwoFields) << c.model;
        EXPECT_EQ (getV3BlockNameTable (c.model).size(), c.blockNames) << c.model;
    }
}

// One count for the menu, easy setup, the picker and the browser: an
// identified unit's by its model and firmware, else the model's own.
TEST (DeviceCapabilities, ScratchPadCount)
{
    struct Case
    {
        int model;
        bool identified;
        juce::uint32 firmware;
        int expected;
    };
    const Case cases[] = {
        { 16, true, 1, 16 },
        { 17, true, 1, 16 },
        { 3, true, 14, 1 },
        { 6, true, 14, 1 },
        { 7, true, 14, 1 },
        { 3, true, 15, 4 },
        { 7, true, 20, 4 },
        { 8, true, 10, 4 },
        { 5, true, 30, 4 },
        { 3, false, 0, 4 },
        { 6, false, 0, 4 },
        { 7, false, 0, 4 },
        { 8, false, 0, 4 },
        { 16, false, 0, 16 },
        { 17, false, 0, 16 },
        { 5, false, 0, 0 },
        { 0, false, 0, 0 },
        { noDeviceModel, false, 0, 0 },
    };

    for (const auto& c : cases)
    {
        DeviceInfo unit;
        unit.modelByte = static_cast<juce::uint8> (c.model);
        unit.majorVersion = c.firmware;
        EXPECT_EQ (getScratchPadCount (c.model, c.identified ? &unit : nullptr), c.expected)
            << "model " << c.model << (c.identified ? " identified, firmware " : " not identified") << c.firmware;
    }
}
} // namespace
