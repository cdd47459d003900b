#pragma once

#include "ir/core/IRExportOptions.h"

#include <juce_core/juce_core.h>

class TavrinSession;
struct DeviceInfo;
struct SystemInfo;

/** What the session and the mix engine need from the component that owns them
    (the main content component in the program, a small fake in the tests).

    Thread contract: the session calls it on the message thread. The mix engine's
    thread calls getSession on every cycle, so the session it returns must
    outlive the running engine (stop the engine before deleting the session).
    The engine's services call getOutputFormat and getDeviceRecords on their
    caller's thread. */
class MixerOwner
{
public:
    virtual ~MixerOwner() = default;

    /** The session, or null while it does not exist. */
    virtual TavrinSession* getSession() = 0;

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
