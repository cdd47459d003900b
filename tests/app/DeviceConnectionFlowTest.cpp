// The connection flow without a window: a host that keeps what it was asked,
// the engine on a device I/O of the test's own, and the emulated unit behind
// the same port lookup the window uses. The test is the window's tick.

#include "app/connection/DeviceConnectionFlow.h"
#include "app/connection/ConnectableModels.h"
#include "app/ground/QuitSequence.h"
#include "device/protocol/SysExFunction.h"
#include "ir/core/IRSyxImage.h"
#include "tests/support/EngineRig.h"

#include <gtest/gtest.h>

namespace
{
// One message the flow asked its host to show, kept whole so that tests can compare icon, title
// and text separately.
struct Alert
{
    juce::MessageBoxIconType icon;
    juce::String title, text;
};

/** The program as the flow sees it. Ports open on the test's device I/O by
    the program's own lookup. */
struct RecordingHost : DeviceConnectionFlow::Host
{
    explicit RecordingHost (MidiProcessing& ioToUse) : io (ioToUse) {}

    void linkChanged() override { ++linkChanges; }
    void linkDown() override { ++linkDowns; }
    void resetScratchpadChoices() override { ++scratchpadResets; }
    // Keeps only the latest choice; the null requester and the index -1 set below mean that none
    // was made, which index 0 could not express.
    void scratchpadChosen (juce::Component* requester, int index) override
    {
        chooser = requester;
        chosenScratchpad = index;
    }
    void showAlert (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text) override
    {
        alerts.push_back ({ icon, title, text });
    }

    bool openMidiPortsForModel (int model) override { return openPortsOfModel (io, model); }
    QuitSequence::State getQuitState() const override { return quitState; }
    void continueQuit() override { ++quitsContinued; }

    // Compares the whole text and looks through every alert so far, so it also serves to prove
    // that a message was never shown.
    bool sawText (const juce::String& text) const
    {
        return std::any_of (alerts.begin(), alerts.end(), [&] (const Alert& a)
                            { return a.text == text; });
    }

    // Refers to the rig's device I/O, which therefore has to be constructed before this host and
    // outlive it.
    MidiProcessing& io;
    std::vector<Alert> alerts;
    int linkChanges = 0, linkDowns = 0, scratchpadResets = 0, quitsContinued = 0;
    juce::Component* chooser = nullptr;
    int chosenScratchpad = -1;
    // Set by the test, usually after connecting, to play a quit that begins while a unit is
    // linked.
    QuitSequence::State quitState = QuitSequence::State::normal;
};

/** The flow, its engine and the two labels, ticked by the test as the window
    ticks them: the link's state to the flow, then one step of the engine, on
    an engine clock that moves 10 ms per tick. */
struct FlowRig : TavrinCommunicator::Listener
{
    static constexpr int tickMs = 10;

    FlowRig()
    {
        const auto none = []
        { return juce::Array<juce::MidiDeviceInfo>(); };
        // An empty list for both directions keeps the machine's own MIDI devices out of the test.
        io.setMidiDeviceLister ({ none, none });
        io.enableSerialPortScan();
        currentDeviceModel = initialDeviceModel;
        // Reads the rig's counter each time it is called, so engine time stands still between
        // ticks however slow the machine is. A wait of 2000 on this clock takes 200 ticks.
        const auto clock = [this]
        { return now; };
        engine.clock = clock;
        communicator.setClock (clock);
        communicator.setRequestTimeout (2000);
        communicator.setProgressBar (&engine);
        communicator.setCommandTarget (&engine);
        communicator.setAlertSink (&engine);
        communicator.addListener (this);
        flow.setLabels (&deviceLabel, &statusLabel);
    }

    ~FlowRig() override
    {
        // Unregistering comes first, so that nothing the disconnect sets off reaches the flow
        // while the rig is being torn down.
        communicator.removeListener (this);
        io.disconnect();
    }

    void commEventOccurred (CommEvent event) override
    {
        // Recorded and handed on within one call: once a condition checked between ticks sees the
        // code, the flow has already handled the event and its effects can be tested.
        events.push_back (event);
        flow.handleCommunicatorEvent (event);
    }

    bool linkUp() const { return io.isConnected() && io.isThreadRunning(); }

    bool portsClosed()
    {
        juce::String name;
        return ! io.getPortManager().getCurrentInputName (name) && ! io.getPortManager().getCurrentOutputName (name);
    }

    void tick()
    {
        // Sampled once, so the flow and the engine act on the same link state even if the link
        // goes in between. The engine takes the opposite sense, hence the negation.
        const bool connected = linkUp();
        flow.connectionStateChanged (connected);
        communicator.processTransactions (! connected);
        now += tickMs;
        // Lets the unit's answers arrive before the next tick. Without this wait the engine clock
        // could run ahead of the device I/O and time out requests that were about to be answered.
        pumpMessagesUntil ([this]
                           { return ! io.hasPendingRequests(); },
                           10000);
        // Runs the message loop a little longer, so that messages posted along with the last
        // answer are delivered within this tick.
        pumpMessagesFor (2);
    }

    /** A tick whose events wait: the unit's answer comes without the message loop. */
    void tickHoldingEvents()
    {
        const bool connected = linkUp();
        flow.connectionStateChanged (connected);
        communicator.processTransactions (! connected);
        now += tickMs;
        // Waits without running messages, so the events of several such ticks pile up until the
        // test delivers them together. Otherwise the steps match those of tick().
        waitUntil ([this]
                   { return ! io.hasPendingRequests(); },
                   10000);
    }

    bool tickUntil (const std::function<bool()>& condition, int maxTicks = 5000)
    {
        // The condition is tested before each tick, so one that already holds costs no tick. The
        // default bound of 5000 ticks is 50000 on the engine clock.
        for (int i = 0; i < maxTicks; ++i)
        {
            if (condition())
                return true;
            tick();
        }
        // One more look, for a condition that the last permitted tick made true.
        return condition();
    }

    bool saw (int code) const { return std::find (events.begin(), events.end(), code) != events.end(); }

    int count (int code) const { return (int) std::count (events.begin(), events.end(), code); }

    /** True when the codes appear in this order, others between them allowed. */
    bool inOrder (std::initializer_list<int> expected) const
    {
        auto from = events.begin();
        // The search goes on from the match itself, so a code named twice in a row is satisfied by
        // a single event.
        for (const int code : expected)
            if ((from = std::find (from, events.end(), code)) == events.end())
                return false;
        return true;
    }

    /** Connects as the user does and ticks until the unit has identified itself. */
    bool connectAndIdentify (int model)
    {
        // The port list is refreshed first, so that a unit made or listed since the last scan can
        // be found by the selection.
        io.rescanPorts (true);
        flow.selectDevice (model);
        // Past events count too. A test that connects a second time on the same rig clears the
        // events first, or the earlier identification would satisfy the first half.
        return tickUntil ([&]
                          { return saw (commEventQueryDeviceEnd) && communicator.getConnectedModel() == model; });
    }

    bool idle()
    {
        return tickUntil ([&]
                          { return ! communicator.isBusy(); });
    }

    bool idleAndDown()
    {
        // All three are needed: the link can be down while a transaction is still ending or while
        // one of the two ports is still open.
        return tickUntil ([&]
                          { return ! linkUp() && ! communicator.isBusy() && portsClosed(); });
    }

    // The order of these members matters. JUCE has to be initialised before the labels and the
    // engine exist, the communicator takes the address of the device I/O, and the flow takes the
    // communicator and the host. Destruction runs the other way round.
    juce::ScopedJuceInitialiser_GUI juce;
    MidiProcessing io;
    TavrinCommunicator communicator { &io };
    EngineRecorder engine;
    RecordingHost host { io };
    DeviceConnectionFlow flow { communicator, host };
    juce::Label deviceLabel, statusLabel;
    std::vector<int> events;
    juce::uint32 now = 1000;
};

// Compared as a whole with the alert's text, so a change to the program's version or to the
// wording has to be made here too.
const juce::String firmwareText = "Tavrin 3.5.0 requires firmware version 13.00 or later.";
} // namespace

// Follows a connection from the selection to the start of the cab name read, which comes by itself
// once the unit is identified.
TEST (DeviceConnectionFlow, ConnectingIdentifiesTheUnitAndShowsIt)
{
    FlowRig rig;
    EmulatedConnection unit (rig.io, 16, EmulatedConnection::Transport::inMemory);
    // A text the flow would not write, so the unit's name found there later must have been put
    // there by the flow.
    rig.deviceLabel.setText ("Scratch", juce::dontSendNotification);

    ASSERT_TRUE (rig.connectAndIdentify (16));
    ASSERT_TRUE (rig.tickUntil ([&]
                                { return rig.saw (commEventRefreshCabNamesBegin); }));
    EXPECT_TRUE (rig.inOrder ({ commEventQueryDeviceBegin, commEventQueryDeviceEnd, commEventRefreshCabNamesBegin }));
    EXPECT_EQ (rig.statusLabel.getText(), "Connected!");
    EXPECT_EQ (rig.deviceLabel.getText(), "Vortan III");
    juce::Label otherDevice, otherStatus;
    rig.flow.setLabels (&otherDevice, &otherStatus);
    EXPECT_EQ (otherStatus.getText(), "Connected!") << "labels taken over are told the link's state at once";
    EXPECT_EQ (rig.flow.getDeviceMenuText(), "Vortan III");
    EXPECT_EQ (rig.host.scratchpadResets, 1) << "a connection starts at the first scratch pad";
    EXPECT_EQ (rig.host.linkChanges, 2) << "once for the link, once for the unit identified";
    EXPECT_EQ (rig.host.linkDowns, 0);
    EXPECT_TRUE (rig.host.alerts.empty());
}

// The unit's identification ending and another transaction failing before
// the message loop delivers either: the unit is still checked, named and its
// cab names read.
TEST (DeviceConnectionFlow, AnEndDeliveredWithALaterFailureStillCounts)
{
    FlowRig rig;
    EmulatedConnection unit (rig.io, 16, EmulatedConnection::Transport::inMemory);
    rig.io.rescanPorts (true);
    rig.flow.selectDevice (16);
    // Stops while the identification is still running, so that the send started next has to wait
    // behind it.
    ASSERT_TRUE (rig.tickUntil ([&]
                                { return rig.saw (commEventQueryDeviceBegin); }));
    // An empty image fails at its first step, once the query has ended.
    ASSERT_TRUE (rig.communicator.startSendIR (nullptr, 0));
    // Both transactions finish in here with their events held back. The check after the loop makes
    // sure it ended because the engine was idle and not because 500 ticks were used up.
    for (int i = 0; i < 500 && rig.communicator.isBusy(); ++i)
        rig.tickHoldingEvents();
    ASSERT_FALSE (rig.communicator.isBusy());

    // The end of the query and the failure now reach the flow in one go, the failure last. The
    // flow must act on the earlier event and not only on the latest state.
    rig.communicator.deliverPendingEvents();
    EXPECT_TRUE (rig.inOrder ({ commEventQueryDeviceEnd, commEventFailed }));
    ASSERT_TRUE (rig.tickUntil ([&]
                                { return rig.saw (commEventRefreshCabNamesBegin); }));
    EXPECT_EQ (rig.flow.getDeviceMenuText(), "Vortan III");
    EXPECT_TRUE (rig.host.alerts.empty());
}

// Covers three ways to be turned down: no port to open, a unit of another model on the port, and
// firmware 12 where 13.00 is required. Model 3 can answer a request for model 6 because the two
// share their port text.
TEST (DeviceConnectionFlow, AUnitThatCannotBeUsedIsLetGoWithItsReason)
{
    struct Case
    {
        const char* name;
        int unitModel; // 0: no unit at all
        int firmwareMajor; // 0: the unit's own
        int requested;
        const char* title;
        juce::String text;
    };
    const Case cases[] = {
        { "no unit", 0, 0, 17, "Error", DeviceConnectionFlow::notFoundText },
        { "a unit answering as another model", 3, 0, 6, "Error", DeviceConnectionFlow::notFoundText },
        { "firmware too old", 6, 12, 6, "Incompatible firmware", firmwareText },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FlowRig rig;
        // Declared after the rig, so the unit goes before the device I/O it is attached to. It
        // stays null in the case without a unit.
        std::unique_ptr<EmulatedConnection> unit;
        if (c.unitModel != 0)
        {
            unit = std::make_unique<EmulatedConnection> (rig.io, c.unitModel, EmulatedConnection::Transport::inMemory);
            if (c.firmwareMajor != 0)
                unit->unit().setFirmwareMajor (c.firmwareMajor);
        }
        rig.io.rescanPorts (true);
        rig.flow.selectDevice (c.requested);

        ASSERT_TRUE (rig.tickUntil ([&]
                                    { return ! rig.host.alerts.empty(); }));
        EXPECT_EQ (rig.host.alerts.front().icon, juce::MessageBoxIconType::WarningIcon);
        EXPECT_EQ (rig.host.alerts.front().title, c.title);
        EXPECT_EQ (rig.host.alerts.front().text, c.text);
        ASSERT_TRUE (rig.idleAndDown()) << "no side stays open and the thread stops";
        EXPECT_EQ (rig.communicator.getConnectedModel(), noDeviceModel);
        EXPECT_EQ (rig.communicator.getRequestedModel(), noDeviceModel);
        // The farewell to the unit is a transaction, and it takes place only where a unit was on
        // the opened port. With no unit there is nothing to take leave of.
        EXPECT_EQ (rig.saw (commEventAppDisconnectEnd), c.unitModel != 0);

        // Another 30 ticks, 300 on the engine clock, give a belated report of a lost link time to
        // show up.
        for (int i = 0; i < 30; ++i)
            rig.tick();
        EXPECT_EQ (rig.host.alerts.size(), 1u) << "no lost link is reported for a unit let go";
    }
}

TEST (DeviceConnectionFlow, AFailedConnectLeavesNothingOpenAndTheNextOneOpensAfresh)
{
    FlowRig rig;
    EmulatedConnection unit (rig.io, 17, EmulatedConnection::Transport::inMemory);
    // Unlisted before the scan, so the selection finds no port. The alert is expected straight
    // after the call, without a single tick.
    unit.setListed (false);
    rig.io.rescanPorts (true);
    rig.flow.selectDevice (17);
    ASSERT_EQ (rig.host.alerts.size(), 1u) << "told at once";
    EXPECT_EQ (rig.host.alerts.back().text, DeviceConnectionFlow::notFoundText);
    EXPECT_EQ (rig.communicator.getRequestedModel(), noDeviceModel);
    EXPECT_TRUE (rig.portsClosed());
    EXPECT_FALSE (rig.io.isThreadRunning());

    unit.setListed (true);
    // Connects on the same rig without any clean-up by the test, which shows that the failed
    // attempt left no state in the way. The alert count stays at the one from before.
    ASSERT_TRUE (rig.connectAndIdentify (17));
    EXPECT_EQ (rig.host.alerts.size(), 1u);
}

TEST (DeviceConnectionFlow, ALostLinkIsReportedUnlessTheProgramQuits)
{
    struct Case
    {
        const char* name;
        QuitSequence::State quitState;
        bool lostEvent, alert;
    };
    // A quit waiting for the unit's mute goes on without it (the window sees
    // the link go); a quit in its final pass hears of it but says nothing.
    const Case cases[] = {
        { "no quit", QuitSequence::State::normal, true, true },
        { "a quit waiting for the mute", QuitSequence::State::waitingForMute, false, false },
        { "a quit's final pass", QuitSequence::State::finalPass, true, false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FlowRig rig;
        EmulatedConnection unit (rig.io, 6, EmulatedConnection::Transport::inMemory);
        ASSERT_TRUE (rig.connectAndIdentify (6));
        // Lets the cab name read finish first, so that unplugging hits an idle link and not a
        // running transfer.
        ASSERT_TRUE (rig.idle());
        // Set only now, as the quit is meant to begin on a unit already connected and idle.
        rig.host.quitState = c.quitState;

        unit.unit().unplug();
        ASSERT_TRUE (rig.idleAndDown());
        // Ten more ticks, so that a report arriving after the ports have closed is still counted,
        // and so that repeated ticks on a dead link would show up as a second linkDown.
        for (int i = 0; i < 10; ++i)
            rig.tick();
        EXPECT_EQ (rig.saw (commEventConnectionLost), c.lostEvent);
        EXPECT_EQ (rig.host.sawText (DeviceConnectionFlow::linkLostText), c.alert);
        if (c.alert)
        {
            EXPECT_EQ (rig.host.alerts.back().title, "Tavrin 3");
        }
        EXPECT_EQ (rig.host.linkDowns, 1) << "live mode stops";
        EXPECT_EQ (rig.host.quitsContinued, 0) << "only the mute's end lets the quit go on";
        EXPECT_EQ (rig.deviceLabel.getText(), DeviceConnectionFlow::connectToText);
        EXPECT_EQ (rig.statusLabel.getText(), "Not Connected");
        EXPECT_EQ (rig.communicator.getConnectedModel(), noDeviceModel);
        EXPECT_EQ (rig.communicator.getRequestedModel(), noDeviceModel);
        EXPECT_EQ (rig.flow.getDeviceMenuText(), DeviceConnectionFlow::connectToText);
    }
}

// The mute is sent in both states and its end is heard in both; only the host's quit state decides
// whether the flow continues the quit.
TEST (DeviceConnectionFlow, TheMutesEndLetsOnlyAWaitingQuitGoOn)
{
    for (const auto quitState : { QuitSequence::State::normal, QuitSequence::State::waitingForMute })
    {
        SCOPED_TRACE (static_cast<int> (quitState));
        FlowRig rig;
        EmulatedConnection unit (rig.io, 7, EmulatedConnection::Transport::inMemory);
        ASSERT_TRUE (rig.connectAndIdentify (7));
        ASSERT_TRUE (rig.idle());
        rig.host.quitState = quitState;

        rig.flow.muteDeviceForQuit();
        ASSERT_TRUE (rig.tickUntil ([&]
                                    { return rig.saw (commEventHardwareMuteEnd); }));
        // Counted at the emulated unit, so the mute is known to have reached it and not merely to
        // have been started.
        EXPECT_GT (unit.unit().countReceivedFrames (SYSEX_MUTE), 0);
        EXPECT_EQ (rig.host.quitsContinued, quitState == QuitSequence::State::waitingForMute ? 1 : 0);
    }
}

TEST (DeviceConnectionFlow, ChoosingAnotherUnitLetsTheLinkedOneGoFirst)
{
    // Models 3 and 6 share their port text: the switch opens the same port
    // again, and the unit there answers as what it is.
    FlowRig rig;
    EmulatedConnection unit (rig.io, 6, EmulatedConnection::Transport::inMemory);
    ASSERT_TRUE (rig.connectAndIdentify (6));
    ASSERT_TRUE (rig.idle());
    // Drops the events of the first connection, so the order checked below can only come from the
    // switch.
    rig.events.clear();

    rig.flow.selectDevice (3);
    EXPECT_EQ (rig.communicator.getConnectedModel(), 6) << "still linked until the unit has been let go";
    // The alert marks the end of the switch: model 3 was asked for, the unit answered as model 6,
    // and so it is refused as not found.
    ASSERT_TRUE (rig.tickUntil ([&]
                                { return ! rig.host.alerts.empty(); }));
    EXPECT_TRUE (rig.inOrder ({ commEventAppDisconnectBegin, commEventAppDisconnectEnd, commEventQueryDeviceBegin, commEventQueryDeviceEnd }));
    EXPECT_GT (unit.unit().countReceivedFrames (SYSEX_EDITOR_DISCONNECT), 0);
    EXPECT_EQ (rig.host.alerts.back().text, DeviceConnectionFlow::notFoundText);
    EXPECT_FALSE (rig.saw (commEventConnectionLost));
    // One reset for each of the two connections, though the second was refused once the unit had
    // identified itself.
    EXPECT_EQ (rig.host.scratchpadResets, 2);
    ASSERT_TRUE (rig.idleAndDown());
}

TEST (DeviceConnectionFlow, DisconnectDuringASendWaitsForItsEnd)
{
    FlowRig rig;
    EmulatedConnection unit (rig.io, 6, EmulatedConnection::Transport::inMemory);
    ASSERT_TRUE (rig.connectAndIdentify (6));
    ASSERT_TRUE (rig.idle());

    DeviceInfo device;
    SystemInfo system;
    rig.communicator.getDeviceInfo (device);
    rig.communicator.getSystemInfo (system);
    IRDataBlock block;
    for (int i = 0; i < IRDataBlock::numWords; ++i)
        block.setWord (i, static_cast<juce::uint32> (i * 40503u));
    juce::MemoryBlock image;
    encodeIRBlockToSyx (block, LocationKind::scratchPad, 0, device, &system, image);
    ASSERT_TRUE (rig.communicator.startSendIR (image.getData(), (int) image.getSize()));
    // Waits for the begin event so that the disconnect is asked for in the middle of the send and
    // not before it.
    ASSERT_TRUE (rig.tickUntil ([&]
                                { return rig.saw (commEventSendIRBegin); }));

    // The request is kept, not refused: the user is told at once, and the disconnect follows by
    // itself when the send has ended.
    rig.flow.disconnectDevice();
    ASSERT_EQ (rig.host.alerts.size(), 1u);
    EXPECT_EQ (rig.host.alerts.back().icon, juce::MessageBoxIconType::InfoIcon);
    EXPECT_EQ (rig.host.alerts.back().title, "");
    EXPECT_EQ (rig.host.alerts.back().text, DeviceConnectionFlow::disconnectLaterText);
    // One tick with the send still under way, in which the disconnect must not begin.
    rig.tick();
    EXPECT_FALSE (rig.saw (commEventAppDisconnectBegin));

    ASSERT_TRUE (rig.idleAndDown());
    EXPECT_TRUE (rig.inOrder ({ commEventSendIREnd, commEventAppDisconnectBegin, commEventAppDisconnectEnd }));
    // Compares the bytes the unit received with those sent, so a send cut short by the disconnect
    // would fail here.
    EXPECT_EQ (unit.unit().getUploadedImage(), image) << "the whole image reached the unit first";
    EXPECT_FALSE (rig.host.sawText (DeviceConnectionFlow::linkLostText));
}

TEST (DeviceConnectionFlow, ThePopupsOfferTheUnitsAndTheLinkedUnitsScratchPads)
{
    FlowRig rig;
    juce::StringArray units;
    for (juce::PopupMenu::MenuItemIterator item (rig.flow.getDeviceMenu()); item.next();)
        units.add (juce::String (item.getItem().itemID) + " " + item.getItem().text);
    // Item ids are the model numbers themselves, so the id picked from the menu can name the model
    // to connect.
    EXPECT_EQ (units.joinIntoString ("|"), "3 Vortan II Original/MK II|6 Vortan II Max|7 Vortan II Max+|16 Vortan III|17 Compacta") << "not the floor unit";

    const auto scratchpadItems = [&rig]
    {
        int items = 0;
        // Fetches the menu anew on each call and counts the items at its top level.
        for (juce::PopupMenu::MenuItemIterator item (rig.flow.getScratchpadMenu()); item.next();)
            ++items;
        return items;
    };
    // Model 16 comes first with 16 pads, then model 6 with 4, so a menu kept from the first unit
    // would show too many items.
    for (const auto& [model, pads] : { std::pair (16, 16), std::pair (6, 4) })
    {
        SCOPED_TRACE (model);
        EmulatedConnection unit (rig.io, model, EmulatedConnection::Transport::inMemory);
        ASSERT_TRUE (rig.connectAndIdentify (model));
        EXPECT_EQ (scratchpadItems(), pads) << "built anew for the unit linked";
        EXPECT_EQ (rig.flow.getScratchpadCount(), pads);
        // Cleared before unplugging because the rig is used again: the next pass must wait for its
        // own identification, not find this one's.
        rig.events.clear();
        unit.unit().unplug();
        ASSERT_TRUE (rig.idleAndDown());
    }

    juce::Label dropdown;
    juce::Component requester;
    // A popup menu returns 0 when it is dismissed, which is why item ids start at 1.
    rig.flow.scratchpadChosen (0, &dropdown, &requester);
    EXPECT_EQ (rig.host.chooser, nullptr) << "a menu closed without a choice changes nothing";
    // Item 3 becomes index 2 for the host, while the dropdown shows the number as the user counts
    // it. No unit is linked by now, so the choice does not depend on a link.
    rig.flow.scratchpadChosen (3, &dropdown, &requester);
    EXPECT_EQ (rig.host.chooser, &requester);
    EXPECT_EQ (rig.host.chosenScratchpad, 2);
    EXPECT_EQ (dropdown.getText(), "Scratch Pad 3");
}
