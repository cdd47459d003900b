#pragma once

#include "device/protocol/DeviceRecords.h"
#include "device/protocol/ReplyCollectors.h"
#include "device/transactions/CommEvent.h"
#include "device/transactions/CommTransaction.h"

#include <juce_core/juce_core.h>

/** The twenty transactions, in the order the engine holds them. */
enum class TransactionId : int
{
    queryDevice,
    sendIR,
    irCaptureGui,
    setIrCaptureModeAndMethod,
    setIrCaptureName,
    setIrCaptureCabSlot,
    irCaptureTest,
    performIrCapture,
    irCaptureDumpRaw,
    irCaptureDumpCab,
    saveIrCaptureToUserCabSlot,
    saveIrCaptureToDisk,
    hardwareMute,
    appDisconnect,
    refreshCabNamesLegacy,
    loadPresetLegacy,
    setMultipleParamsLegacy,
    loadPresetV3,
    refreshCabNamesV3,
    setMultipleParamsV3,
};

/** The panels' and tools' view of the transaction engine, in two parts: what
    any of them may read of the linked unit and ask of it, and the capture's
    own commands. Neither gives the link itself, its ticks, its sinks or the
    sends of raw images, which stay with the main window and the mix engine.
    Message thread only. */

/** Hears every event of the transaction engine (see CommEvent), in order, on
    the message thread, outside any tick. */
class CommEventListener
{
public:
    virtual ~CommEventListener() = default;
    virtual void commEventOccurred (CommEvent event) = 0;
};

/** The linked unit as the panels read it, its cached cab names, and the two
    reads they start: the cab names and the current preset. */
class UnitRequests
{
public:
    virtual ~UnitRequests() = default;

    virtual bool isBusy() const = 0;
    virtual bool isDeviceConnected() const = 0;
    /** The identified model, or noDeviceModel. */
    virtual juce::uint8 getConnectedModel() const = 0;
    virtual bool getDeviceInfo (DeviceInfo& out) const = 0;
    virtual bool getSystemInfo (SystemInfo& out) const = 0;
    virtual const CommTransaction& getTransaction (TransactionId id) const = 0;

    virtual void getUserCabList (juce::StringArray& names, juce::Array<juce::int16>& slots, juce::Array<juce::uint8>& flags) const = 0;
    virtual void getScratchpadCabList (juce::StringArray& names, juce::Array<juce::int16>& slots, juce::Array<juce::uint8>& flags) const = 0;
    /** The cached name, once the unit has taken an image there. */
    virtual void setUserCabName (juce::uint16 slot, const juce::String& name) = 0;
    virtual void setScratchpadCabName (juce::uint16 index, const juce::String& name) = 0;

    // True when the transaction started, false when it was already active.
    virtual bool startRefreshCabNames() = 0;
    virtual bool startLoadPreset() = 0;
};

/** The IR capture's commands and what they brought back. */
class CaptureRequests
{
public:
    virtual ~CaptureRequests() = default;

    virtual void addListener (CommEventListener* listener) = 0;
    virtual void removeListener (CommEventListener* listener) = 0;

    /** Commands 0 (GUI), 1 (test), 2 (perform), 3 (save to user cab slot),
        4 (dump cab), 7 (mode and method); false for any other. */
    virtual bool startIRCaptureCommand (int command, juce::uint8 mode, juce::uint8 method, const juce::String& name, juce::uint16 slot) = 0;
    virtual juce::uint8 getCaptureMode() const = 0;
    virtual juce::uint8 getCaptureMethod() const = 0;
    virtual const IRCaptureResult& getCaptureResult() const = 0;
    virtual const juce::MemoryBlock& getCapturedCabImage() const = 0;
};
