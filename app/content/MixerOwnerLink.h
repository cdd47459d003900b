#pragma once

#include "ir/engine/MixerOwner.h"

class AppPreferences;
class UnitRequests;

/** The session's and the mix engine's view of the main content component:
    the session, the preferences they read and the linked unit's records.
    Called as MixerOwner says: the engine's thread calls getSession on every
    cycle, so the content stops the engine before the session goes. */
class MixerOwnerLink : public MixerOwner
{
public:
    MixerOwnerLink (TavrinSession& sessionToUse, AppPreferences& preferencesToUse, UnitRequests& unitToUse)
        : session (sessionToUse), preferences (preferencesToUse), unit (unitToUse)
    {
    }

    TavrinSession* getSession() override { return &session; }
    ProcessingMode getDefaultProcessingMode() override;
    OutputFormat getOutputFormat() override;
    juce::String getLastSessionFolder() override;
    void getDeviceRecords (DeviceInfo& device, SystemInfo& system) override;

private:
    TavrinSession& session;
    AppPreferences& preferences;
    UnitRequests& unit;
};
