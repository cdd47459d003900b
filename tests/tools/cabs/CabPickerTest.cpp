#include "tools/cabs/CabPicker.h"

#include <gtest/gtest.h>

namespace
{
DeviceInfo unit (int model, juce::uint32 firmware = 20)
{
    DeviceInfo device;
    device.modelByte = (juce::uint8) model;
    device.majorVersion = firmware;
    return device;
}

juce::StringArray names (int count, const juce::String& stem)
{
    juce::StringArray out;
    for (int i = 0; i < count; ++i)
        out.add (" " + stem + juce::String (i + 1) + " ");
    return out;
}
} // namespace

// Labels and banks follow the unit: two banks of 1,024 user cabs on the
// third-generation desktop unit, one on its smaller sibling, a numbered run
// padded to the count elsewhere; scratch pads after the user cabs, as many as
// the unit's firmware offers.
TEST (CabPicker, RowsFollowTheUnitsBanksAndLabels)
{
    const struct
    {
        int model;
        juce::uint32 firmware;
        int users, scratches;
        std::vector<std::pair<int, const char*>> labels; // row, label
        std::vector<std::pair<const char*, int>> banks;
    } cases[] = {
        { 16, 20, 2048, 16, { { 0, "U1.0001  " }, { 1023, "U1.1024  " }, { 1024, "U2.0001  " }, { 2048, "S.01  " }, { 2063, "S.16  " } }, { { "User 1", 1024 }, { "User 2", 1024 }, { "Scratchpad", 16 } } },
        { 17, 20, 1024, 16, { { 0, "U1.0001  " }, { 1024, "S.01  " } }, { { "User 1", 1024 }, { "Scratchpad", 16 } } },
        { 3, 14, 100, 4, { { 0, "U001  " }, { 99, "U100  " }, { 100, "S001  " } }, { { "User", 100 }, { "Scratchpad", 1 } } },
        { 7, 20, 100, 4, { { 0, "U001  " }, { 100, "S001  " }, { 103, "S004  " } }, { { "User", 100 }, { "Scratchpad", 4 } } },
    };

    for (const auto& c : cases)
    {
        const auto rows = CabPicker::makeRows (unit (c.model, c.firmware), names (c.users, "Cab "), names (c.scratches, "Pad "));
        int total = 0;
        ASSERT_EQ (rows.banks.size(), (int) c.banks.size()) << c.model;
        for (int b = 0; b < rows.banks.size(); ++b)
        {
            EXPECT_EQ (rows.banks[b].name, c.banks[(size_t) b].first) << c.model;
            EXPECT_EQ (rows.banks[b].count, c.banks[(size_t) b].second) << c.model;
            total += rows.banks[b].count;
        }
        EXPECT_EQ (rows.labels.size(), total) << c.model;
        EXPECT_EQ (rows.names.size(), total) << c.model;
        for (const auto& [row, label] : c.labels)
            EXPECT_EQ (rows.labels[row], label) << c.model << " row " << row;

        EXPECT_EQ (rows.names[0], "Cab 1") << "names are trimmed";
        const auto firstPad = total - c.banks.back().second;
        EXPECT_EQ (rows.locations[firstPad].kind, LocationKind::scratchPad);
        EXPECT_EQ (rows.locations[firstPad].index, 0);
        EXPECT_EQ (rows.locations[firstPad - 1].kind, LocationKind::userCab);
        EXPECT_EQ (rows.locations[firstPad - 1].index, firstPad - 1);
    }
}

// A user cab the image cannot name is refused rather than written to the
// slot its low byte names, and nothing beyond the unit's counts is written.
TEST (CabPicker, RefusesLocationsTheImageCannotAddress)
{
    SystemInfo bigSystem;
    bigSystem.userCabSlots = 512;
    SystemInfo system;
    system.userCabSlots = 128;

    const struct
    {
        DeviceInfo device;
        SystemInfo system;
        CabPicker::Location location;
        bool writable;
    } cases[] = {
        { unit (3, 20), bigSystem, { LocationKind::userCab, 255 }, true },
        { unit (3, 20), bigSystem, { LocationKind::userCab, 300 }, false },
        { unit (7, 20), system, { LocationKind::userCab, 127 }, true },
        { unit (7, 20), system, { LocationKind::userCab, 128 }, false },
        { unit (7, 20), system, { LocationKind::scratchPad, 3 }, true },
        { unit (7, 20), system, { LocationKind::scratchPad, 4 }, false },
        { unit (7, 14), system, { LocationKind::scratchPad, 1 }, false },
        { unit (7, 20), system, { LocationKind::userCab, -1 }, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (CabPicker::canAddress (c.device, c.system, c.location), c.writable)
            << (int) c.device.modelByte << " kind " << (int) c.location.kind << " index " << c.location.index;
}
