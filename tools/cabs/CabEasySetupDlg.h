#pragma once

#include "app/contracts/ToolPanels.h"
#include "widgets/ZEBLabelComponent.h"
#include "widgets/ZEBPaintedButton.h"
#include "widgets/ZEBToggleButton.h"
#include "widgets/skin/SkinTable.h"

#include <array>

class SkinManager;

/** The audition easy setup: over the whole window it shows the unit's
    current preset, its four cab locations with the cab each uses now, and a
    scratch pad proposed for every used location, which the user may change
    or set to "No Change". OK and Cancel end it with a result code and a
    change message; the caller reads the record back after OK.

    Message thread only; the result has its own lock because it is set in one
    callback and read in another. */
class CabEasySetupDlg : public juce::Component,
                        public EasySetupPanel,
                        public juce::ChangeListener,
                        public juce::Button::Listener
{
public:
    static constexpr int numRows = CabEasySetupInfo::numLocations;
    static constexpr const char* notUsedText = "(Not used in this preset)";
    static constexpr const char* noChangeText = "No Change";
    static constexpr const char* scratchpadText = "Scratchpad ";
    /** The down arrow of the skin's symbol face. */
    static constexpr juce::juce_wchar arrowCharacter = 0x00D6;

    explicit CabEasySetupDlg (const SkinManager* skinManager);
    ~CabEasySetupDlg() override;

    // EasySetupPanel
    juce::Component& getComponent() override { return *this; }
    int getResult() override;
    void showWithInfo (const CabEasySetupInfo& info, int scratchpadCount) override;
    CabEasySetupInfo getInfo() override { return info; }

    void setResult (int code);
    void close (bool accepted);
    /** Opens the scratch-pad menu of a row (0 to 3) when its button is usable. */
    void pickScratchpad (int row);
    /** What a menu item does to a row: item k is pad k - 1, or no change past the pads. */
    void chooseScratchpad (int row, int itemId);

    const juce::PopupMenu& getScratchpadMenu() const { return scratchpadMenu; }

    /** The skin's elements of the dialog, checked against the program's skin by a test. */
    static const SkinTable<CabEasySetupDlg>& skinTable();

    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button*) override {}

private:
    void loadSkin();
    template <size_t row>
    static void addCabRow (std::vector<SkinRow<CabEasySetupDlg>>& rows);
    void place (juce::Component& component);
    void pointDown (ZEBLabelComponent& arrow);
    void buildScratchpadMenu();
    void showChoice (int row);

    const SkinManager* skinManager = nullptr;
    CabEasySetupInfo info;
    int scratchpadCount = 0;
    juce::PopupMenu scratchpadMenu;
    /** The window's wash and the dialog's rectangle within it, with their colours. */
    PanelBoxSkinProperties box;
    float cornerSize = 6.0f;

    juce::CriticalSection resultLock;
    int result = 0;

    std::vector<std::unique_ptr<ZEBLabelComponent>> fixedLabels;
    std::unique_ptr<ZEBLabelComponent> presetValue;
    std::array<std::unique_ptr<ZEBLabelComponent>, numRows> rowCaptions, valueLabels, arrows;
    std::array<std::unique_ptr<ZEBPaintedButton>, numRows> choiceButtons;
    std::unique_ptr<ZEBToggleButton> dontShowBox;
    std::unique_ptr<ZEBPaintedButton> okButton, cancelButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CabEasySetupDlg)
};
