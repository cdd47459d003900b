#pragma once

#include "ir/engine/MixerOwner.h"

class AppPreferences;
class UnitRequests;

/** The session's and the mix engine's view of the program: the preferences
    they read and the linked unit's records, on the threads MixerOwner names. */
class MixerOwnerLink : public MixerOwner
{
public:
    MixerOwnerLink (AppPreferences& preferencesToUse, UnitRequests& unitToUse)
        : preferences (preferencesToUse), unit (unitToUse)
    {
    }

    ProcessingMode getDefaultProcessingMode() override;
    OutputFormat getOutputFormat() override;
    juce::String getLastSessionFolder() override;
    void getDeviceRecords (DeviceInfo& device, SystemInfo& system) override;

private:
    AppPreferences& preferences;
    UnitRequests& unit;
};
