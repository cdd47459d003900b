#pragma once

#include "device/link/RequestHandle.h"
#include "device/protocol/ReplyCollectors.h"
#include "device/protocol/V3PacketCodec.h"
#include "device/transactions/CabEasySetupInfo.h"
#include "device/transactions/CommSinks.h"
#include "device/transactions/CommTransaction.h"
#include "device/transactions/ConnectedDeviceData.h"
#include "device/transactions/UnitRequests.h"
#include "device/transactions/V3CommThread.h"

#include <juce_events/juce_events.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class MidiProcessing;

/**
    The transaction engine: every conversation the program holds with the
    connected unit (identifying it, sending an IR image, muting it, telling it
    the editor goes away, reading cab names and the current preset, setting
    cab parameters, the IR-capture commands) as named transactions of numbered
    steps.

    The main window's 10 ms timer calls processTransactions; each call advances
    at most one step of the first active transaction in priority order,
    issuing at most one request, and then hands at most one answered request
    to its reply parser. Only one request of the engine is outstanding at a
    time, and it belongs to the transaction that issued it: a transaction that
    becomes first meanwhile waits at its step until that request is retired
    (on behalf of its owner), and never retries or parses it.

    Listeners hear every event (see CommEvent) in the order it happened, after
    the tick that raised it, on a later pass of the message loop: a tick may
    end one transaction and fail another, and several ticks may pass before
    the loop delivers, so no event hides another. Progress, the wait cursor
    and alerts go to the sinks the application sets.

    Message thread only. The engine shares nothing but its SysExRequest
    objects with the I/O thread, through RequestHandle.
*/
class TavrinCommunicator : public UnitRequests,
                           public CaptureRequests,
                           private juce::AsyncUpdater
{
public:
    /** Called on the message thread, outside any tick, so it may start or
        stop transactions; the events it raises come after the ones pending. */
    using Listener = CommEventListener;
    using Clock = std::function<juce::uint32()>;

    static constexpr int numTransactions = 20;
    static constexpr int defaultRequestTimeoutMs = 3000;
    /** A capture that has not reported done this long after Perform IR Capture
        started has failed. */
    static constexpr juce::uint32 capturePollDeadlineMs = 60000;
    /** The image sender sends one frame per tick of this interval. */
    static constexpr int imageSendIntervalMs = 1;

    /** Sends through the device I/O object its owner names. */
    explicit TavrinCommunicator (MidiProcessing* io);
    ~TavrinCommunicator() override;

    void setProgressBar (CommProgressSink* sink) { progressSink = sink; }
    void setCommandTarget (CommCommandSink* sink);
    void setAlertSink (CommAlertSink* sink) { alertSink = sink; }
    /** The millisecond counter the engine reads (the system's by default). */
    void setClock (Clock newClock);
    /** How long the unit may stay silent on a step's request. */
    void setRequestTimeout (int timeoutMs) { requestTimeoutMs = timeoutMs; }

    void addListener (Listener* listener) override { listeners.add (listener); }
    void removeListener (Listener* listener) override { listeners.remove (listener); }
    /** Hands the events raised so far to the listeners now, rather than on
        the message loop's next pass. */
    void deliverPendingEvents();

    // Tick --------------------------------------------------------------------------
    void processTransactions (bool linkDown);

    // Starters: true when the transaction started, false when it was active ---------
    bool startQueryDevice();
    bool startSendIR (const void* data, int size);
    bool startAppDisconnect();
    bool startHardwareMute();
    bool startRefreshCabNames() override;
    bool startLoadPreset() override;
    /** Commands 0 (GUI), 1 (test), 2 (perform), 3 (save to user cab slot),
        4 (dump cab), 7 (mode and method); false for any other. */
    bool startIRCaptureCommand (int command, juce::uint8 mode, juce::uint8 method, const juce::String& name, juce::uint16 slot) override;
    bool setLegacyCabSelections (const CabEasySetupInfo& info);
    bool setV3CabSelections (const CabEasySetupInfo& info);

    // Queries -----------------------------------------------------------------------------
    bool isBusy() const override;
    bool isDeviceConnected() const override;
    /** The identified model while the unit is identified and its version is
        known, else noDeviceModel. */
    juce::uint8 getConnectedModel() const override;
    juce::uint8 getRequestedModel() const noexcept { return requestedModel; }
    void setRequestedModel (juce::uint8 model) noexcept { requestedModel = model; }
    void setIdentifiedModel (juce::uint8 model);
    void disconnectDevice();
    void notifyConnectionLost();
    juce::uint8 getCaptureMode() const noexcept override { return captureMode; }
    juce::uint8 getCaptureMethod() const noexcept override { return captureMethod; }
    bool getDeviceInfo (DeviceInfo& out) const override;
    bool getSystemInfo (SystemInfo& out) const override;

    CommTransaction& getTransaction (TransactionId id) { return transactions[static_cast<size_t> (id)]; }
    const CommTransaction& getTransaction (TransactionId id) const override { return transactions[static_cast<size_t> (id)]; }

    /** What the capture commands brought back: the last capture-control
        answer, and the unit's image of the captured cab (valid after the end
        of IR Capture dump cab). */
    const IRCaptureResult& getCaptureResult() const noexcept override { return captureResult; }
    const juce::MemoryBlock& getCapturedCabImage() const noexcept override { return capturedCabImage; }

    /** The cached device information, names and preset (see ConnectedDeviceData). */
    const ConnectedDeviceData& getDeviceData() const noexcept { return data; }
    int getCabNameCount() const { return data.cabList.size(); }
    void getUserCabList (juce::StringArray& names, juce::Array<juce::int16>& slots, juce::Array<juce::uint8>& flags) const override { data.getUserCabList (names, slots, flags); }
    void getScratchpadCabList (juce::StringArray& names, juce::Array<juce::int16>& slots, juce::Array<juce::uint8>& flags) const override { data.getScratchpadCabList (names, slots, flags); }
    void setUserCabName (juce::uint16 slot, const juce::String& name) override { data.setUserCabName (slot, name); }
    void setScratchpadCabName (juce::uint16 index, const juce::String& name) override { data.setScratchpadCabName (index, name); }
    bool formatCabSlotLabel (juce::uint16 index, juce::String& name, juce::String& label) const { return data.formatCabSlotLabel (index, name, label); }
    bool formatV3CabSlotLabel (juce::uint16 bank, juce::uint16 slot, juce::String& name, juce::String& label) const { return data.formatV3CabSlotLabel (bank, slot, name, label); }
    bool getCurrentPresetNumber (juce::uint16& number, juce::uint16& second) const { return data.getCurrentPresetNumber (number, second); }
    void getPresetName (juce::String& out) const { out = data.getPresetName(); }
    bool getPresetCabInfo (CabEasySetupInfo& info) const { return data.getPresetCabInfo (info); }
    bool getCabBlockDescription (int blockId, bool& hasLeft, juce::String& left, bool& hasRight, juce::String& right) const
    {
        return data.getCabBlockDescription (blockId, hasLeft, left, hasRight, right);
    }

private:
    struct PendingRequest
    {
        RequestHandle handle;
        CommTransaction* owner = nullptr;
        bool handled = false;
    };

    struct Failure
    {
        CommTransaction* transaction;
        /** The alert already shown for it, when not the failure alert. */
        bool alertShown;
    };

    void defineTransactions();
    juce::uint32 now() const { return clock(); }
    bool startTransaction (TransactionId id, int maxRetries);

    void runTransactionStep (CommTransaction& t, bool linkDown);
    void runStep (CommTransaction& t, int step);
    void retirePending();
    void runImageStep (CommTransaction& t, int step);
    void runWorkerStep (CommTransaction& t, int step);
    bool collectWorkerResults (int step);
    void stopWorker();
    void fail (CommTransaction& t, bool alertShown = false);
    void finishAfterLinkLoss (CommTransaction& t, TransactionResult result);
    void showFailureAlert (const CommTransaction& t);
    void sendEvent (CommEvent event);
    void handleAsyncUpdate() override;

    // Requests ---------------------------------------------------------------------------
    juce::uint8 model() const;
    void issue (CommTransaction& t, const juce::MidiMessage& message);
    void issue (CommTransaction& t, std::unique_ptr<SysExRequest> request);
    std::unique_ptr<SysExRequest> makeRequest() const;
    /** Issues the request of a step; one function per family of steps. */
    void issueStep (CommTransaction& t, int step);
    void issueIdentityStep (CommTransaction& t, int step);
    void issueCaptureStep (CommTransaction& t, int step);
    void issueCaptureControl (CommTransaction& t, int command, int argument);
    void issueLeaveStep (CommTransaction& t, int step);
    void issueCabNameStep (CommTransaction& t, int step);
    void issuePresetStep (CommTransaction& t, int step);
    void issueParamStep (CommTransaction& t, int step);

    // Replies ----------------------------------------------------------------------------
    void processReplyQueue();
    void parseReply (const SysExRequest& request);
    void parseIdentify (const juce::MidiMessage& reply);
    void parseVersion (const juce::MidiMessage& reply);
    void parseSystemInfo (const juce::MidiMessage& reply);
    void parseCaptureName (const juce::MidiMessage& reply);
    void parseCaptureControl (const SysExRequest& request);
    bool buildCapturedCabImage();
    void parseCabNames (const SysExRequest& request);
    void parseParameter (const juce::MidiMessage& reply);
    void parseFunctionOneReply (const SysExRequest& request);
    void showError (const juce::String& message);

    void setWaitCursor (bool on);
    void showProgress (const CommTransaction& t);
    void hideProgress();

    ConnectedDeviceData data;
    std::array<CommTransaction, numTransactions> transactions;
    std::array<CommTransaction*, numTransactions> priorityList {};
    MidiProcessing* io = nullptr;
    CommCommandSink* commandSink = nullptr;
    CommProgressSink* progressSink = nullptr;
    CommAlertSink* alertSink = nullptr;
    Clock clock;
    int requestTimeoutMs = defaultRequestTimeoutMs;

    PendingRequest pending;
    std::vector<Failure> failures;
    juce::ListenerList<Listener> listeners;
    /** Raised and not yet delivered, oldest first. */
    std::vector<CommEvent> pendingEvents;
    juce::uint8 captureMode = 0;
    juce::uint8 captureMethod = 0;
    juce::String captureName;
    juce::uint16 captureSlot = 0;
    IRCaptureResult captureResult;
    juce::MemoryBlock capturedCabImage;
    V3PacketCodec v3Codec;
    juce::MemoryBlock image;
    juce::uint8 requestedModel = noDeviceModel;
    std::unique_ptr<V3CommThread> v3Worker;
    /** The transaction whose run started the worker's job. */
    const CommTransaction* workerOwner = nullptr;

    JUCE_DECLARE_NON_COPYABLE (TavrinCommunicator)
};
