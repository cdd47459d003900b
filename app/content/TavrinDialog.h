#pragma once

#include "app/boxes/AlertBoxes.h"
#include "app/connection/CabEasySetup.h"
#include "app/connection/DeviceActivity.h"
#include "app/connection/DeviceConnectionFlow.h"
#include "app/content/CommandRelay.h"
#include "app/content/ContentWindow.h"
#include "app/content/LiveModeSwitch.h"
#include "app/content/MainMenuBar.h"
#include "app/content/MixerOwnerLink.h"
#include "app/content/PanelLinks.h"
#include "app/content/ProgressBarSink.h"
#include "app/content/TavrinMenuBarModel.h"
#include "app/content/ToolLinks.h"
#include "app/content/ToolPanelSet.h"
#include "app/ground/AppPreferences.h"
#include "app/ground/CommandPerformer.h"
#include "app/ground/FrameTicker.h"
#include "app/ground/MixerPanels.h"
#include "app/ground/SessionDocument.h"
#include "app/ground/SessionRefreshGate.h"
#include "app/look/TavrinLookAndFeel.h"
#include "app/mixer/SelectMixArea.h"
#include "app/mixer/SlotEditor.h"
#include "device/protocol/DeviceModel.h"
#include "device/transactions/TavrinCommunicator.h"
#include "ir/engine/TavrinProcessing.h"
#include "ir/engine/TavrinSession.h"
#include "widgets/ClickFocus.h"
#include "widgets/ReadingFocusOrder.h"
#include "widgets/ZEBDrawableButton.h"
#include "widgets/ZEBLabelComponent.h"
#include "widgets/ZEBPaintedButton.h"
#include "widgets/ZEBProgressBar.h"
#include "widgets/skin/SkinManager.h"
#include "widgets/skin/SkinTable.h"

class CabinetAudioProcessor;

/** The main window's content, of a fixed size: the owner of every long-lived object
    of the program (preferences, mix engine, skin manager, look-and-feel,
    session) and of the widgets the skin's "MainSkin" section names. Every
    100 ms it refreshes from the session: the window title and, while the mix
    engine is busy, "IR Mix in progress...". The settings file is written when
    it is destroyed.

    The objects are created in the order the others rely on (preferences before
    the session reads them, the engine before anything drives it) and deleted
    with the engine's thread stopped before the session it reads goes away.

    The panels, the tools and the engines reach these objects through small
    links, each holding just what its host offers (ToolLinks, PanelLinks,
    MixerOwnerLink), never through the content itself.

    Message thread only; the mix engine's thread reaches the session and the
    preferences through the owner link. */
class TavrinDialog : public juce::Component,
                     public juce::Button::Listener,
                     public juce::ChangeListener,
                     private TavrinCommunicator::Listener,
                     public juce::DragAndDropContainer,
                     public juce::ChangeBroadcaster
{
public:
    static constexpr int contentWidth = 1026;
    static constexpr int contentHeight = 648;
    static constexpr int refreshPeriodMs = 100;
    static constexpr const char* mixInProgressText = "IR Mix in progress...";

    /** The commands come from above: the application's command target, which
        the window hands in and which performs them on this content. */
    TavrinDialog (ToolFactories tools, std::unique_ptr<CommandPerformer> commands);
    ~TavrinDialog() override;

    /** Builds the widgets from the loaded skin and starts the refresh. */
    void loadSkin();

    /** Starts the mix engine, which feeds the live processor. */
    void startProcessing (CabinetAudioProcessor* processor);

    // Panels of the Select & Mix area ----------------------------------------------

    /** Puts a panel in place at its skin rectangle: the selector and the mixer
        inside the viewport's content (a panel that comes before the viewport is
        kept but not placed), the save-and-export panel visible on this
        component. */
    void setSelectDialog (std::unique_ptr<SelectorPanel> panel, juce::Rectangle<int> bounds);
    void setMixDialog (std::unique_ptr<MixerPanel> panel, juce::Rectangle<int> bounds);
    void setSaveExportDialog (std::unique_ptr<SaveExportPanel> panel, juce::Rectangle<int> bounds);
    SelectorPanel* getSelectDialog() { return widgets.selector.get(); }
    MixerPanel* getMixDialog() { return widgets.mixer.get(); }
    SaveExportPanel* getSaveExportDialog() { return widgets.saveExport.get(); }

    /** The one way the panels and the commands change a slot. */
    SlotEditor& getSlotEditor() { return *slotEditor; }
    // The commands reach these by their names.
    void removeIR (int slot, bool closeTools) { slotEditor->removeIR (slot, closeTools); }
    void removeAllIRs() { slotEditor->removeAllIRs(); }
    void clearSelectedParameter() { slotEditor->clearSelectedParameter(); }
    void unsoloOthers (int slot) { slotEditor->unsoloOthers (slot); }
    void resetTransferButtons() { slotEditor->resetTransferButtons(); }
    void setDefaultProcessingMode (ProcessingMode mode) { slotEditor->setDefaultProcessingMode (mode); }
    void toggleSingleSoloMode() { slotEditor->toggleSingleSoloMode(); }
    bool isSingleSoloMode() { return slotEditor->isSingleSoloMode(); }
    void setOutputFormat (OutputFormat format) { slotEditor->setOutputFormat (format); }

    // Live mode, in LiveModeSwitch; stopped also whenever the link goes down.
    void startLiveMode() { liveMode->start(); }
    void stopLiveMode() { liveMode->stop(); }
    void setLiveBypass() { liveMode->followBypassButton(); }

    // Select & Mix viewport, in SelectMixArea -----------------------------------

    /** Places the viewport, its content, the frames and the mix-mode controls. */
    void layoutPanels();
    void showMixerView (bool showMixer) { selectMix.showMixerView (showMixer); }
    void showSlotTools (int slot, bool open) { selectMix.showSlotTools (slot, open); }
    bool isSlotToolsOpen (int slot) const { return selectMix.isSlotToolsOpen (slot); }
    void toggleAnimation() { selectMix.toggleAnimation(); }
    void applyAnimationPreference() { selectMix.applyAnimationPreference(); }
    bool isAnimationEnabled() const { return selectMix.isAnimationEnabled(); }
    ZEBPaintedButton* getMixerButton() { return widgets.mixerButton.get(); }
    ZEBPaintedButton* getBrowserButton() { return widgets.browserButton.get(); }

    AppPreferences* getPreferences() { return preferences.get(); }
    TavrinProcessing* getProcessing() { return processing.get(); }
    TavrinCommunicator* getCommunicator() { return communicator.get(); }
    DeviceActivity* getDeviceActivity() { return deviceActivity.get(); }
    SkinManager* getSkinManager() { return skinManager.get(); }
    TavrinLookAndFeel* getLookAndFeel() { return lookAndFeel.get(); }
    juce::ApplicationCommandManager* getCommandManager() { return commandManager.get(); }
    BrowserPanel* getBrowseDialog() { return toolPanels.getBrowser(); }

    /** Rebuilds the menus, whose items take their state when they are built. */
    void refreshMenus();
    /** The transaction engine shows and hides the wait cursor through the command target. */
    void attachCommandTarget();

    bool savePreferences();
    void loadPreferences();

    // The commands reach the tools by these names.
    void searchForMissingFiles (juce::StringArray& paths, std::function<void()> done) { toolPanels.searchForMissingFiles (paths, std::move (done)); }
    bool hasTool (ToolKind kind) { return toolPanels.hasTool (kind); }
    void openTool (ToolKind kind, const juce::String& title) { toolPanels.openTool (kind, title); }

    /** The framework's wait cursor on or off. */
    void setWaitCursor (bool on);

    // The device connection flow, in DeviceConnectionFlow; TavrinDialogConnection.cpp.
    // Models are the units' model bytes, noDeviceModel for none.
    /** The window that shows the title, opens the unit's ports and runs the quit. */
    void attachWindow (ContentWindow& window);
    void selectDevice (int model) { connection->selectDevice (model); }
    void connectToDevice (int model) { connection->connectToDevice (model); }
    void disconnectDevice() { connection->disconnectDevice(); }
    /** The link's state, told by the main window on every tick: to the panels, then to the flow. */
    void connectionStateChanged (bool connected);
    void handleCommunicatorEvent (int event) { connection->handleCommunicatorEvent (event); }
    bool validateConnectedDevice() { return connection->validateConnectedDevice(); }
    void closeDeviceLink() { connection->closeDeviceLink(); }
    void continueQuitAfterMute() { connection->continueQuitAfterMute(); }
    void muteDeviceForQuit() { connection->muteDeviceForQuit(); }
    void adoptCaptureLabels();
    void setDeviceLabelText (const juce::String& text) { connection->setDeviceLabelText (text); }
    void cabEasySetupFinished (bool accepted) { cabEasySetup->finished (toolPanels.getEasySetup(), accepted); }

    /** The 100 ms refresh. */
    void updateMixProgress();
    void updateWindowTitle();

    TavrinSession* getSession() { return &session; }
    ProcessingMode getDefaultProcessingMode() { return mixerOwner.getDefaultProcessingMode(); }
    OutputFormat getOutputFormat() { return mixerOwner.getOutputFormat(); }

    void paint (juce::Graphics&) override;
    void buttonClicked (juce::Button*) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    /** No panel hands the focus to a control of its own choosing; Tab reads the controls in order. */
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override { return focusOrder.createTraverser(); }
    /** Tab and Shift+Tab, also with nothing focused inside: the next control in reading order. */
    bool moveKeyboardFocus (bool forwards) { return focusOrder.move (forwards); }
    bool keyPressed (const juce::KeyPress& key) override;

    /** The widgets and panels the skin's "MainSkin" section makes. */
    static const SkinTable<TavrinDialog>& skinTable();

private:
    void commEventOccurred (int event) override { handleCommunicatorEvent (event); }
    void readMainSkin();
    void createMenuBar();
    void showMixMode (bool serial);
    std::unique_ptr<DeviceConnectionFlow::Host> createConnectionHost();

    // The Select & Mix panels and the skin boxes of the tools, each made in one place; TavrinDialogPanels.cpp.
    void createSelectorBox (const juce::XmlElement& widget);
    void createMixerBox (const juce::XmlElement& widget);
    void createBrowserBox (const juce::XmlElement& widget);
    void createSaveExportBox (const juce::XmlElement& widget);
    void readCaptureBackground (const juce::XmlElement& widget);
    /** The image a widget's "icon" names, for art shown from the first paint. */
    juce::Image readShownImage (const juce::XmlElement& widget);
    /** Each panel reads its own skin section, once they all exist. */
    void loadPanelSkins();
    /** The 100 ms refresh of the panels from the session. */
    void refreshPanels();

    // Made in this order, each from those above it, and deleted in reverse.
    std::unique_ptr<juce::ApplicationCommandManager> commandManager;
    std::unique_ptr<AppPreferences> preferences;
    std::unique_ptr<TavrinProcessing> processing;
    std::unique_ptr<TavrinCommunicator> communicator;
    // Declared before the panels that listen to it, which go first.
    std::unique_ptr<DeviceActivity> deviceActivity;
    CommandRelay commands;
    std::unique_ptr<SkinManager> skinManager;
    std::unique_ptr<TavrinLookAndFeel> lookAndFeel;

    AlertBoxSink alertSink;
    std::unique_ptr<DeviceConnectionFlow::Host> connectionHost;
    std::unique_ptr<DeviceConnectionFlow> connection;
    std::unique_ptr<CabEasySetup> cabEasySetup;

    MixerOwnerLink mixerOwner;
    TavrinSession session;
    std::unique_ptr<SessionDocument> sessionDocument;

    // The links the tools and panels are made with; they refer to the Select
    // & Mix area, its widgets and the tool panel set declared below them,
    // which go first.
    ToolBasicsLink toolBasics;
    WindowToolLink windowToolLink;
    BrowserLink browserLink;
    CabPickerLink cabPickerLink;
    CaptureLink captureLink;
    SelectorLink selectorLink;
    MixerStripLink mixerStripLink;
    SaveExportLink saveExportLink;
    SelectMixLink selectMixLink;
    std::unique_ptr<SlotEditor> slotEditor;

    TavrinMenuBarModel menuBarModel;
    std::unique_ptr<MainMenuBar> menuBar;
    juce::Image background;
    std::unique_ptr<ZEBProgressBar> progressBar;
    std::unique_ptr<ProgressBarSink> progressSink;
    std::unique_ptr<ZEBDrawableButton> aboutButton, liveModeHelpButton, mixModeHelpButton, lumaspanIcon, removeAllButton;
    std::unique_ptr<ZEBDrawableButton> selectorFrameTop, selectorFrameBottom, mixerFrameTop, mixerFrameBottom;
    std::unique_ptr<ZEBPaintedButton> liveModeButton, liveBypassButton, seriesButton, parallelButton;
    std::unique_ptr<ZEBLabelComponent> mixModeLabel, lumaspanLabel;
    std::unique_ptr<LiveModeSwitch> liveMode;
    // Before the panels it holds, which go first.
    SelectMixArea selectMix { selectMixLink };
    SelectMixWidgets widgets;
    ContentWindow* window = nullptr;
    juce::String shownTitle;

    ToolPanelSet toolPanels;

    // The 100 ms refresh; made once the content is built.
    std::unique_ptr<FrameTicker> refreshTicker;
    SessionRefreshGate sessionRead, titleRead;

    ClickFocus clickFocus { *this };
    ReadingFocusOrder focusOrder { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TavrinDialog)
};
