#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/contracts/ToolPanels.h"
#include "app/shell/SpacePressesButtons.h"
#include "platform/DisplayFrames.h"
#include "platform/InstanceChannel.h"
#include "platform/TerminationSignal.h"
#include "widgets/HoverTooltips.h"

class MainAppWindow;
class TavrinCommandTarget;
class TavrinProgram;

// The process's application object. It assembles the program: the program's
// objects first, then the command target that acts on them, then the window
// that shows them. Only one instance of the program runs: a second start
// finds the instance channel taken, tells the running instance through it
// and ends. Message thread only.
class TavrinApplication : public juce::JUCEApplication,
                          public juce::ChangeListener
{
public:
    explicit TavrinApplication (ToolFactories tools = {});
    ~TavrinApplication() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;
    void systemRequestedQuit() override;

    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    // The text shown in the running instance when the program is started again.
    static juce::String anotherInstanceMessage();

private:
    /** The system asked the process to end: it quits as a quit does, its
        settings written, without a question to wait on. */
    void terminationRequested();
    /** The quit went through: the window's place is kept and the program ends. */
    void quitNow();

    HoverTooltips hoverTooltips;
    ToolFactories tools;
    std::unique_ptr<InstanceChannel> instanceChannel;
    std::unique_ptr<DisplayFrameStandIn> displayFrames;
    std::unique_ptr<SpacePressesButtons> spacePressesButtons;
    std::unique_ptr<TavrinProgram> program;
    std::unique_ptr<TavrinCommandTarget> commands;
    std::unique_ptr<MainAppWindow> mainWindow;
    std::unique_ptr<TerminationSignal> terminationSignal;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TavrinApplication)
};
