#pragma once

#include "app/boxes/AlertBoxes.h"
#include "app/connection/CabEasySetup.h"
#include "app/connection/DeviceActivity.h"
#include "app/connection/DeviceConnectionFlow.h"
#include "app/content/CommandRelay.h"
#include "app/content/LiveAudio.h"
#include "app/content/LiveModeSwitch.h"
#include "app/content/MixerOwnerLink.h"
#include "app/content/PanelLinks.h"
#include "app/content/ProgramParts.h"
#include "app/content/ProgressBarSink.h"
#include "app/content/SelectMixPanelSet.h"
#include "app/content/TavrinMenuBarModel.h"
#include "app/content/ToolLinks.h"
#include "app/content/ToolPanelSet.h"
#include "app/ground/AppPreferences.h"
#include "app/ground/QuitSequence.h"
#include "app/look/TavrinLookAndFeel.h"
#include "app/mixer/IRImporter.h"
#include "app/mixer/ImportBoxes.h"
#include "app/mixer/SelectMixArea.h"
#include "app/mixer/SlotEditor.h"
#include "device/link/MidiProcessing.h"
#include "device/transactions/TavrinCommunicator.h"
#include "ir/engine/TavrinProcessing.h"
#include "ir/engine/TavrinSession.h"
#include "widgets/skin/SkinManager.h"

/** The program's long-lived objects, made here in the order each relies on
    the ones before it and deleted in reverse: the preferences, the command
    manager, the audio device and live chain, the device link, the skin and
    look-and-feel, the engines and the session, the device activity, the
    connection flow, the live switch, the tool set, the Select & Mix panels
    and the area that shows them, the slot editor, the importer and the
    quit sequence. The panels are made before any window, which places them
    where its skin says. The application makes it before any window;
    the window and the main content component are views of it, and the
    command target acts on it, each through the parts the program makes for
    it (windowParts, contentParts, commandTargetParts).

    It also answers what its parts ask upwards of the program as a whole: the
    connection flow's menus, live mode, scratch-pad choices and port opening,
    the quit sequence's questions, the easy setup's outcome.

    Message thread only; the mix engine's thread reads the session it is
    started with, and stops before the session goes. */
class TavrinProgram : private DeviceConnectionFlow::Host,
                      private QuitSequence::Host,
                      private DeviceTicks,
                      private TavrinCommunicator::Listener,
                      private juce::ChangeListener
{
public:
    /** Loads the settings and the skin built into the program and starts the
        mix engine; the Select & Mix panels, the browser and the cab picker
        are made here, the other tools from the factories as the content or a
        command first needs them. */
    explicit TavrinProgram (ToolFactories tools);
    ~TavrinProgram() override;

    /** False when the skin built into the program could not be read: the
        program cannot run. */
    bool hasSkin() const { return skinManager.isLoaded(); }

    /** What the main window and the content it holds are made with. */
    WindowParts windowParts();
    ContentParts contentParts();
    /** What the command target acts on. */
    CommandTargetParts commandTargetParts();

    // The objects themselves, for the tests that drive the program from outside.
    AppPreferences& getPreferences() { return *preferences; }
    juce::ApplicationCommandManager& getCommandManager() { return commandManager; }
    LiveAudio& getAudio() { return audio; }
    MidiProcessing& getDeviceIO() { return deviceIO; }
    SkinManager& getSkinManager() { return skinManager; }
    TavrinLookAndFeel& getLookAndFeel() { return lookAndFeel; }
    TavrinProcessing& getProcessing() { return processing; }
    TavrinCommunicator& getCommunicator() { return communicator; }
    TavrinSession& getSession() { return session; }
    DeviceConnectionFlow& getConnection() { return connection; }
    SelectMixArea& getSelectMix() { return selectMix; }
    SelectMixPanelSet& getPanels() { return panels; }
    SlotEditor& getSlotEditor() { return slotEditor; }
    IRImporter& getImporter() { return importer; }
    ToolPanelSet& getTools() { return tools; }

    /** Rebuilds the menus, whose items take their state when they are built. */
    void refreshMenus();

    /** The quit checks, which may ask first; quitNow runs once the program may quit now. */
    void requestQuit (std::function<void()> quitNow) { quit.requestQuit (std::move (quitNow)); }
    /** The system ends the program: it gets ready to quit at once, asking nothing. */
    void endWithoutAsking() { quit.endWithoutAsking(); }
    QuitSequence::State getQuitState() const override { return quit.getState(); }
    /** The unit's mute ended, or its link went, while a quit waited for it:
        the quit runs its final pass. */
    void continueQuit() override;

private:
    // DeviceTicks
    bool isLinkUp() const override { return deviceIO.isConnected() && deviceIO.isThreadRunning(); }
    bool hasWork() const override { return deviceIO.isConnected() || communicator.isBusy(); }
    void tick (bool linkUp) override;
    /** The link's state, on every tick: to the device activity, the capture
        panel and the connection flow; a quit waiting for the unit's mute
        does not wait for a unit that is gone. */
    void linkStateChanged (bool connected);

    // DeviceConnectionFlow::Host
    void linkChanged() override { refreshMenus(); }
    void linkDown() override { liveMode.stop(); }
    void resetScratchpadChoices() override;
    void scratchpadChosen (juce::Component* requester, int index) override;
    void showAlert (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& text) override;

    bool openMidiPortsForModel (int model) override;

    // QuitSequence::Host
    bool isSessionModified() override { return session.hasUnsavedChanges(); }
    int getConnectedModel() override { return communicator.getConnectedModel(); }
    bool isDeviceConnected() override { return deviceIO.isConnected(); }
    bool isTransferRunning() override;
    bool stopTransfer() override { return deviceIO.getMultiMsgTimer().stopSending(); }
    void startDeviceMute() override { connection.muteDeviceForQuit(); }
    void confirm (QuitSequence::Question question, std::function<void (bool)> answered) override;
    void finishQuit() override { audio.close(); }

    void commEventOccurred (CommEvent event) override { connection.handleCommunicatorEvent (event); }
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    std::unique_ptr<AppPreferences> preferences;
    juce::ApplicationCommandManager commandManager;
    CommandRelay commands { commandManager };
    LiveAudio audio { *preferences };
    MidiProcessing deviceIO;
    SkinManager skinManager;
    TavrinLookAndFeel lookAndFeel { skinManager };
    AlertBoxSink alertSink;

    TavrinCommunicator communicator { &deviceIO };
    // Declared before the panels that listen to it, which go first.
    DeviceActivity deviceActivity { communicator };
    CabEasySetup cabEasySetup { communicator };
    MixerOwnerLink mixerOwner { *preferences, communicator };
    TavrinSession session { &mixerOwner };
    // After the session it mixes, so its thread stops before the session goes.
    TavrinProcessing processing;

    DeviceConnectionFlow connection { communicator, *this };
    LiveModeSwitch liveMode { processing, audio.getDeviceManager() };
    TavrinMenuBarModel menuBarModel;
    ToolBasics toolBasics { *preferences, skinManager, commands };
    ProgressBarSink progress;

    // The links the tools' and panels' requests go through; they refer to the
    // tool set and the Select & Mix area declared below them, which go first.
    BrowserLink browserLink { { connection, cabEasySetup, tools, selectMix } };
    CaptureLink captureLink { connection };
    SelectorLink selectorLink { tools };
    SaveExportLink saveExportLink { connection, tools };
    SelectMixLink selectMixLink { selectMix };

    // Before the Select & Mix area, which shows the browser's view.
    ToolPanelSet tools;
    // Made with the slot editor and the importer below them, which they use
    // only once the program runs; the area, the editor and the commands
    // drive them from the start.
    SelectMixPanelSet panels { { { toolBasics, communicator, deviceActivity, processing }, selectorLink, saveExportLink, slotEditor, importer } };
    SelectMixArea selectMix { panels.faces(), { tools.getBrowser().getComponent(), tools.hasBrowser() }, *preferences };
    SlotEditor slotEditor { session, processing, *preferences, panels.faces(), selectMixLink };
    ImportBoxes importBoxes;
    IRImporter importer { slotEditor, *preferences, importBoxes };
    QuitSequence quit { *this };
    bool lastLinked = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TavrinProgram)
};
