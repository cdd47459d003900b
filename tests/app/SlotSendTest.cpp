// A slot's Send button against an emulated unit: a picker standing in for the
// cab picker sends the slot's IR as the real one does, and the slot that was
// pressed confirms the end of the transfer.

#include "app/MainAppWindow.h"
#include "app/SelectDialog.h"
#include "app/TavrinDialog.h"
#include "device/link/MidiProcessing.h"
#include "device/protocol/SysExFunction.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/BoxAnswerer.h"
#include "tests/app/ConnectionRig.h"
#include "tests/ir/core/TestFolder.h"
#include "tests/support/EmulatedConnection.h"
#include "tests/widgets/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
struct SendingPicker : CabPickerPanel
{
    explicit SendingPicker (ToolHost& hostToUse) : host (hostToUse) {}

    juce::Component& getComponent() override { return view; }
    void createContent() override {}
    void setConnected (bool) override {}
    void show (int slot, const juce::String& name) override
    {
        shown.add (juce::String (slot) + " " + name);
        image = makeDeviceImage (*host.getCommunicator());
        host.getCommunicator()->startSendIR (image.getData(), (int) image.getSize());
    }

    ToolHost& host;
    juce::Component view;
    juce::StringArray shown;
    juce::MemoryBlock image;
};

bool showsBubble (TavrinSlotComponent& slot)
{
    for (auto* child : slot.getChildren())
        if (dynamic_cast<juce::BubbleMessageComponent*> (child) != nullptr)
            return child->isVisible();
    return false;
}
} // namespace

TEST (SlotSend, TheBubbleShowsOnlyAtThePressingSlotAndNeverAfterAFailure)
{
    ScopedTestHome home;
    DeviceIOCleanup deviceIO;
    BoxAnswerer boxes;
    TestFolder files;
    SendingPicker* picker = nullptr;
    ToolFactories tools;
    tools.cabPicker = [&picker] (ToolHost& host)
    {
        auto made = std::make_unique<SendingPicker> (host);
        picker = made.get();
        return made;
    };
    MainAppWindow window ("Quarvel Audio Systems - Tavrin 3", tools);
    auto& content = *window.getContent();
    auto& communicator = *content.getCommunicator();
    auto& selector = dynamic_cast<SelectDialog&> (*content.getSelectDialog());
    ASSERT_NE (picker, nullptr);

    EmulatedConnection link (*MidiProcessing::getInstance(), 3, EmulatedConnection::Transport::inMemory);
    ASSERT_TRUE (link.connect());
    ASSERT_TRUE (communicator.startQueryDevice());
    ASSERT_TRUE (runMessagesUntil ([&]
                                   { return communicator.isDeviceConnected() && ! communicator.isBusy(); },
                                   10000));

    juce::StringArray paths;
    for (auto name : { "first.wav", "second.wav" })
        paths.add (files.sox (name, { "-r", "48000", "-b", "16", "-c", "1" }, { "synth", "2000s", "sine", "1000" }).getFullPathName());
    selector.getSlot (0)->importFiles (paths, 20, 20);
    auto& pressed = *selector.getSlot (1);
    ASSERT_TRUE (runMessagesUntil ([&]
                                   { return pressed.getSendButton()->isEnabled(); },
                                   3000));

    pressed.getSendButton()->sendEvent (ZEBEffectParam::clicked, true, 0);
    EXPECT_EQ (picker->shown, juce::StringArray ("1 second")) << "a WAV offers its file name";
    EXPECT_TRUE (runMessagesUntil ([&]
                                   { return ! pressed.getSendButton()->isEnabled(); },
                                   3000))
        << "Send greys while the transfer runs";
    ASSERT_TRUE (runMessagesUntil ([&]
                                   { return ! communicator.isBusy(); },
                                   20000));
    EXPECT_TRUE (runMessagesUntil ([&]
                                   { return showsBubble (pressed); },
                                   1000));
    EXPECT_FALSE (showsBubble (*selector.getSlot (0)));

    // A transfer that fails confirms nothing.
    auto& other = *selector.getSlot (0);
    link.unit().addFault ({ VortanEmulator::Fault::errorStatus, SYSEX_CABIR_START, link.unit().countReceivedFrames (SYSEX_CABIR_START) + 1 });
    ASSERT_TRUE (runMessagesUntil ([&]
                                   { return other.getSendButton()->isEnabled(); },
                                   3000));
    other.getSendButton()->sendEvent (ZEBEffectParam::clicked, true, 0);
    EXPECT_TRUE (runMessagesUntil ([&]
                                   { return ! communicator.isBusy() && communicator.getLastEvent() == commEventFailed; },
                                   20000));
    runMessagesUntil ([]
                      { return false; },
                      300);
    EXPECT_FALSE (showsBubble (other));
}
