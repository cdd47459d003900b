/*
 * Turns the engine's events and the window's link ticks into notices for its listeners. updateLink
 * compares each tick with the link and port state last seen; commEventOccurred compares the
 * running transactions with the last snapshot, then passes on failures, the end of a send and
 * finished reads. New state is stored before the listeners are called, so a callback that uses the
 * getters reads the new values.
 */
#include "app/connection/DeviceActivity.h"

#include "base/ThreadCheck.h"
#include "device/transactions/TavrinCommunicator.h"

DeviceActivity::DeviceActivity (TavrinCommunicator& engineToFollow) : engine (engineToFollow)
{
    engine.addListener (this);
}

DeviceActivity::~DeviceActivity()
{
    engine.removeListener (this);
}

void DeviceActivity::addListener (Listener* listener)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    listeners.add (listener);
}

void DeviceActivity::removeListener (Listener* listener)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    listeners.remove (listener);
}

void DeviceActivity::updateLink (bool linkUp)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    const bool portsOpen = arePortsOpen();
    // The ports are compared as well as the link, so listeners also hear of ports that open while
    // linkUp stays false.
    if (linkUp == linked && portsOpen == portsSeenOpen)
        return;
    linked = linkUp;
    portsSeenOpen = portsOpen;
    listeners.call ([] (Listener& l)
                    { l.deviceLinkChanged(); });
}

bool DeviceActivity::arePortsOpen() const
{
    return engine.isDeviceConnected();
}

DeviceActivity::Transfers DeviceActivity::runningTransfers() const
{
    const auto running = [this] (TransactionId id)
    { return engine.getTransaction (id).isActive(); };
    Transfers now;
    now.sending = running (TransactionId::sendIR);
    // Names and presets have two transactions each; either one running counts as the same
    // transfer.
    now.readingNames = running (TransactionId::refreshCabNamesLegacy) || running (TransactionId::refreshCabNamesV3);
    now.readingPreset = running (TransactionId::loadPresetLegacy) || running (TransactionId::loadPresetV3);
    return now;
}

void DeviceActivity::commEventOccurred (CommEvent event)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    const auto now = runningTransfers();
    if (now != transfers)
    {
        transfers = now;
        listeners.call ([] (Listener& l)
                        { l.deviceTransfersChanged(); });
    }

    if (event == commEventFailed)
        listeners.call ([] (Listener& l)
                        { l.deviceTransactionFailed(); });
    else if (event == commEventConnectionLost)
        listeners.call ([] (Listener& l)
                        { l.deviceLinkLost(); });

    // Comes after the failure notice: if a send seen running has stopped when commEventFailed
    // arrives, listeners get deviceTransfersChanged, deviceTransactionFailed and then
    // imageSendEnded.
    followSend (event, now.sending);

    if (event == commEventRefreshCabNamesEnd)
        listeners.call ([] (Listener& l)
                        { l.cabNamesRead(); });
    else if (event == commEventLoadPresetEnd)
        listeners.call ([] (Listener& l)
                        { l.presetRead(); });
}

void DeviceActivity::followSend (CommEvent event, bool sendRunning)
{
    // A send may have begun and ended before its begin is read: its own state
    // says it is over.
    if (event == commEventSendIRBegin || event == commEventSendIREnd || sendRunning)
        sendFollowed = true;
    // A send still running leaves sendFollowed set, so the first later event that finds it stopped
    // reports its end, even an event of another transaction.
    if (! sendFollowed || sendRunning)
        return;

    sendFollowed = false;
    const bool done = engine.getTransaction (TransactionId::sendIR).getResult() == TransactionResult::done;
    lastSendResult = done ? SendResult::done : SendResult::failed;
    listeners.call ([] (Listener& l)
                    { l.imageSendEnded(); });
}
