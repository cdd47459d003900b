#pragma once

#include "app/content/TavrinDialog.h"
#include "app/shell/MainAppWindow.h"
#include "device/link/MidiProcessing.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/BoxAnswerer.h"
#include "tests/app/EasySetupChoices.h"
#include "tests/support/EmulatedConnection.h"

#include <initializer_list>
#include <memory>
#include <vector>

/** The capture panel as far as the connection flow sees it: its two labels,
    which it hands to its host as it is made. */
struct CaptureLabels : CapturePanel
{
    juce::Component holder;
    juce::Label device, status;
    int updates = 0;

    juce::Component& getComponent() override { return holder; }
    void updateConnectedDevice() override { ++updates; }
    juce::Label* getDeviceLabel() override { return &device; }
};

/** The browser as far as the connection flow sees it: its audition scratch pad. */
struct AuditionBrowser : BrowserPanel
{
    juce::Component holder;
    int auditionScratchpad = -1;

    juce::Component& getComponent() override { return holder; }
    void initialise (const juce::Image&) override {}
    void loadSkin() override {}
    void setAuditionScratchpad (int index) override { auditionScratchpad = index; }
};

/** Every event code a listener of the engine receives. */
struct EventLog : TavrinCommunicator::Listener
{
    explicit EventLog (TavrinCommunicator& c);
    ~EventLog() override;
    void commEventOccurred (CommEvent event) override;
    bool saw (int code) const;

    TavrinCommunicator& communicator;
    std::vector<int> events;
};

/** Stands in for the program's application object: a quit request runs the
    window's quit checks, and the test reads whether the program would end. */
struct QuitRecorder : juce::JUCEApplication
{
    const juce::String getApplicationName() override { return "Tavrin 3"; }
    const juce::String getApplicationVersion() override { return "3.5.0"; }
    void initialise (const juce::String&) override {}
    void shutdown() override {}
    void systemRequestedQuit() override;

    TavrinProgram* program = nullptr;
    bool quitAllowed = false;
};

/** The real window with its content and engine; the device I/O lists only the
    emulated units the test makes, and the capture panel's labels show the
    state. Boxes are answered as they come. */
struct ConnectionRig
{
    /** The engine takes one step per 10 ms tick of the window's timer, which a
        sanitizer build on a loaded machine runs several times slower: bounds
        on waits for a link to come or go, and for the end of a transfer (a
        third-generation unit's cab names take half a minute on a quiet one). */
    static constexpr int linkWaitMs = 30000;
    static constexpr int idleWaitMs = 240000;

    /** moreTools adds the tools a test needs beyond the rig's own. */
    explicit ConnectionRig (std::function<void (ToolFactories&)> moreTools = {});
    ~ConnectionRig();

    /** The rig's own tools, which record what they are made with, and the test's. */
    ToolFactories rigTools (const std::function<void (ToolFactories&)>& moreTools);

    TavrinDialog& content() { return assembled->content(); }
    TavrinProgram& program() { return assembled->program; }
    TavrinCommunicator& communicator() { return program().getCommunicator(); }

    bool linkUp() const { return io.isConnected() && io.isThreadRunning(); }
    bool portsClosed() const;

    /** Connects as the user does and waits until the unit has identified itself. */
    bool connectAndIdentify (int model);
    /** Opens the unit's ports as the device menu does. */
    void connect (int model);
    /** Waits until the unit has identified itself. */
    bool waitUntilIdentified (int model);
    /** Waits until no transaction runs. */
    bool waitUntilIdle();
    /** Waits until no transaction runs, the link is down and no port is open. */
    bool waitUntilIdleAndDown();
    /** Closes the window as the user does and waits until the program would end. */
    bool closeAndWaitForQuit (int timeoutMs = 8000);

    ScopedTestHome home;
    // The quit recorder stands in for the program's own application object.
    bool standalone = (juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase*
                       { return nullptr; })
                      != nullptr;
    QuitRecorder quitter;
    BoxAnswerer boxes;
    CaptureLabels* labels = nullptr;
    AuditionBrowser* browser = nullptr;
    // The hosts the capture panel and the browser were made with.
    CaptureHost* captureHost = nullptr;
    BrowserHost* browserHost = nullptr;
    EasySetupChoices* easySetup = nullptr;
    std::unique_ptr<AssembledProgram> assembled;
    MidiProcessing& io;
    MainAppWindow* window;
    std::unique_ptr<EventLog> events;
};

/** An image of a made-up IR for the identified unit's first scratch pad. */
juce::MemoryBlock makeDeviceImage (TavrinCommunicator& communicator);

/** True when the codes appear in this order, others between them allowed. */
bool inOrder (const std::vector<int>& events, std::initializer_list<int> expected);
