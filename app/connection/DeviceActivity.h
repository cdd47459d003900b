#pragma once

#include "device/transactions/TavrinCommunicator.h"

#include <juce_events/juce_events.h>

/**
    What the unit is doing, as the panels follow it: whether the link is up and
    the unit's ports are open, which of the transfers a panel waits for runs
    (an image on its way, the cab names or the current preset being read), and
    how the last send of an image ended.

    This is the one listener of the transaction engine that panels need. Each
    of the engine's events is read here in order; they arrive after the ticks
    that raised them, so the transactions' own state settles where they are
    now: a send seen running, or whose begin or end was seen, has ended once
    it no longer runs.

    The window's device tick reports the link on every tick; listeners hear of
    a change only.

    Message thread only.
*/
class DeviceActivity : private TavrinCommunicator::Listener
{
public:
    enum class SendResult
    {
        none,
        /** The unit took the whole image. */
        done,
        /** The send failed, or ended with the link. */
        failed
    };

    /** Every callback comes on the message thread; each does nothing unless
        the listener wants it. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** The link came up or went down, or the unit's ports opened or closed. */
        virtual void deviceLinkChanged() {}
        /** A send, a cab-name read or a preset read started or ended. */
        virtual void deviceTransfersChanged() {}
        /** A transaction failed; the engine has shown its alert. */
        virtual void deviceTransactionFailed() {}
        /** The link went down while a unit was wanted. */
        virtual void deviceLinkLost() {}
        /** A send of an image ended; getLastSendResult says how. */
        virtual void imageSendEnded() {}
        /** The unit's cab names are in the engine's cache. */
        virtual void cabNamesRead() {}
        /** The unit's current preset has been read. */
        virtual void presetRead() {}
    };

    explicit DeviceActivity (TavrinCommunicator& engine);
    ~DeviceActivity() override;

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** The device tick: whether the link is up (its ports open and its thread
        running). */
    void updateLink (bool linkUp);

    bool isLinked() const noexcept { return linked; }
    /** Whether the unit's ports are open now, whatever the link's thread does. */
    bool arePortsOpen() const;

    bool isSending() const noexcept { return transfers.sending; }
    bool isReadingCabNames() const noexcept { return transfers.readingNames; }
    bool isReadingPreset() const noexcept { return transfers.readingPreset; }
    SendResult getLastSendResult() const noexcept { return lastSendResult; }

private:
    struct Transfers
    {
        bool sending = false, readingNames = false, readingPreset = false;

        bool operator!= (const Transfers& other) const
        {
            return sending != other.sending || readingNames != other.readingNames || readingPreset != other.readingPreset;
        }
    };

    void commEventOccurred (CommEvent event) override;
    Transfers runningTransfers() const;
    void followSend (CommEvent event, bool sendRunning);

    TavrinCommunicator& engine;
    juce::ListenerList<Listener> listeners;
    bool linked = false, portsSeenOpen = false;
    Transfers transfers;
    /** A send was seen that has not been reported ended. */
    bool sendFollowed = false;
    SendResult lastSendResult = SendResult::none;

    JUCE_DECLARE_NON_COPYABLE (DeviceActivity)
};
