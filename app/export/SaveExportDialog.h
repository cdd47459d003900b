#pragma once

#include "app/connection/DeviceActivity.h"
#include "app/contracts/MixerPanels.h"
#include "app/contracts/ToolPanels.h"
#include "app/ground/SessionRefreshGate.h"
#include "widgets/VortanReadout.h"
#include "widgets/ZEBDrawableButton.h"
#include "widgets/ZEBGraphComponent.h"
#include "widgets/ZEBLabelComponent.h"
#include "widgets/ZEBLedComponent.h"
#include "widgets/ZEBPaintedButton.h"
#include "widgets/skin/SkinTable.h"
#include "widgets/skin/WidgetSkinProperties.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <optional>

struct IRRecord;
class SlotEditor;
class TavrinSession;

/** The panel beside the mixer through which the mix leaves the program: the
    reference IR (load, mute, remove), the plot of the mix, the mix's name and
    the three ways out (send to a scratch pad, send to a user cab through the
    cab picker, save as files). The main content component refreshes it every
    100 ms; it reads the session through the slot editor, which makes every
    change, the mix through the mix output and the unit through the unit
    requests, and follows the link and the transfers through the device
    activity.

    Message thread only. The engine's mix lock is only tried, never waited
    for; the plot lock guards the plot's curve. */
class SaveExportDialog : public SaveExportPanel,
                         public juce::Button::Listener,
                         public juce::ChangeListener,
                         public juce::FileDragAndDropTarget,
                         private DeviceActivity::Listener
{
public:
    static constexpr const char* mixNamePrompt = "Enter a name for the mixed IR";
    static constexpr const char* referencePrompt = "Load an optional Reference IR";
    /** Before the file name of a reference the opened session could not find. */
    static constexpr const char* missingReferencePrefix = "Missing: ";
    /** Before the file name of a reference the opened session found but could not read. */
    static constexpr const char* unreadableReferencePrefix = "Unreadable: ";
    static constexpr const char* transferCompleteText = "Transfer complete!";
    static constexpr const char* liveModeWarningText = "Please disable Live Mode before sending a mix to the connected device or enabling Auto Audition.";
    static constexpr const char* emptyNameText = "You must specify a name for the new IR.";
    static constexpr const char* dotNameText = "The name of the mix may not start with a dot.";
    static constexpr const char* mixSavedText = "Mix saved.";
    static constexpr const char* saveFailedText = "The mix could not be saved.";
    static constexpr const char* silentReferenceText = "The reference IR holds no samples, so it cannot correct the mix. The reference IR was not loaded.";
    /** The mix must have stood still this long before it can leave. */
    static constexpr juce::uint32 readyAfterMs = 499;
    /** The unit's name field and the mix name's suffix. */
    static constexpr int maxMixNameLength = 31;
    static constexpr const char* mixNameSuffix = "-mix";
    /** Model of the .syx written when no unit is connected; its images are written with location kind 0. */
    static constexpr int defaultSaveModel = 7;

    /** What the panel asks of the program: the scratch-pad menu and the cab picker. */
    class Host
    {
    public:
        virtual ~Host() = default;

        /** Opens the scratch-pad menu at the label; a choice comes back to
            the requester's setScratchpadIndex. */
        virtual void showScratchpadMenu (juce::Label* dropdown, juce::Component* requester) = 0;
        /** The cab picker that offers the unit's cabs for Send Mix to User
            Cab; a stand-in that never shows where none is installed. */
        virtual CabPickerPanel& getCabPicker() = 0;
    };

    /** What the panel reads, each outliving it: a tool's basics (the
        folders it keeps and the skin it is built from), the linked unit, the
        transfers under way and the mix engine that builds and sends the mix. */
    struct Parts
    {
        ToolBasics basics;
        UnitRequests& unit;
        DeviceActivity& activity;
        MixOutput& mix;
    };

    SaveExportDialog (Host& tools, Parts parts, SlotEditor& slots);
    ~SaveExportDialog() override;

    /** Forgets every widget and state, takes the background and the folders. */
    void initialise (const juce::Image& background);
    /** Builds the widgets of the skin's "SaveExportSkin" section. */
    void loadSkin();
    /** The widgets the skin's "SaveExportSkin" section makes. */
    static const SkinTable<SaveExportDialog>& skinTable();

    // SaveExportPanel
    void refresh (const TavrinSession& session) override;
    void setScratchpadIndex (int index) override;
    void sessionSlotsCleared (bool referenceRemoved) override;
    void sessionOpened() override;
    void cancelPendingTransfer() override;
    void mixEdited() override;

    /** The name proposed for a mix whose first named slot has this IR name. */
    static juce::String proposeMixName (const juce::String& slotName);

    static juce::String referenceHelpText();
    static juce::String scratchpadHelpText();
    static juce::String userCabHelpText();
    static juce::String saveHelpText();

    // The sends (SaveExportDialogSends.cpp).
    void sendMixToDevice();
    void sendMixToUserCab();
    void startEasySetup();
    void showLiveModeWarning (const juce::String& text);
    bool validateMixName (juce::Label* nameField);
    void transferFinished();
    void showTransferMessage (const juce::String& text);

    /** Writes the mix as "<name>.syx" and "<name>.ir" into the folder
        (SaveExportDialogFile.cpp); false, with an error box, when it cannot. */
    bool saveMixToFiles (const juce::File& folder, const juce::String& baseName);
    /** Asks for the folder and base name, then saves. */
    void saveMixToFile();
    /** Reads one IR file and, once its notice (if any) has closed, loads it
        into the reference slot. */
    void loadReferenceFile (const juce::File& file);
    /** Loads the record into the reference slot, or says why it cannot. */
    void useReference (IRRecord& record);

    void setPlotMode (bool frequency);

    ZEBGraphComponent* getPlot() { return irPlot.get(); }
    /** The button the pending transfer's confirmation will point at; null
        when no transfer of this panel's is pending. */
    juce::Component* getBubbleTarget() const { return bubbleTarget; }

    void paint (juce::Graphics& g) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void mouseDown (const juce::MouseEvent& event) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

private:
    void showSession (const TavrinSession& session);
    void setReferenceLabel (bool loaded);
    /** The reference loaded, the one the session could not find, or the prompt. */
    void showReference (const TavrinSession& session);
    void resetMixName();
    void updateMixName (const TavrinSession& session);
    void updateMixReady();
    /** What the controls show of the session, the link and the engine. */
    struct ControlStates
    {
        bool referenceEditable = false, referenceRemovable = false, referenceMuted = false, bypassedShown = false;
        bool canSave = false, canSend = false;

        bool operator== (const ControlStates& other) const;
    };
    void updateControls (const TavrinSession& session);
    ControlStates readControlStates (const TavrinSession& session) const;
    void applyControlStates (const ControlStates& states);
    void updatePlot();
    void clearPlot();
    void showHelp (const juce::String& text);
    void chooseReferenceIR();
    void deviceLinkChanged() override;
    void deviceTransfersChanged() override;
    void deviceTransactionFailed() override;
    void imageSendEnded() override;
    void applyPendingScratchpadName();

    Host& tools;
    AppPreferences& preferences;
    const SkinManager& skin;
    UnitRequests& unit;
    DeviceActivity& activity;
    MixOutput& mix;
    SlotEditor& slots;

    juce::Image background;
    PlacedSkinImage divider;
    juce::Image frequencyBackground, timeBackground;
    juce::File saveFolder, referenceFolder;

    std::unique_ptr<ZEBPaintedButton> loadReferenceIR, freqPlotButton, timePlotButton, sendToScratchpad, easyCabButton, sendToUserCab, saveAsFile;
    std::unique_ptr<ZEBDrawableButton> removeReferenceIR, muteReferenceIR, unmuteReferenceIR, referenceIRQuestion, scratchpadDropdown;
    std::unique_ptr<ZEBDrawableButton> scratchpadQuestion, sendToUserCabQuestion, saveAsFileQuestion;
    std::unique_ptr<ZEBLabelComponent> referenceIRLabel, irPlotLabel, bypassedLabel, auditionToLabel, scratchpadLabel, mixedIrNameLabel;
    std::unique_ptr<ZEBGraphComponent> irPlot;
    std::unique_ptr<ZEBLedComponent> editLed;
    std::unique_ptr<VortanReadout> editLabel;

    int scratchpadIndex = 0;
    bool sending = false, refreshing = false, connected = false;
    bool mixReady = false;
    // What the controls were last set to: a refresh that finds the same
    // touches none of them. Empty until the skin's controls are set once.
    std::optional<ControlStates> shownControls;
    SessionRefreshGate sessionRead;
    juce::uint32 readySince = 0;
    int plotCounterSeen = -1;
    int readyPlotCounter = -1;
    bool plotRefreshWanted = false;
    juce::Component* bubbleTarget = nullptr;
    /** The scratch pad this panel's send is writing, renamed once the send ends well. */
    int pendingScratchpad = -1;
    juce::String pendingScratchpadName;
    juce::BubbleMessageComponent bubble;
    BubbleSkinProperties bubbleSettings;
    juce::CriticalSection plotLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SaveExportDialog)
};
