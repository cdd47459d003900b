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
constexpr const char* notFound = "The requested device could not be found.";
constexpr const char* linkLost = "The connection to the device has been lost.";
constexpr const char* disconnectLater = "Tavrin will disconnect after the current transaction completes.";
constexpr const char* firmwareText = "Tavrin 3.5.0 requires firmware version 13.00 or later.";

} // namespace

TEST (DeviceConnection, ConnectingIdentifiesTheUnitAndShowsIt)
{
    ConnectionRig rig;
    EmulatedConnection unit (rig.io, 16, EmulatedConnection::Transport::inMemory);
    ASSERT_NE (rig.labels, nullptr);

    ASSERT_TRUE (rig.connectAndIdentify (16));
    ASSERT_TRUE (rig.waitUntilIdle());
    EXPECT_TRUE (inOrder (rig.events->events, { commEventQueryDeviceBegin, commEventQueryDeviceEnd, commEventRefreshCabNamesBegin, commEventRefreshCabNamesEnd }));
    EXPECT_EQ (rig.communicator().getConnectedModel(), 16);
    EXPECT_EQ (rig.labels->status.getText(), "Connected!");
    EXPECT_EQ (rig.labels->device.getText(), "Vortan III");
    EXPECT_EQ (rig.content().getDeviceMenuText(), "Vortan III");
    EXPECT_GT (rig.labels->updates, 10) << "the capture panel hears of the link on every tick";
    EXPECT_TRUE (rig.boxes.getBoxes().empty());
}

TEST (DeviceConnection, TheConnectMenuConnectsTicksTheUnitAndDisconnects)
{
    ConnectionRig rig;
    EmulatedConnection unit (rig.io, 16, EmulatedConnection::Transport::inMemory);
    auto& target = *rig.content().getCommandTarget();
    struct State
    {
        bool enabled, ticked;
    };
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
                                   8000));
    ASSERT_TRUE (rig.waitUntilIdle());
    EXPECT_TRUE (state (1106).ticked);
    EXPECT_FALSE (state (1024).ticked);
    EXPECT_TRUE (state (1026).enabled);

    target.invokeCommand (1026);
    ASSERT_TRUE (rig.waitUntilIdleAndDown());
    EXPECT_FALSE (state (1106).ticked);
    EXPECT_FALSE (state (1026).enabled);
    EXPECT_TRUE (rig.boxes.getBoxes().empty());
}

TEST (DeviceConnection, AUnitThatCannotBeUsedIsLetGoWithItsReason)
{
    struct Case
    {
        const char* name;
        int unitModel; // 0: no unit at all
        int firmwareMajor; // 0: the unit's own
        int requested;
        const char* title;
        const char* text;
    };
    const Case cases[] = {
        { "no unit", 0, 0, 17, "Error", notFound },
        { "a unit answering as another model", 3, 0, 6, "Error", notFound },
        { "firmware too old", 6, 12, 6, "Incompatible firmware", firmwareText },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ConnectionRig rig;
        std::unique_ptr<EmulatedConnection> unit;
        if (c.unitModel != 0)
        {
            unit = std::make_unique<EmulatedConnection> (rig.io, c.unitModel, EmulatedConnection::Transport::inMemory);
            if (c.firmwareMajor != 0)
                unit->unit().setFirmwareMajor (c.firmwareMajor);
        }
        rig.io.rescanPorts (true);
        rig.content().selectDevice (c.requested);

        ASSERT_TRUE (rig.boxes.waitForText (c.text));
        EXPECT_EQ (rig.boxes.getBoxes().back().title, c.title);
        ASSERT_TRUE (rig.waitUntilIdleAndDown()) << "no side stays open and the thread stops";
        EXPECT_EQ (rig.communicator().getConnectedModel(), noDeviceModel);
        EXPECT_EQ (rig.communicator().getRequestedModel(), noDeviceModel);
        EXPECT_EQ (rig.events->saw (commEventAppDisconnectEnd), c.unitModel != 0);

        runMessagesUntil ([]
                          { return false; },
                          300);
        EXPECT_FALSE (rig.boxes.sawText (linkLost));
    }
}

TEST (DeviceConnection, AFailedConnectLeavesNothingOpenAndTheNextOneOpensAfresh)
{
    ConnectionRig rig;
    EmulatedConnection unit (rig.io, 17, EmulatedConnection::Transport::inMemory);
    unit.setListed (false);
    rig.io.rescanPorts (true);
    rig.content().selectDevice (17);
    ASSERT_TRUE (rig.boxes.waitForText (notFound));
    EXPECT_TRUE (rig.portsClosed());
    EXPECT_FALSE (rig.io.isThreadRunning());

    unit.setListed (true);
    ASSERT_TRUE (rig.connectAndIdentify (17));
    EXPECT_EQ (rig.communicator().getConnectedModel(), 17);
    EXPECT_EQ (rig.boxes.getBoxes().size(), 1u);
}

TEST (DeviceConnection, UnpluggingAnIdentifiedUnitTellsTheUserAndSilencesLiveMode)
{
    ConnectionRig rig;
    EmulatedConnection unit (rig.io, 16, EmulatedConnection::Transport::inMemory);
    ASSERT_TRUE (rig.connectAndIdentify (16));
    rig.content().getProcessing()->startLiveMode();

    unit.unit().unplug();
    ASSERT_TRUE (rig.boxes.waitForText (linkLost));
    EXPECT_EQ (rig.boxes.getBoxes().back().title, "Tavrin 3");
    EXPECT_EQ (rig.labels->device.getText(), TavrinDialog::connectToText);
    EXPECT_EQ (rig.labels->status.getText(), "Not Connected");
    EXPECT_FALSE (rig.content().getProcessing()->isLiveMode());
    EXPECT_EQ (rig.communicator().getConnectedModel(), noDeviceModel);
    EXPECT_EQ (rig.content().getDeviceMenuText(), TavrinDialog::connectToText);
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
    unit.unit().addFault ({ VortanEmulator::Fault::silence, SYSEX_CABNAME, unit.unit().countReceivedFrames (SYSEX_CABNAME) + 2 });
    unit.unit().addFault ({ VortanEmulator::Fault::silence, SYSEX_CABNAME, unit.unit().countReceivedFrames (SYSEX_CABNAME) + 3 });
    rig.communicator().startRefreshCabNames();
    ASSERT_TRUE (runMessagesUntil ([&]
                                   { return rig.events->saw (commEventFailed); },
                                   8000));
    EXPECT_EQ (rig.communicator().getRequestedModel(), 6) << "the link stays after a failure other than the query's";

    unit.unit().unplug();
    EXPECT_TRUE (rig.boxes.waitForText (linkLost));
}

TEST (DeviceConnection, DisconnectDuringASendWaitsForItsEnd)
{
    ConnectionRig rig;
    EmulatedConnection unit (rig.io, 6, EmulatedConnection::Transport::inMemory);
    ASSERT_TRUE (rig.connectAndIdentify (6));
    ASSERT_TRUE (rig.waitUntilIdle());

    // A slow first answer keeps the send running while the user disconnects.
    unit.unit().addFault ({ VortanEmulator::Fault::lateReply, SYSEX_CABIR_START, 1, 5, 400 });
    const auto image = makeDeviceImage (rig.communicator());
    ASSERT_EQ (image.getSize(), 10905u);
    ASSERT_TRUE (rig.communicator().startSendIR (image.getData(), (int) image.getSize()));
    ASSERT_TRUE (runMessagesUntil ([&]
                                   { return rig.events->saw (commEventSendIRBegin); },
                                   3000));
    rig.content().disconnectDevice();
    ASSERT_TRUE (rig.boxes.waitForText (disconnectLater, 1000));
    EXPECT_EQ (rig.boxes.getBoxes().back().title, "");
    EXPECT_FALSE (rig.events->saw (commEventAppDisconnectBegin));

    ASSERT_TRUE (rig.waitUntilIdleAndDown());
    EXPECT_TRUE (inOrder (rig.events->events, { commEventSendIREnd, commEventAppDisconnectBegin, commEventAppDisconnectEnd }));
    EXPECT_EQ (unit.unit().getUploadedImage(), image) << "the whole image reached the unit first";
    EXPECT_FALSE (rig.boxes.sawText (linkLost));
}
