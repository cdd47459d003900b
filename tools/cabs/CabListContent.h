#pragma once

#include "widgets/VortanReadout.h"
#include "widgets/ZEBDrawableButton.h"
#include "widgets/ZEBLabelComponent.h"
#include "widgets/ZEBPaintedButton.h"
#include "widgets/ZEBToggleButton.h"
#include "widgets/list/ZebScrollableListCtrl.h"
#include "widgets/skin/SkinTable.h"

class SkinManager;

/** One bank of the cab list: a run of consecutive rows under a name. */
struct BankEntry
{
    juce::String name;
    int count = 0;
};

/** The pop-over list in which the user picks a cab location of the unit:
    rows of location labels and cab names grouped in banks, with a bank menu,
    a search field, Save and Cancel. It covers the whole window; a click
    outside the dialog rectangle cancels. Only a double click on a row, or
    Save, chooses: Enter, which moves through many lists, never writes to
    the unit. It reports a choice or a cancel as a
    result code and an asynchronous change message to the listener given to
    show(); it knows nothing of the unit.

    Message thread only; the result pair has its own lock because it is set
    in one callback and read in another. */
class CabListContent : public juce::Component,
                       public juce::ChangeListener,
                       public juce::ChangeBroadcaster,
                       public juce::Button::Listener
{
public:
    static constexpr int resultChosen = 1;
    static constexpr int resultCancelled = 2;
    static constexpr juce::uint16 noRow = 0xFFFF;
    static constexpr juce::uint16 allBanks = 0xFFFF;
    static constexpr int allBanksItemId = 65536;
    /** Rows asked of the list, which keeps as many as fit above its horizontal scroll bar. */
    static constexpr int rowsPerColumn = 25;
    /** The click that opened the list must not choose a row. */
    static constexpr juce::uint32 chooseDelayMs = 500;
    static constexpr const char* allBanksText = "<All Banks>";

    explicit CabListContent (const SkinManager* skinManager);
    ~CabListContent() override;

    /** Shows rows (copied) in banks, highlighting the row with the given id. */
    void show (juce::ChangeListener* listener, const juce::Array<ScrollableListItem*>& rows, const juce::Array<BankEntry>& banks, juce::uint16 highlightRowId);
    void hide();
    /** Without a unit Save is disabled and dimmed, also across showings;
        Cancel still works. The list starts without one. */
    void setConnected (bool connected);
    int getResult (juce::uint16& id) const;
    void setResult (int code, juce::uint16 id);
    void cancel() { setResult (resultCancelled, 0); }

    /** The rows of the current bank whose label or name holds the text, in any case. */
    void applyFilter (const juce::String& text);
    /** Shows the bank of that index, or every bank with allBanks. */
    void showBank (juce::uint16 bank);

    ZebScrollableListCtrl* getList() { return list.get(); }

    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void buttonClicked (juce::Button* button) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** The widgets the skin's "CabList" section makes; its list is made from the section itself. */
    static const SkinTable<CabListContent>& skinTable();

private:
    void loadSkin();
    /** Save and Cancel wait hidden above the list until the list is shown for a choice. */
    static void keepHiddenOnTop (juce::Component& button);
    void showBankMenu();
    void chooseCell (ScrollableListCell* cell);
    void showSaveState();
    void clearSearch();
    void searchFieldChanged();

    const SkinManager* skinManager = nullptr;
    juce::Image backgroundImage;
    juce::Rectangle<int> dialogBounds;
    std::vector<std::unique_ptr<ScrollableListItem>> items;
    juce::Array<BankEntry> banks;
    juce::uint16 currentBank = allBanks;
    juce::uint16 highlightId = noRow;
    juce::uint32 showTime = 0;
    bool connected = false;
    juce::ChangeListener* resultListener = nullptr;

    mutable juce::CriticalSection resultLock;
    int resultCode = 0;
    juce::uint16 resultId = 0;

    std::unique_ptr<ZEBLabelComponent> bankLabel;
    std::unique_ptr<ZEBPaintedButton> bankButton;
    std::unique_ptr<ZEBDrawableButton> searchClearButton, closeButton, saveButton, cancelButton;
    std::unique_ptr<ZEBToggleButton> pushpin;
    std::unique_ptr<VortanReadout> searchField;
    std::unique_ptr<ZebScrollableListCtrl> list;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CabListContent)
};
