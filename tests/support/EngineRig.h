#pragma once

#include "device/link/MidiProcessing.h"
#include "device/protocol/DeviceModel.h"
#include "device/transactions/TavrinCommunicator.h"
#include "tests/support/EmulatedConnection.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <vector>

/** Records what the engine shows: alerts, wait-cursor commands, the progress
    bar, and every event code as a listener receives it. */
class EngineRecorder : public CommProgressSink,
                       public CommCommandSink,
                       public CommAlertSink,
                       public TavrinCommunicator::Listener
{
public:
    struct Alert
    {
        juce::String title, message;
    };

    std::vector<Alert> alerts;
    std::vector<int> commands;
    std::vector<int> events;
    bool progressVisible = false;
    /** The engine time at which the bar was first made visible, 0 if never. */
    juce::uint32 progressShownAt = 0;
    juce::String progressText;
    std::function<juce::uint32()> clock;

    void setProgressValue (double) override {}
    void setProgressText (const juce::String& text) override { progressText = text; }
    void setProgressVisible (bool visible) override
    {
        if (visible && ! progressVisible && progressShownAt == 0)
            progressShownAt = clock();
        progressVisible = visible;
    }
    void invokeCommand (int commandId) override { commands.push_back (commandId); }
    void showWarning (const juce::String& title, const juce::String& message) override { alerts.push_back ({ title, message }); }
    void commEventOccurred (CommEvent event) override { events.push_back (event); }
};

/**
    The engine wired to an emulated unit through a real MidiProcessing (its I/O
    thread, the serial thread and the framing), ticked by the test with an
    engine clock that moves 10 ms per tick. After each tick the rig waits until
    the I/O object has nothing queued or on the wire and lets the message loop
    deliver the change messages, so every tick sees the unit's answer to the
    request of the tick before.
*/
class EngineRig
{
public:
    static constexpr int tickMs = 10;

    /** ioClock, when given, is the clock the I/O object sends, answers and
        times requests out by and paces its port listing with. */
    EngineRig (int model, EmulatedConnection::Transport transport, int requestTimeoutMs, MidiProcessing::Clock ioClock = {})
        : link (io, model, transport), timeoutMs (requestTimeoutMs)
    {
        if (ioClock != nullptr)
            io.setClock (std::move (ioClock));
        currentDeviceModel = initialDeviceModel;
        recorder.clock = [this]
        { return now; };
        comm.setClock ([this]
                       { return now; });
        comm.setRequestTimeout (requestTimeoutMs);
        comm.setProgressBar (&recorder);
        comm.setCommandTarget (&recorder);
        comm.setAlertSink (&recorder);
        comm.addListener (&recorder);
        connected = link.connect();
    }

    ~EngineRig()
    {
        comm.removeListener (&recorder);
        io.disconnect();
    }

    VortanEmulator& unit() { return link.unit(); }
    bool isLinked() const { return connected; }

    bool linkDown() const { return ! (io.isConnected() && io.isThreadRunning()); }

    /** One tick without waiting for the unit. */
    void tickOnly()
    {
        comm.processTransactions (linkDown());
        now += tickMs;
    }

    void settle()
    {
        pumpMessagesUntil ([this]
                           { return ! io.hasPendingRequests(); },
                           3 * timeoutMs + 5000);
        pumpMessagesFor (2);
        // A loaded machine can end that pump before it delivered anything.
        comm.deliverPendingEvents();
    }

    void tick()
    {
        tickOnly();
        settle();
    }

    /** One tick that waits for the unit's answer without running the message
        loop, so the engine's events wait to be delivered. */
    void tickHoldingEvents()
    {
        tickOnly();
        waitUntil ([this]
                   { return ! io.hasPendingRequests(); },
                   3 * timeoutMs + 5000);
    }

    /** Ticks until no transaction is active; false when maxTicks ran out. */
    bool runUntilIdle (int maxTicks = 5000)
    {
        for (int i = 0; i < maxTicks && comm.isBusy(); ++i)
            tick();
        return ! comm.isBusy();
    }

    /** Runs Query device to its end; true when the unit is identified. */
    bool identify()
    {
        comm.startQueryDevice();
        return runUntilIdle() && comm.getConnectedModel() == unit().getModel()
               && comm.getTransaction (TransactionId::queryDevice).getResult() == TransactionResult::done;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    MidiProcessing io;
    EmulatedConnection link;
    TavrinCommunicator comm { &io };
    EngineRecorder recorder;
    juce::uint32 now = 1000;

private:
    int timeoutMs;
    bool connected = false;
};
