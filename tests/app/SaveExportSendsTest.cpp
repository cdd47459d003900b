// The save-and-export panel's sends through the real transaction engine to a
// unit emulated over an in-memory port: what reaches the unit, what the
// panel shows once the unit has answered, and what it leaves alone when the
// transfer fails or is not its own.

#include "app/ground/CommandTables.h"
#include "device/protocol/DeviceSlotCounts.h"
#include "device/protocol/SysExFunction.h"
#include "device/transactions/ConnectedDeviceData.h"
#include "ir/core/IRNameHelpers.h"
#include "ir/core/IRSyxImage.h"
#include "ir/engine/TavrinProcessing.h"
#include "tests/app/ConnectionRig.h"
#include "tests/app/SaveExportTestSupport.h"
#include "tests/widgets/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// An older unit with four scratch pads.
constexpr int model = 6;
constexpr int factoryCabs = 100;

/** The unit's cab names: its factory cabs, then as many user cabs as it
    reports, then its four scratch pads, where the program asks for them. */
void nameCabs (VortanEmulator& unit)
{
    // The total doubles as the position of the first scratch pad. With 50 user cabs, say, the
    // names run from "Cab 0" to "Cab 149" and PAD A is placed at 150.
    const int cabs = factoryCabs + unit.getUserCabSlots();
    juce::StringArray cabNames;
    for (int i = 0; i < cabs; ++i)
        cabNames.add ("Cab " + juce::String (i));
    unit.setCabNames (cabNames);
    unit.setScratchpads (cabs, { "PAD A", "PAD B", "PAD C", "PAD D" });
}

/** The cab picker as far as a send of the mix sees it: what it was shown
    with, and the user's Cancel, on which the picker runs command 1073. */
struct CabPickerCancel : CabPickerPanel
{
    // Keeps a reference to the program's own command sink, so the sink must outlive the picker,
    // and a cancel takes the same way into the program as any other command.
    explicit CabPickerCancel (CommCommandSink& programCommands) : commands (programCommands) {}

    juce::Component& getComponent() override { return holder; }
    void createContent() override {}
    void show (int slot, const juce::String& name) override
    {
        shownSlot = slot;
        shownName = name;
    }
    bool hide() override { return false; }
    void cancel() { commands.invokeCommand (CommandIds::resetTransferButtons); }

    CommCommandSink& commands;
    juce::Component holder;
    // Starts at -2 because -1 is a real value, the one passed for the whole mix; a test can so
    // tell "not shown" from "shown for the mix".
    int shownSlot = -2;
    juce::String shownName;
};

/** The panel's bubble, when it shows, pointing at the button: across it, just
    above or below it. */
bool bubbleShowsAt (SaveExportDialog& panel, juce::Component& button)
{
    // The first visible bubble decides. It must share some width with the button and leave a gap
    // under 30 pixels: for a button whose top is at 100, a bubble ending at 95 passes and one
    // ending at 60 does not.
    for (auto* child : panel.getChildren())
        if (auto* bubble = dynamic_cast<juce::BubbleMessageComponent*> (child); bubble != nullptr && bubble->isVisible())
        {
            const auto at = bubble->getBounds(), target = button.getBounds();
            return at.getHorizontalRange().intersects (target.getHorizontalRange())
                   && (std::abs (at.getBottom() - target.getY()) < 30 || std::abs (at.getY() - target.getBottom()) < 30);
        }
    return false;
}

bool anyBubbleShows (SaveExportDialog& panel)
{
    // Visibility is tested as well as type, since a hidden bubble can still be a child of the
    // panel.
    for (auto* child : panel.getChildren())
        if (dynamic_cast<juce::BubbleMessageComponent*> (child) != nullptr && child->isVisible())
            return true;
    return false;
}

// Hands the button its click event directly, without a mouse event, so a test that cares whether
// the button is enabled has to check that itself.
void press (ZEBPaintedButton& button)
{
    button.sendEvent (ZEBEffectParam::clicked, true, 0);
}

void runFor (int milliseconds)
{
    // The condition is never true, so messages are handled for the whole time. This lets timers
    // and late replies act before a test claims that nothing more happened.
    runMessagesUntil ([]
                      { return false; },
                      milliseconds);
}

// GoogleTest builds a new fixture for each test, so every test starts from its own connected unit,
// the four original pad names, a loaded slot and a lit LED.
struct SaveExportSends : public ::testing::Test
{
    // Not owned. It must stay declared above the rig: the factory fills it in before SetUp runs,
    // and a null initialiser placed after the rig would wipe that pointer.
    CabPickerCancel* cabPicker = nullptr;
    ConnectionRig rig { [this] (ToolFactories& tools)
                        { tools.cabPicker = [this] (const SendingToolParts& parts)
                          {
                              // The plain pointer is taken before the return moves ownership to
                              // the caller; it is valid only as long as the program keeps the
                              // picker.
                              auto panel = std::make_unique<CabPickerCancel> (parts.basics.commands);
                              cabPicker = panel.get();
                              return panel;
                          }; } };
    // Built on the rig's port, so it is declared after the rig and destroyed before it.
    EmulatedConnection unit { rig.io, model, EmulatedConnection::Transport::inMemory };
    juce::TemporaryFile folder { "sends" };

    void SetUp() override
    {
        ASSERT_NE (cabPicker, nullptr);
        // The names are set before connecting, so that the list the program reads from the unit
        // already holds them.
        nameCabs (unit.unit());
        // The temporary file object only chooses a path; the directory has to be made before the
        // WAV file can be written into it.
        folder.getFile().createDirectory();
        ASSERT_TRUE (rig.connectAndIdentify (model));
        ASSERT_TRUE (rig.waitUntilIdle());
        ASSERT_EQ (scratchpadNames(), juce::StringArray ({ "PAD A", "PAD B", "PAD C", "PAD D" }));
        // The slot's name matters later: the tests expect the mix made from "Cab" to be called
        // "Cab-mix".
        ASSERT_TRUE (loadTestSlot (rig.program().getSession(), 0, writeTestWav (folder.getFile().getChildFile ("cab.wav"), 1), "Cab"));
        ASSERT_TRUE (waitUntilSendable());
        ASSERT_TRUE (ledOn()) << "a new mix is one not sent yet";
    }

    SaveExportDialog& panel() { return *findSaveExport (rig.program()); }
    TavrinProcessing& processing() { return rig.program().getProcessing(); }

    bool waitUntilSendable()
    {
        // The scratch-pad button stands for the panel's send buttons. The result is false if it is
        // still disabled after eight seconds.
        return runMessagesUntil ([this]
                                 { return exportButton (panel(), "sendToScratchpad")->isEnabled(); },
                                 8000);
    }
    // Reads the communicator's list, which is what the program believes, and not the emulator's.
    // The slots and flags are fetched only because the call fills all three.
    juce::StringArray scratchpadNames()
    {
        juce::StringArray names;
        juce::Array<juce::int16> slots;
        juce::Array<juce::uint8> flags;
        rig.communicator().getScratchpadCabList (names, slots, flags);
        return names;
    }
    bool ledOn() { return exportEditLed (panel())->isEnabled(); }
    bool waitForEvent (int code)
    {
        // Looks through the events recorded so far, so one that came before the call also counts;
        // a test that waits twice for the same code must clear the record in between.
        return runMessagesUntil ([this, code]
                                 { return rig.events->saw (code); },
                                 10000);
    }
};
} // namespace

TEST_F (SaveExportSends, ScratchPadThreeTakesTheMixAndItsNameOnceTheUnitAcknowledges)
{
    panel().setScratchpadIndex (2);
    press (*exportButton (panel(), "sendToScratchpad"));
    // The press only starts the transfer. The replies need the message loop, so here the send is
    // still active and the pad has its old name.
    EXPECT_TRUE (rig.communicator().getTransaction (TransactionId::sendIR).isActive());
    EXPECT_EQ (scratchpadNames()[2], "PAD C") << "renamed only once the send ends";

    ASSERT_TRUE (waitForEvent (commEventSendIREnd));
    const auto image = unit.unit().getUploadedImage();
    EXPECT_EQ (image, juce::MemoryBlock (processing().getMixImage(), (size_t) processing().getMixImageSize())) << "the mix image, whole";
    IRDataBlock block;
    int slot = -1;
    // Decoding the uploaded bytes shows which slot the image itself names; the index 2 picked on
    // the panel must have become the unit's number for its third scratch pad.
    ASSERT_TRUE (decodeCabIRSyx (image, block, &slot));
    DeviceInfo device;
    SystemInfo system;
    rig.communicator().getDeviceInfo (device);
    rig.communicator().getSystemInfo (system);
    EXPECT_EQ (slot, slotNumberFor (device, &system, LocationKind::scratchPad, 2));
    juce::String sentName;
    ASSERT_TRUE (readSyxIRName (image, sentName));
    EXPECT_EQ (sentName.trimEnd(), "Cab-mix");

    // The mix name is kept padded to 32; the unit's name field, and so its
    // cached list, holds 31 characters of it.
    const auto padded = padIRName ("Cab-mix", false);
    // "Cab-mix" has 7 characters and gets 25 spaces; cut to 31, the expected list entry ends in 24
    // spaces.
    ASSERT_EQ (padded.length(), 32);
    juce::StringArray names ({ "PAD A", "PAD B", "PAD C", "PAD D" });
    names.set (2, padded.substring (0, ConnectedDeviceData::maxCabNameBytes));
    EXPECT_EQ (scratchpadNames(), names);
    EXPECT_FALSE (ledOn());
    EXPECT_TRUE (bubbleShowsAt (panel(), *exportButton (panel(), "sendToScratchpad")));
    // Long enough for several refreshes at 100 ms, any of which could light the LED again.
    runFor (300);
    EXPECT_FALSE (ledOn()) << "the refresh keeps it off: the mix is on the unit";
}

TEST_F (SaveExportSends, AnErrorOnAnyFrameOfTheImageLeavesNameAndLedAndFreesTheButtons)
{
    struct Case
    {
        const char* frame;
        int function, occurrence;
    };
    // The last data frame's ordinal is the message count less the start and end frames: an image
    // of 20 messages would have its last data frame as the 18th.
    const Case cases[] = {
        { "start", SYSEX_CABIR_START, 1 },
        { "fifth data", SYSEX_CABIR_DATA, 5 },
        { "last data", SYSEX_CABIR_DATA, getCabImageMessageCount (model) - 2 },
        { "end", SYSEX_CABIR_END, 1 },
    };
    panel().setScratchpadIndex (2);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.frame);
        // Without this, the failure recorded for the previous case would end the wait below at
        // once.
        rig.events->events.clear();
        // The emulator counts frames over its whole life, so the ordinal is offset by those
        // already received: after 5 data frames, the fifth of the next send is number 10.
        unit.unit().addFault ({ VortanEmulator::Fault::errorStatus, c.function, unit.unit().countReceivedFrames (c.function) + c.occurrence });
        press (*exportButton (panel(), "sendToScratchpad"));
        ASSERT_TRUE (waitForEvent (commEventFailed));
        EXPECT_FALSE (rig.events->saw (commEventSendIREnd));
        EXPECT_TRUE (waitUntilSendable()) << "the buttons come back";
        // The target has to go with the failed send; if it stayed, the end of a later, unrelated
        // send could raise the bubble.
        EXPECT_EQ (panel().getBubbleTarget(), nullptr);
        EXPECT_FALSE (anyBubbleShows (panel()));
        EXPECT_EQ (scratchpadNames()[2], "PAD C");
        EXPECT_TRUE (ledOn());
    }
}

TEST_F (SaveExportSends, ACancelledPickerLeavesNoBubbleForASlotSendButItsEndStillClearsTheLed)
{
    // This press only opens the picker and remembers the button for the bubble; no transfer starts
    // until a slot has been chosen.
    press (*exportButton (panel(), "sendToUserCab"));
    EXPECT_EQ (cabPicker->shownSlot, -1) << "the whole mix";
    EXPECT_EQ (cabPicker->shownName, "Cab-mix") << "unpadded";
    EXPECT_EQ (panel().getBubbleTarget(), exportButton (panel(), "sendToUserCab"));
    cabPicker->cancel();
    EXPECT_EQ (panel().getBubbleTarget(), nullptr);

    // A slot's own send, to the first scratch pad, as the picker starts it.
    ASSERT_TRUE (processing().encodeSlotForDevice (0, padIRName ("Cab", false), LocationKind::scratchPad, 0));
    // The panel did not start this send, yet it hears its end: the LED goes out, while bubble and
    // renaming depend on a send of the panel's own.
    processing().sendSyxImage (processing().getSlotImage());
    ASSERT_TRUE (waitForEvent (commEventSendIREnd));
    runFor (300);
    EXPECT_FALSE (ledOn());
    EXPECT_FALSE (anyBubbleShows (panel()));
    EXPECT_EQ (scratchpadNames()[0], "PAD A") << "the picker, not the panel, names what it sends";
}

TEST_F (SaveExportSends, APressWhileAnotherSendRunsIsNotConfirmedByThatSendsEnd)
{
    // A slot's send that the unit answers slowly; the press arrives before the
    // next refresh has greyed the button.
    unit.unit().addFault ({ VortanEmulator::Fault::lateReply, SYSEX_CABIR_START, 1, 5, 600 });
    ASSERT_TRUE (processing().encodeSlotForDevice (0, padIRName ("Cab", false), LocationKind::scratchPad, 0));
    processing().sendSyxImage (processing().getSlotImage());
    // A copy of the bytes, taken now, so that the comparison does not depend on what the slot
    // image holds after the send.
    const auto slotImage = juce::MemoryBlock (processing().getSlotImage(), (size_t) processing().getSlotImageSize());
    panel().setScratchpadIndex (2);
    // Called with no message loop run since the slot's send began, so no refresh can come between
    // the two.
    panel().sendMixToDevice();

    ASSERT_TRUE (waitForEvent (commEventSendIREnd));
    // The end event has arrived by now; a bubble wrongly tied to it would show within this time.
    runFor (300);
    EXPECT_EQ (unit.unit().getUploadedImage(), slotImage) << "only the slot's image went";
    EXPECT_FALSE (anyBubbleShows (panel()));
    EXPECT_EQ (scratchpadNames()[2], "PAD C");
}

TEST_F (SaveExportSends, InLiveModeEveryButtonWarnsEachTimeAndSendsNothing)
{
    processing().startLiveMode();
    ASSERT_TRUE (processing().isLiveMode());
    // Live mode remixes; the buttons come back once that mix has stood still.
    runFor (200);
    ASSERT_TRUE (waitUntilSendable());
    // Counted once live mode has settled and before the first press, so that any growth must come
    // from the presses.
    const auto framesBefore = unit.unit().getReceivedFrames().size();
    // The scratch-pad button comes twice to show that the warning is not given only once.
    const std::pair<const char*, ZEBPaintedButton*> buttons[] = {
        { "scratch pad", exportButton (panel(), "sendToScratchpad") },
        { "user cab", exportButton (panel(), "sendToUserCab") },
        { "EZ Setup", exportButton (panel(), "easyCabButton") },
        { "scratch pad again", exportButton (panel(), "sendToScratchpad") },
    };
    // The count of boxes is cumulative and compared for equality, so each press must add exactly
    // one: after the third button, three.
    int warnings = 0;
    for (auto& [name, button] : buttons)
    {
        SCOPED_TRACE (name);
        EXPECT_TRUE (button->isEnabled());
        press (*button);
        ++warnings;
        EXPECT_TRUE (runMessagesUntil ([&]
                                       { return rig.boxes.countText (SaveExportDialog::liveModeWarningText) == warnings; },
                                       3000));
        EXPECT_FALSE (rig.communicator().isBusy());
    }
    for (const auto& box : rig.boxes.getBoxes())
        EXPECT_EQ (box.title, "");
    // Gives a send that was merely delayed the time to reach the unit before the frames are
    // compared.
    runFor (300);
    EXPECT_EQ (unit.unit().getReceivedFrames().size(), framesBefore);
    EXPECT_EQ (cabPicker->shownSlot, -2) << "the picker never showed";
    EXPECT_EQ (panel().getBubbleTarget(), nullptr);
    EXPECT_TRUE (ledOn());
    processing().stopLiveMode();
}
