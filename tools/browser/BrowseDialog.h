#pragma once

#include "app/connection/DeviceActivity.h"
#include "app/contracts/ToolPanels.h"
#include "device/transactions/UnitRequests.h"
#include "ir/engine/MixOutput.h"
#include "tools/browser/AuditionBlockMaker.h"
#include "tools/browser/BrowseDialogThread.h"
#include "widgets/VortanReadout.h"
#include "widgets/ZEBDrawableButton.h"
#include "widgets/ZEBLabelComponent.h"
#include "widgets/ZEBPaintedButton.h"
#include "widgets/list/ZebScrollableListCtrl.h"
#include "widgets/skin/SkinTable.h"

/** The IR browser: lists every IR file below one folder the user picks,
    narrows the list by a search text, lets entries be dragged onto the mixer
    slots, and auditions an entry on the unit's scratch pad: with a double
    click or Enter at any time, with a single selection while Auto is on.
    Auditioning loads the file, levels and shapes it as the Default
    Processing Mode says, builds the unit's image on the spot and sends it
    through the mix engine; nothing is written to
    disk and no lock of the mix engine is taken. Every audition is refused in live mode. The end of any
    "Load Preset" opens the cab easy setup. The list waits while an image is
    sent or the preset is read; the device activity says when.

    Message thread only. The folder scan runs on the browser's scan thread,
    which the browser polls every 100 ms and waits for only when destroyed. */
class BrowseDialog : public juce::Component,
                     public BrowserPanel,
                     public juce::Button::Listener,
                     public juce::ChangeListener,
                     public juce::MultiTimer,
                     private DeviceActivity::Listener
{
public:
    static constexpr int scanTimerId = 0;
    static constexpr int scanPollMs = 100;
    /** Rows asked of the list, which keeps as many as fit above its horizontal scroll bar. */
    static constexpr int rowsPerColumn = 21;
    static constexpr const char* dragDescription = "Tavrin 3 Browser";
    static constexpr const char* instructionsText = "Drag and drop IRs from this browser to the Mixer Slots";
    static constexpr const char* processingText = "Processing...";
    static constexpr const char* noMatchesText = "No matching IRs";
    static constexpr const char* scratchPadText = "Scratch Pad ";
    static constexpr const char* liveModeWarning = "Please disable Live Mode before sending a mix to the connected device or enabling Auto Audition.";
    static constexpr const char* autoAuditionHelp = "Enable Auto-Audition to send IRs to a Vortan II Scratch Pad location with a single click; "
                                                    "a double-click or Enter auditions an IR at any time.\n\n"
                                                    "Auditioning needs a connected unit.\n\n"
                                                    "IRs are auditioned with the Default Processing Mode and the Output Format setting applied.";
    static constexpr const char* needsUnitText = "Auditioning needs a connected unit.\n\n"
                                                 "Connect one from the Connect menu, then double-click an IR or press Enter to hear it on the unit's Scratch Pad.";

    BrowseDialog (const SendingToolParts& parts, BrowserHost& host);
    ~BrowseDialog() override;

    // BrowserPanel
    juce::Component& getComponent() override { return *this; }
    void initialise (const juce::Image& background) override;
    void loadSkin() override;
    /** Whether a unit is linked: the audition controls follow. */
    void setConnected (bool connected);
    /** Clamped to the identified unit's scratch pads; the label names the pad used. */
    void setAuditionScratchpad (int index) override;
    /** The files of the list's selected entries, in list order. */
    juce::Array<juce::File> getSelectedFiles();

    void startScan (const juce::String& folder);
    void applySearchFilter (const juce::String& text);
    void clearSearch();
    /** A chosen row (forced) or a selection change with Auto on. */
    void auditionSelected (bool forced);
    /** Reads the file and, once its notice (if any) has closed, sends the
        unit's image of it to the audition pad. */
    void auditionFile (const juce::String& path);

    bool isBusy() const noexcept { return busy; }
    /** Whether the scan thread is still walking; the panel ends the scan at a later poll. */
    bool isScanThreadRunning() const { return scanThread.isThreadRunning(); }
    ZebScrollableListCtrl* getList() { return list.get(); }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void timerCallback (int timerId) override;

    /** The widgets the skin's "BrowserSkin" section makes. */
    static const SkinTable<BrowseDialog>& skinTable();

private:
    /** Builds the unit's image of the record for the audition pad and sends it. */
    void auditionRecord (const IRRecord& record);

    void chooseFolder();
    void finishScan();
    void setScanning (bool scanning);
    void searchFieldChanged();
    void listChanged();
    void autoAuditionClicked();
    void deviceLinkChanged() override;
    void deviceTransfersChanged() override;
    void presetRead() override;
    void setBusy (bool isBusy);
    bool isLiveMode() const;
    /** The listed entry a cell shows; null for a cell past the last entry. */
    const BrowseDialogThread::Entry* findEntry (ScrollableListCell& cell) const;

    BrowserHost& host;
    UnitRequests& unit;
    DeviceActivity& activity;
    MixOutput& mix;
    const SkinManager& skinManager;
    AppPreferences& preferences;

    juce::Image backgroundImage;
    BrowseDialogThread::Entries items;
    BrowseDialogThread scanThread;
    bool scanEndSeen = false;
    bool connected = false;
    bool busy = false;
    int auditionScratchpad = 0;
    AuditionBlockMaker auditionBlockMaker;

    std::unique_ptr<ZEBLabelComponent> instructionsLabel, auditionToLabel, scratchpadLabel;
    std::unique_ptr<ZEBProgressBar> progressBar;
    std::unique_ptr<ZEBPaintedButton> browseButton, autoAudition, cancelButton;
    std::unique_ptr<ZEBDrawableButton> scratchpadDropdown, autoAuditionQuestion, clearSearchButton, closeBrowser;
    std::unique_ptr<VortanReadout> searchField;
    std::unique_ptr<ZebScrollableListCtrl> list;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowseDialog)
};
