#pragma once

#include "ir/core/IRExportOptions.h"

#include <juce_core/juce_core.h>

struct DeviceInfo;
struct SystemInfo;

/** What the session and the mix engine read of the program that owns them:
    the preferences and the linked unit's records (a small fake in the tests).
    The engine is handed the session itself when it starts.

    Thread contract: the session calls it on the message thread; the engine's
    services call getOutputFormat and getDeviceRecords on their caller's
    thread, never on the engine's own. */
class MixerOwner
{
public:
    virtual ~MixerOwner() = default;

    /** Processing mode an empty slot gets; none when the owner keeps no
        preferences or they hold no known mode. */
    virtual ProcessingMode getDefaultProcessingMode() = 0;

    /** Device image format; standard unless the preferences choose the
        high-resolution Lumaspan form. */
    virtual OutputFormat getOutputFormat() = 0;

    /** The folder kept for sessions, as stored; empty when none is stored. */
    virtual juce::String getLastSessionFolder() = 0;

    /** Copies the connected unit's identity and slot counts; both records stay
        zeroed when no unit has identified itself. */
    virtual void getDeviceRecords (DeviceInfo& device, SystemInfo& system) = 0;
};
