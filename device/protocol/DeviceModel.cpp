/*
 * Holds the shared model byte and finds display names by walking a table up to its closing id -1,
 * so rows may stand in any order, as 10 does before 6.
 */
#include "device/protocol/DeviceModel.h"

std::atomic<juce::uint8> currentDeviceModel { initialDeviceModel };

const DeviceModelName deviceModelNames[] = {
    { 0, "Vortan Standard" },
    { 1, "Vortan Prime" },
    { 2, "Stepcon Original/MK II" },
    { 3, "Vortan II Original/MK II" },
    { 4, "Stepcon MK3" },
    { 5, "Pedalion" },
    { 10, "Pedalion MK II" },
    { 6, "Vortan II Max" },
    { 7, "Vortan II Max+" },
    { 8, "Floorion" },
    { 16, "Vortan III" },
    { 17, "Compacta" },
    { -1, "" },
};

juce::String getDeviceModelName (int model)
{
    for (auto* row = deviceModelNames; row->id != -1; ++row)
        if (row->id == model)
            return row->name;

    return {};
}
