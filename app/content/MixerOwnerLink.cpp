/*
 * Answers from the preferences and the linked unit at the moment of each call, keeping no copy, so
 * a changed preference counts from the next call.
 */
#include "app/content/MixerOwnerLink.h"

#include "app/ground/AppPreferences.h"
#include "device/protocol/DeviceModel.h"
#include "device/protocol/DeviceRecords.h"
#include "device/transactions/UnitRequests.h"

ProcessingMode MixerOwnerLink::getDefaultProcessingMode()
{
    return preferences.defaultProcessingMode;
}

OutputFormat MixerOwnerLink::getOutputFormat()
{
    // A stored value other than lumaspan reads as standard, so the caller gets one of these two.
    return preferences.outputFormat == OutputFormat::lumaspan ? OutputFormat::lumaspan : OutputFormat::standard;
}

juce::String MixerOwnerLink::getLastSessionFolder()
{
    return preferences.lastSession;
}

void MixerOwnerLink::getDeviceRecords (DeviceInfo& device, SystemInfo& system)
{
    device = {};
    system = {};
    // Both stay zeroed until a unit has identified itself.
    if (unit.getConnectedModel() != noDeviceModel)
    {
        unit.getDeviceInfo (device);
        unit.getSystemInfo (system);
    }
}
