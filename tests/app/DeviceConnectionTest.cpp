/*
 * Runs the application window against an emulated unit and checks what the user gets to see while
 * a link comes up, is used from the Connect menu, and is lost. Each test starts an action, runs
 * the message loop until a condition holds or a time limit passes, and then reads the labels, menu
 * texts, recorded events and message boxes. The rig is declared before the unit because the unit
 * works on the rig's io and so has to be destroyed first.
 */
#include "app/content/TavrinDialog.h"
#include "app/shell/MainAppWindow.h"
#include "app/shell/TavrinCommandTarget.h"
#include "device/link/MidiProcessing.h"
#include "device/protocol/SysExFunction.h"
#include "tests/app/ConnectionRig.h"
#include "tests/widgets/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
constexpr const char* linkLost = "The connection to the device has been lost.";

} // namespace

TEST (DeviceConnection, ConnectingIdentifiesTheUnitAndShowsIt)
{
    ConnectionRig rig;
    EmulatedConnection unit (rig.io, 16, EmulatedConnection::Transport::inMemory);
    ASSERT_NE (rig.labels, nullptr);

    // The idle window speeds its ticks up as the ports open, not at its next idle tick.
    ASSERT_TRUE (runMessagesUntil ([&rig]
                                   { return ! rig.window->ticksFast(); },
                                   3000));
    // The wait above has to come first: a window still ticking fast would make the next check pass
    // whatever connecting does.
    rig.connect (16);
    EXPECT_TRUE (rig.window->ticksFast());
    ASSERT_TRUE (rig.waitUntilIdentified (16));
    // The cab names are read after the unit has been identified, so the event list is complete
    // only when the link is idle.
    ASSERT_TRUE (rig.waitUntilIdle());
    EXPECT_TRUE (inOrder (rig.events->events, { commEventQueryDeviceBegin, commEventQueryDeviceEnd, commEventRefreshCabNamesBegin, commEventRefreshCabNamesEnd }));
    EXPECT_EQ (rig.communicator().getConnectedModel(), 16);
    EXPECT_EQ (rig.labels->status.getText(), "Connected!");
    EXPECT_EQ (rig.labels->device.getText(), "Vortan III");
    EXPECT_EQ (rig.captureHost->getDeviceMenuText(), "Vortan III");
    EXPECT_GT (rig.labels->updates, 10) << "the capture panel hears of the link on every tick";
    EXPECT_TRUE (rig.boxes.getBoxes().empty());
}

TEST (DeviceConnection, TheConnectMenuConnectsTicksTheUnitAndDisconnects)
{
    ConnectionRig rig;
    EmulatedConnection unit (rig.io, 16, EmulatedConnection::Transport::inMemory);
    auto& target = firstCommandTarget (rig.program().getCommandManager());
    struct State
    {
        bool enabled, ticked;
    };
    // Asks the target afresh on each call, so the answer follows the link's state at that moment.
    // Enabled is the absence of the isDisabled flag.
    const auto state = [&target] (int id)
    {
        juce::ApplicationCommandInfo info (id);
        target.getCommandInfo (id, info);
        return State { (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0, (info.flags & juce::ApplicationCommandInfo::isTicked) != 0 };
    };
    EXPECT_FALSE (state (1026).enabled) << "Disconnect with no unit";

    rig.io.rescanPorts (true);
    target.invokeCommand (1106);
    ASSERT_TRUE (runMessagesUntil ([&]
                                   { return rig.communicator().getConnectedModel() == 16; },
                                   ConnectionRig::linkWaitMs));
    ASSERT_TRUE (rig.waitUntilIdle());
    EXPECT_TRUE (state (1106).ticked);
    EXPECT_FALSE (state (1024).ticked);
    EXPECT_TRUE (state (1026).enabled);

    target.invokeCommand (1026);
    // The disconnect runs on after the command returns, so the tick and the enabled flag are read
    // once the link is idle and down.
    ASSERT_TRUE (rig.waitUntilIdleAndDown());
    EXPECT_FALSE (state (1106).ticked);
    EXPECT_FALSE (state (1026).enabled);
    EXPECT_TRUE (rig.boxes.getBoxes().empty());
}

TEST (DeviceConnection, UnpluggingAnIdentifiedUnitTellsTheUserAndSilencesLiveMode)
{
    ConnectionRig rig;
    EmulatedConnection unit (rig.io, 16, EmulatedConnection::Transport::inMemory);
    ASSERT_TRUE (rig.connectAndIdentify (16));
    // Live mode has to be running before the unplug, or the isLiveMode check below would pass
    // without the loss having stopped anything.
    rig.program().getProcessing().startLiveMode();

    unit.unit().unplug();
    // The box is the one thing waited for. The labels, the model and the menu text are then read
    // without a further wait, so they must be reset by the time the box has been seen.
    ASSERT_TRUE (rig.boxes.waitForText (linkLost, ConnectionRig::linkWaitMs));
    EXPECT_EQ (rig.boxes.getBoxes().back().title, "Tavrin 3");
    EXPECT_EQ (rig.labels->device.getText(), DeviceConnectionFlow::connectToText);
    EXPECT_EQ (rig.labels->status.getText(), "Not Connected");
    EXPECT_FALSE (rig.program().getProcessing().isLiveMode());
    EXPECT_EQ (rig.communicator().getConnectedModel(), noDeviceModel);
    EXPECT_EQ (rig.captureHost->getDeviceMenuText(), DeviceConnectionFlow::connectToText);
}

TEST (DeviceConnection, AnUnplugAfterAFailedTransactionIsStillReported)
{
    ConnectionRig rig;
    EmulatedConnection unit (rig.io, 6, EmulatedConnection::Transport::inMemory);
    ASSERT_TRUE (rig.connectAndIdentify (6));
    ASSERT_TRUE (rig.waitUntilIdle());
    rig.communicator().setRequestTimeout (200);

    // The unit stops naming its cabs: the refresh fails with its alert.
    unit.unit().addFault ({ VortanEmulator::Fault::silence, SYSEX_CABNAME, unit.unit().countReceivedFrames (SYSEX_CABNAME) + 1 });
    // Faults are placed by frame count, and frames from the connect count too. If 4 have arrived
    // so far, the three faults hit frames 5, 6 and 7.
    unit.unit().addFault ({ VortanEmulator::Fault::silence, SYSEX_CABNAME, unit.unit().countReceivedFrames (SYSEX_CABNAME) + 2 });
    unit.unit().addFault ({ VortanEmulator::Fault::silence, SYSEX_CABNAME, unit.unit().countReceivedFrames (SYSEX_CABNAME) + 3 });
    rig.communicator().startRefreshCabNames();
    ASSERT_TRUE (runMessagesUntil ([&]
                                   { return rig.events->saw (commEventFailed); },
                                   ConnectionRig::linkWaitMs));
    // The requested model stays at 6, so the unplug that follows still has a link to lose.
    EXPECT_EQ (rig.communicator().getRequestedModel(), 6) << "the link stays after a failure other than the query's";

    unit.unit().unplug();
    EXPECT_TRUE (rig.boxes.waitForText (linkLost, ConnectionRig::linkWaitMs));
}
