// A slot's Send button against an emulated unit through the real transaction
// engine: a picker standing in for the cab picker sends an IR image as the real
// one does, and only the slot that was pressed confirms the end of the transfer.

#include "app/mixer/SelectDialog.h"
#include "device/protocol/SysExFunction.h"
#include "tests/app/ConnectionRig.h"
#include "tests/ir/core/TestFolder.h"
#include "tests/widgets/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Starts "Send IR" with an image for the unit's first scratch pad, as the
// cab picker does once the user has chosen a location.
struct SendingPicker : CabPickerPanel
{
    juce::Component& getComponent() override { return view; }
    void createContent() override {}
    bool hide() override { return false; }
    void show (int slot, const juce::String& name) override
    {
        shown.add (juce::String (slot) + " " + name);
        // The image is kept in a member because the engine is handed a bare pointer to its bytes,
        // and because the test later compares it with what the unit received.
        image = makeDeviceImage (*engine);
        engine->startSendIR (image.getData(), (int) image.getSize());
    }

    // Must be set before show runs, which uses it unchecked. The test fills it in once the rig
    // exists.
    TavrinCommunicator* engine = nullptr;
    juce::Component view;
    juce::StringArray shown;
    juce::MemoryBlock image;
};

// The first bubble among the children decides; a slot that has none and a slot whose bubble is
// hidden both answer false.
bool showsBubble (TavrinSlotComponent& slot)
{
    for (auto* child : slot.getChildren())
        if (dynamic_cast<juce::BubbleMessageComponent*> (child) != nullptr)
            return child->isVisible();
    return false;
}

// Raises the click on the button itself, so the slot must already have a child named "Send".
void press (TavrinSlotComponent& slot)
{
    findChildComponent<ZEBPaintedButton> (slot, "Send")->sendEvent (ZEBEffectParam::clicked, true, 0);
}
} // namespace

TEST (SlotSend, SendGreysWhileTheTransferRunsAndTheBubbleShowsOnlyAtThePressingSlotNeverAfterAFailure)
{
    SendingPicker* picker = nullptr;
    // The factory has to run while the rig is being built, as the assertion below demands.
    // Ownership goes to the caller, and the test keeps only a plain pointer to the picker.
    ConnectionRig rig ([&picker] (ToolFactories& tools)
                       { tools.cabPicker = [&picker] (const SendingToolParts&)
                         {
                             auto made = std::make_unique<SendingPicker>();
                             picker = made.get();
                             return made;
                         }; });
    ASSERT_NE (picker, nullptr);
    picker->engine = &rig.communicator();
    auto& selector = rig.program().getPanels().selector;
    auto& other = *selector.getSlot (0);
    auto& pressed = *selector.getSlot (1);

    TestFolder files;
    juce::StringArray paths;
    // In SoX "2000s" means 2000 samples, which is about 42 ms at 48 kHz.
    for (auto name : { "first.wav", "second.wav" })
        paths.add (files.sox (name, { "-r", "48000", "-b", "16", "-c", "1" }, { "synth", "2000s", "sine", "1000" }).getFullPathName());
    // Two files dropped on slot 0 fill two slots: second.wav ends up in slot 1, hence the "1
    // second" checked further down.
    other.importFiles (paths, 20, 20);
    EXPECT_TRUE (runMessagesUntil ([&]
                                   { return rig.program().getSession().countLoadedSlots() == 2; },
                                   3000));
    EXPECT_FALSE (findChildComponent<ZEBPaintedButton> (pressed, "Send")->isEnabled()) << "nothing to send to without a unit";

    EmulatedConnection unit (rig.io, 6, EmulatedConnection::Transport::inMemory);
    ASSERT_TRUE (rig.connectAndIdentify (6));
    ASSERT_TRUE (rig.waitUntilIdle());
    // Both buttons must be enabled first, or finding them grey later would prove nothing about the
    // transfer.
    ASSERT_TRUE (runMessagesUntil ([&]
                                   { return findChildComponent<ZEBPaintedButton> (pressed, "Send")->isEnabled() && findChildComponent<ZEBPaintedButton> (other, "Send")->isEnabled(); },
                                   3000));

    // A slow answer keeps the transfer running for a while.
    unit.unit().addFault ({ VortanEmulator::Fault::lateReply, SYSEX_CABIR_START, unit.unit().countReceivedFrames (SYSEX_CABIR_START) + 1, 5, 600 });
    // The fault counts start frames and is aimed at the next one, so it has to be in place before
    // this press.
    press (pressed);
    EXPECT_EQ (picker->shown, juce::StringArray ("1 second")) << "a WAV offers its file name";
    EXPECT_TRUE (runMessagesUntil ([&]
                                   { return ! findChildComponent<ZEBPaintedButton> (pressed, "Send")->isEnabled() && ! findChildComponent<ZEBPaintedButton> (other, "Send")->isEnabled(); },
                                   500))
        << "every Send greys while the transfer runs";
    ASSERT_TRUE (rig.waitUntilIdle());
    EXPECT_EQ (unit.unit().getUploadedImage(), picker->image);
    // Waits for the pressing slot's bubble first, so the other slot is checked after the
    // confirmation has been shown.
    EXPECT_TRUE (runMessagesUntil ([&]
                                   { return showsBubble (pressed); },
                                   1000));
    EXPECT_FALSE (showsBubble (other));
    EXPECT_TRUE (runMessagesUntil ([&]
                                   { return findChildComponent<ZEBPaintedButton> (pressed, "Send")->isEnabled(); },
                                   1000))
        << "Send comes back once the transfer has ended";

    // A transfer that fails confirms nothing.
    unit.unit().addFault ({ VortanEmulator::Fault::errorStatus, SYSEX_CABIR_START, unit.unit().countReceivedFrames (SYSEX_CABIR_START) + 1 });
    // Forgets earlier events, so a failure seen below can only come from this transfer.
    rig.events->events.clear();
    // Uses the slot that has shown no bubble yet, since the one from the first transfer could
    // still be visible at its own slot.
    press (other);
    ASSERT_TRUE (runMessagesUntil ([&]
                                   { return rig.events->saw (commEventFailed) && ! rig.communicator().isBusy(); },
                                   8000));
    EXPECT_TRUE (runMessagesUntil ([&]
                                   { return findChildComponent<ZEBPaintedButton> (other, "Send")->isEnabled(); },
                                   3000))
        << "a failure gives Send back";
    // The condition is never met, so messages run for the whole period and a late bubble gets its
    // chance to appear before the final check.
    runMessagesUntil ([]
                      { return false; },
                      300);
    EXPECT_FALSE (showsBubble (other));
}
