// Live mode from the main content component's buttons: with a JACK server of
// the test's own as the audio device, with no device at all, and the buttons
// following live mode when the program switches it.

#include "app/content/StartupAudioDevice.h"
#include "app/content/TavrinDialog.h"
#include "app/shell/MainAppWindow.h"
#include "app/shell/TavrinCommandTarget.h"
#include "ir/live/CabinetAudioProcessor.h"
#include "tests/app/AppTestSupport.h"
#include "tests/ir/live/JackDummyServer.h"
#include "tests/support/DispatchMessages.h"
#include "tests/widgets/GuiTestSupport.h"
#include "tests/widgets/ReferenceImage.h"

#include <gtest/gtest.h>

namespace
{
// The content component with the program's skin, feeding the program's live processor.
class SkinnedContent : public ::testing::Test
{
protected:
    juce::AudioDeviceManager& deviceManager() { return program().getAudio().getDeviceManager(); }
    TavrinProgram& program() { return parts.program; }
    // The parameter's normalised value, from 0 to 1, so exactly 0 means the cabinet is turned
    // right down.
    float level() { return program().getAudio().getProcessor().getParameters()[CabinetAudioProcessor::levelParameterIndex]->getValue(); }

    ZEBPaintedButton* liveModeButton() { return findChildComponent<ZEBPaintedButton> (content, "liveModeButton"); }
    ZEBPaintedButton* liveBypassButton() { return findChildComponent<ZEBPaintedButton> (content, "liveModeBypassButton"); }

    // What a click on the live-mode button does.
    void switchLiveMode (bool on)
    {
        // As a click on it does: the content acts on clicks only.
        liveModeButton()->setToggleState (on ? 1 : 0);
        // Setting the toggle alone switches nothing. It is set before the event so that a handler
        // that reads the button finds the new state.
        liveModeButton()->sendEvent (ZEBEffectParam::clicked, true, 0);
        dispatchMessagesFor (20);
    }

    // The order of these members matters: the home is there before the program in parts and
    // outlasts it, and content refers to an object inside parts.
    ScopedTestHome home;
    ProgramContent parts;
    TavrinDialog& content = parts.content;
    const bool skinLoaded = parts.program.hasSkin();
};

// True only if a JACK device opened with at least one active input and one active output channel.
bool openJack (juce::AudioDeviceManager& manager)
{
    // Comes before the list is read, because a manager with no types fills its list with JUCE's
    // default ones.
    StartupAudioDevice::createDeviceTypes (manager);
    juce::AudioIODeviceType* jack = nullptr;
    for (auto* type : manager.getAvailableDeviceTypes())
        if (type->getTypeName() == "JACK")
            jack = type;
    // A server that has just started may not list its ports yet, so the scan is repeated for up to
    // 15 seconds.
    if (jack == nullptr || ! runMessagesUntil ([jack]
                                               {
                                                   // The names come from the last scan, so without a
                                                   // new scan in each pass the answer could not change.
                                                   jack->scanForDevices();
                                                   return ! jack->getDeviceNames (false).isEmpty(); },
                                               15000))
        return false;

    // The type is chosen first, so that the device names in the setup are looked up among JACK's.
    manager.setCurrentAudioDeviceType ("JACK", true);
    juce::AudioDeviceManager::AudioDeviceSetup setup;
    setup.inputDeviceName = jack->getDeviceNames (true)[0];
    setup.outputDeviceName = jack->getDeviceNames (false)[0];
    // initialise answers with an error text, empty on success. The false keeps it from falling
    // back to a default device when this one fails.
    if (manager.initialise (2, 2, nullptr, false, {}, &setup).isNotEmpty())
        return false;
    auto* device = manager.getCurrentAudioDevice();
    // A device can open one way only, and live mode needs both directions.
    return device != nullptr && ! device->getActiveInputChannels().isZero() && ! device->getActiveOutputChannels().isZero();
}
} // namespace

// Follows one whole round: live mode on, bypass on, then live mode off while the bypass is still
// on, which has to clear both.
TEST_F (SkinnedContent, LiveModeOnThenOffLeavesBypassDisabledOffAndTheCabinetSilent)
{
    if (! JackDummyServer::isInstalled())
        GTEST_SKIP() << "jackd is not installed (scripts/deps.sh installs it)";
    ASSERT_TRUE (skinLoaded);
    JackDummyServer server (48000, 64);
    ASSERT_TRUE (server.started());
    // The server must be up before this, since openJack can only find devices that a running
    // server offers.
    ASSERT_TRUE (openJack (deviceManager()));

    auto* bypass = liveBypassButton();
    EXPECT_FALSE (bypass->isEnabled());
    switchLiveMode (true);
    EXPECT_TRUE (program().getProcessing().isLiveMode());
    EXPECT_TRUE (bypass->isEnabled());
    EXPECT_TRUE (runMessagesUntil ([&]
                                   { return level() > 0.0f; },
                                   3000))
        << "the engine turns the cabinet up on its next cycle";

    // The same two steps as in switchLiveMode, here for the bypass button.
    bypass->setToggleState (1);
    bypass->sendEvent (ZEBEffectParam::clicked, true, 0);
    EXPECT_TRUE (runMessagesUntil ([&]
                                   { return program().getProcessing().isBypassed(); },
                                   3000));

    switchLiveMode (false);
    EXPECT_FALSE (program().getProcessing().isLiveMode());
    EXPECT_FALSE (program().getProcessing().isBypassed());
    EXPECT_FALSE (bypass->isEnabled());
    EXPECT_EQ (bypass->getToggleState(), 0);
    EXPECT_TRUE (liveModeButton()->isEnabled());
    EXPECT_EQ (liveModeButton()->getToggleState(), 0);
    // Read without a wait, unlike the rise above: the level must be down by the time
    // switchLiveMode has run its 20 ms of messages.
    EXPECT_EQ (level(), 0.0f);
    // The server is a local and goes before the fixture's device manager, so the device is closed
    // while its server still runs.
    deviceManager().closeAudioDevice();
}

TEST_F (SkinnedContent, LiveModeWithoutAnInputAndOutputWarnsAndTheButtonGoesBackOff)
{
    ASSERT_TRUE (skinLoaded);
    deviceManager().closeAudioDevice();
    switchLiveMode (true);

    juce::AlertWindow* alert = nullptr;
    ASSERT_TRUE (runMessagesUntil ([&]
                                   {
                                       alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
                                       return alert != nullptr && alert->isShowing(); },
                                   3000));
    EXPECT_EQ (alert->getName(), "Warning");
    // The box describes itself as its title and its message.
    EXPECT_EQ (alert->getDescription(), juce::String ("Warning. ") + LiveModeSwitch::deviceWarning);
    EXPECT_EQ (alert->getAlertType(), juce::MessageBoxIconType::WarningIcon);
    EXPECT_TRUE (ReferenceImage::matches (alert->createComponentSnapshot (alert->getLocalBounds()), "live-mode-warning"));
    // The box is still open here, so the button has gone back without waiting for the user to
    // dismiss the warning.
    EXPECT_EQ (liveModeButton()->getToggleState(), 0);
    EXPECT_FALSE (program().getProcessing().isLiveMode());
    EXPECT_FALSE (liveBypassButton()->isEnabled());
    // The box closes through the message loop, and waiting for it leaves no modal window to the
    // next test.
    alert->exitModalState (0);
    runMessagesUntil ([]
                      { return juce::Component::getCurrentlyModalComponent() == nullptr; },
                      3000);
}

TEST_F (SkinnedContent, TheButtonsFollowLiveModeWhoeverSwitchesIt)
{
    ASSERT_TRUE (skinLoaded);
    auto& liveMode = program().contentParts().liveMode;
    // Live mode on as the engine has it; the switch then publishes the bypass.
    program().getProcessing().startLiveMode();
    liveMode.setBypass (true);
    // No messages run between the call and these checks: the buttons must have changed by the time
    // setBypass returns.
    EXPECT_EQ (liveModeButton()->getToggleState(), 1);
    EXPECT_TRUE (liveBypassButton()->isEnabled());
    EXPECT_EQ (liveBypassButton()->getToggleState(), 1);

    // As the link going down stops it.
    liveMode.stop();
    // The bypass was on until now, so its button has to lose both its state and its being enabled,
    // and the processing its bypass.
    EXPECT_EQ (liveModeButton()->getToggleState(), 0);
    EXPECT_FALSE (liveBypassButton()->isEnabled());
    EXPECT_EQ (liveBypassButton()->getToggleState(), 0);
    EXPECT_FALSE (program().getProcessing().isBypassed());
}
