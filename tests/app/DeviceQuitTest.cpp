/*
 * Checks the way from closing the window to the permission to quit while a unit is attached: an
 * identified unit is muted, and the user is asked about unsaved changes or a running transfer. The
 * emulated unit counts the mute frames it receives, which shows whether and when the mute went
 * out. Answers to the expected questions are set before the window is closed, because the quit
 * runs through them inside one wait. Faults added to the unit make the mute or the transfer slow,
 * silent or broken off.
 */
#include "device/protocol/SysExFunction.h"
#include "tests/app/ConnectionRig.h"
#include "tests/widgets/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
constexpr const char* unsavedQuestion = "The session has unsaved changes. Would you like to quit Tavrin 3?";
constexpr const char* cancelTransferQuestion = "Closing the application will cancel the current transfer. Would you like to continue?";
constexpr const char* linkLost = "The connection to the device has been lost.";

bool unitIsMuted (VortanEmulator& unit)
{
    return unit.countReceivedFrames (SYSEX_MUTE) > 0;
}
} // namespace

TEST (DeviceQuit, TheUnitIsMutedBeforeTheUnsavedSessionIsAskedAbout)
{
    ConnectionRig rig;
    EmulatedConnection unit (rig.io, 7, EmulatedConnection::Transport::pseudoTerminal);
    ASSERT_TRUE (rig.connectAndIdentify (7));
    ASSERT_TRUE (rig.waitUntilIdle());
    // Changing a level gives the session unsaved changes; without them the question would not come
    // up.
    rig.program().getSession().setSlotLevel (0, -6.0);

    bool mutedWhenAsked = false;
    // The mute is sampled at the moment the box appears. After the quit the unit would be muted in
    // either order, so a later check could not tell which came first.
    rig.boxes.onBox = [&] (const BoxAnswerer::Box& box)
    {
        if (box.text == unsavedQuestion)
            mutedWhenAsked = unitIsMuted (unit.unit());
    };
    rig.boxes.answer (unsavedQuestion, "Quit");
    ASSERT_TRUE (rig.closeAndWaitForQuit());
    EXPECT_TRUE (mutedWhenAsked);
    EXPECT_EQ (rig.boxes.countText (unsavedQuestion), 1);
    EXPECT_FALSE (rig.boxes.sawText (linkLost));
}

TEST (DeviceQuit, AQuitDuringATransferWaitsForTheMuteItself)
{
    ConnectionRig rig;
    EmulatedConnection unit (rig.io, 6, EmulatedConnection::Transport::pseudoTerminal);
    ASSERT_TRUE (rig.connectAndIdentify (6));
    ASSERT_TRUE (rig.waitUntilIdle());

    // The unit acknowledges the image's first frame late, so the transfer
    // is still running when the user quits; stopping it fails the send.
    unit.unit().addFault ({ VortanEmulator::Fault::lateReply, SYSEX_CABIR_START, 1, 5, 300 });
    const auto image = makeDeviceImage (rig.communicator());
    ASSERT_TRUE (rig.communicator().startSendIR (image.getData(), (int) image.getSize()));
    // The window is closed after the unit has received the first frame, so the close falls inside
    // the transfer and brings up the question about cancelling it.
    ASSERT_TRUE (runMessagesUntil ([&]
                                   { return unit.unit().countReceivedFrames (SYSEX_CABIR_START) > 0; },
                                   3000));
    rig.boxes.answer (cancelTransferQuestion, "OK");

    ASSERT_TRUE (rig.closeAndWaitForQuit());
    EXPECT_TRUE (rig.boxes.sawText (cancelTransferQuestion));
    EXPECT_TRUE (unitIsMuted (unit.unit())) << "the program ends only after the unit saw the mute";
    // The stopped send ends as well, and it ends first. Checking the mute's own result shows that
    // the quit did not take the end of the transfer for the end of the mute.
    EXPECT_EQ (rig.communicator().getTransaction (TransactionId::hardwareMute).getResult(), TransactionResult::done);
}

TEST (DeviceQuit, NoFaultOfTheUnitHangsTheQuit)
{
    struct Case
    {
        const char* name;
        int model;
        VortanEmulator::Fault muteFault;
        // Whether the user closes the window again while the mute is still running.
        bool secondClose;
    };
    const Case cases[] = {
        { "a silent mute", 6, VortanEmulator::Fault::silence, false },
        { "an unplug during the mute", 6, VortanEmulator::Fault::vanish, false },
        { "a second close while a slow mute runs", 3, VortanEmulator::Fault::lateReply, true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ConnectionRig rig;
        EmulatedConnection unit (rig.io, c.model, EmulatedConnection::Transport::inMemory);
        ASSERT_TRUE (rig.connectAndIdentify (c.model));
        ASSERT_TRUE (rig.waitUntilIdle());
        // With 300 ms an unanswered mute gives up well inside the 8000 ms allowed below. With
        // 60000 ms the mute cannot time out within the test, so the permission has to come from
        // the second close.
        rig.communicator().setRequestTimeout (c.secondClose ? 60000 : 300);
        unit.unit().addFault ({ c.muteFault, SYSEX_MUTE, 1, 5, 60000 });

        rig.window->closeButtonPressed();
        // The first close must not grant the quit at once; it starts the mute and leaves the
        // program waiting for it.
        EXPECT_FALSE (rig.quitter.quitAllowed);
        ASSERT_EQ (rig.program().getQuitState(), QuitSequence::State::waitingForMute);
        if (c.secondClose)
        {
            // Makes sure that the mute is under way, so that the second close interrupts it and
            // does not come before it.
            ASSERT_TRUE (runMessagesUntil ([&]
                                           { return unit.unit().countReceivedFrames (SYSEX_MUTE) > 0; },
                                           3000));
            rig.window->closeButtonPressed();
            EXPECT_TRUE (rig.quitter.quitAllowed) << "quits at once";
        }
        EXPECT_TRUE (runMessagesUntil ([&]
                                       { return rig.quitter.quitAllowed; },
                                       8000));
        // This holds even where the unit vanishes during the mute: a loss while quitting brings up
        // no box.
        EXPECT_FALSE (rig.boxes.sawText (linkLost));
    }
}

TEST (DeviceQuit, AUnitAnsweringAsAnotherModelDoesNotHoldTheQuit)
{
    ConnectionRig rig;
    EmulatedConnection unit (rig.io, 3, EmulatedConnection::Transport::inMemory);
    rig.io.rescanPorts (true);
    // The attached unit is model 3 while 7 is asked for, so the search ends with the alert and no
    // unit counts as identified.
    rig.program().getConnection().selectDevice (7);
    ASSERT_TRUE (rig.boxes.waitForText ("The requested device could not be found."));
    ASSERT_TRUE (rig.waitUntilIdleAndDown());
    // Taken once the failed search has finished, so that frames sent during it are not put down to
    // the quit.
    const int mutesBefore = unit.unit().countReceivedFrames (SYSEX_MUTE);

    ASSERT_TRUE (rig.closeAndWaitForQuit());
    EXPECT_EQ (unit.unit().countReceivedFrames (SYSEX_MUTE), mutesBefore) << "a unit not identified is not muted again";
}
