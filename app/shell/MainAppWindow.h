#pragma once

#include "app/content/ContentWindow.h"
#include "app/ground/CommandKeys.h"
#include "app/ground/FrameTicker.h"
#include "app/ground/QuitSequence.h"
#include "app/ground/ToolPanels.h"
#include "app/look/TavrinLookAndFeel.h"
#include "ir/live/CabinetAudioProcessor.h"

#include <juce_audio_utils/juce_audio_utils.h>

class MidiProcessing;
class TavrinDialog;

/** The program's only top-level window: the content's fixed size below a title
    bar as high as the skin says. It holds the live-monitoring chain (player and
    cabinet processor), owns the content component, loads the skin built into
    the program, opens the audio device from the saved settings once its first
    paint is done, drives the
    device link with a 10 ms timer and decides with its quit sequence whether the
    program may quit.

    Message thread only. */
class MainAppWindow : public juce::DocumentWindow,
                      public MainWindowTitleBar,
                      public juce::Button::Listener,
                      private juce::Timer,
                      private QuitSequence::Host,
                      private ContentWindow
{
public:
    static constexpr int tickPeriodMs = 10;
    // With no link up and no transaction running a tick has nothing to do
    // but look for a link and for window events left waiting; it comes this
    // often then, on the window's frames, and every tickPeriodMs again from
    // the tick that finds work.
    static constexpr int idleTickPeriodMs = 100;
    static constexpr const char* resourcesFailedMessage = "Unable to load application resources.";

    explicit MainAppWindow (const juce::String& title, const ToolFactories& tools = {});
    ~MainAppWindow() override;

    void closeButtonPressed() override;
    void resized() override;
    juce::BorderSize<int> getBorderThickness() override;
    void buttonClicked (juce::Button*) override {}

    /** The quit checks; true lets the program quit now. */
    bool canQuit();
    /** The system ends the program: the window gets ready to quit at once,
        asking nothing. */
    void endWithoutAsking() { quitSequence.endWithoutAsking(); }
    int getQuitState() const override { return quitSequence.getState(); }

    /** false: close at the next tick; true: the unit's mute has ended, run the
        final quit pass now. */
    void requestClose (bool now);

    /** Opens the unit's ports, found by the model's port text; true when both
        sides are open and the link runs. Otherwise no side stays open. */
    bool openMidiPortsForModel (int model) override;

    /** One device tick, every tickPeriodMs (idleTickPeriodMs while nothing is
        connected or running): the link's state to the content, then one step
        of the transaction engine. */
    void tick();

    /** The link's state, on every tick. */
    void setConnected (bool connected);

    void setupAudio();
    void openAudioDevice (bool open, const juce::AudioDeviceManager::AudioDeviceSetup* setup);
    void saveAudioSettings();

    /** The box that tells the user the program cannot run; onDismissed runs when
        the user closes it. */
    static void showResourcesFailure (std::function<void()> onDismissed);

private:
    void loadApplicationResources();
    void openDefaultAudioDevice();
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void timerCallback() override;
    void deviceTick();
    bool hasDeviceWork() const;
    void paceTicks (bool fast);

    void continueQuit() override;
    void showTitle (const juce::String& title) override { setName (title); }

    bool isSessionModified() override;
    int getConnectedModel() override;
    bool isDeviceConnected() override;
    bool isTransferRunning() override;
    bool stopTransfer() override;
    void startDeviceMute() override;
    bool confirm (QuitSequence::Question question) override;
    void finishQuit() override;

    std::unique_ptr<CommandKeys> commandKeys;
    juce::AudioProcessorPlayer player;
    CabinetAudioProcessor cabinetProcessor;
    TavrinDialog* content = nullptr;
    MidiProcessing* deviceIO = nullptr;
    bool lastConnected = false;
    QuitSequence quitSequence { *this };
    bool closeRequest = false;
    bool audioScheduled = false;
    // The device type the start ended on; one switched to later is the user's.
    juce::String typeOpenedAtStart;
    FrameTicker idleTicks { *this, idleTickPeriodMs, [this]
                            { deviceTick(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainAppWindow)
};
