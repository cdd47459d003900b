#pragma once

#include "app/content/ProgramParts.h"
#include "app/ground/CommandKeys.h"
#include "app/ground/FrameTicker.h"
#include "app/look/TavrinLookAndFeel.h"

class TavrinDialog;

/** The program's only top-level window: a view of the program made with the
    parts the program hands it, the main content's fixed size below a title
    bar as high as the skin says. It opens
    the program's audio device once its first paint is done, drives the
    device link with a 10 ms timer and shows the link's state in its title
    bar; a program whose skin did not load says so and closes.

    Message thread only. */
class MainAppWindow : public juce::DocumentWindow,
                      public MainWindowTitleBar,
                      public juce::Button::Listener,
                      private juce::Timer
{
public:
    static constexpr int tickPeriodMs = 10;
    // With no link up and no transaction running a tick has nothing to do
    // but look for a link and for window events left waiting; it comes this
    // often then, on the window's frames, and every tickPeriodMs again from
    // the tick that finds work.
    static constexpr int idleTickPeriodMs = 100;
    static constexpr const char* resourcesFailedMessage = "Unable to load application resources.";

    MainAppWindow (const juce::String& title, const WindowParts& parts);
    ~MainAppWindow() override;

    void closeButtonPressed() override;
    void resized() override;
    juce::BorderSize<int> getBorderThickness() override;
    void buttonClicked (juce::Button*) override {}

    /** Closes the window at the next tick, as its close button does. */
    void requestClose();

    /** One device tick, every tickPeriodMs (idleTickPeriodMs while nothing is
        connected or running): the link's state to the program and the title
        bar, then one step of the transaction engine. */
    void tick();

    /** True while the device ticks come every tickPeriodMs, not on the idle frames. */
    bool ticksFast() const { return isTimerRunning(); }

    /** The box that tells the user the program cannot run; onDismissed runs when
        the user closes it. */
    static void showResourcesFailure (std::function<void()> onDismissed);

private:
    void showResourcesFailure();
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void timerCallback() override;
    void deviceTick();
    void paceTicks (bool fast);

    WindowParts parts;
    TavrinDialog* content = nullptr;
    std::unique_ptr<CommandKeys> commandKeys;
    bool lastConnected = false;
    bool closeRequest = false;
    bool audioScheduled = false;
    FrameTicker idleTicks { *this, idleTickPeriodMs, [this]
                            { deviceTick(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainAppWindow)
};
