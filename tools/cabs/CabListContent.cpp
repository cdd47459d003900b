/*
 * Shows a searchable list of rows, whole or one bank at a time, and reports the row the user
 * picks. show() copies the rows and registers a single listener; showBank() and edits of the
 * search text then run applyFilter(), which rebuilds the displayed list from those copies. A pick
 * goes through chooseCell() to setResult(), which stores the code and id under a lock before it
 * sends the change message, and the listener fetches both with getResult(). hide() clears the
 * search and drops the listener.
 */
#include "tools/cabs/CabListContent.h"

#include "base/ThreadCheck.h"
#include "ir/core/IRNameHelpers.h"
#include "tools/cabs/ToolListSearch.h"
#include "widgets/skin/SkinManager.h"

namespace
{
// The search ignores case and accents, so "cafe" finds "Café".
bool holds (const juce::String& text, const juce::String& part)
{
    return containsIgnoringCaseAndAccents (text, part);
}
} // namespace

CabListContent::CabListContent (const SkinManager* skin) : skinManager (skin)
{
    loadSkin();
    // The size is that of the background image, which loadSkin() has to read first; with no image
    // it is zero.
    setSize (backgroundImage.getWidth(), backgroundImage.getHeight());
    setVisible (false);
}

CabListContent::~CabListContent() = default;

// The table is built on the first call and shared from then on. Its lambdas dereference the widget
// of their own row, so they can run only once that widget has been made.
const SkinTable<CabListContent>& CabListContent::skinTable()
{
    using D = CabListContent;
    using K = SkinKind;
    // The buttons stay above the list's cells.
    static const SkinTable<D> table {
        "CabList",
        {
            { "searchClear", K::button, &D::searchClearButton, nullptr, [] (D& d, auto&, auto&)
              { d.searchClearButton->setAlwaysOnTop (true); } },
            { "Close", K::button, &D::closeButton, nullptr, [] (D& d, auto&, auto&)
              { d.closeButton->setAlwaysOnTop (true); } },
            { "SaveBtn", K::button, &D::saveButton, nullptr, [] (D& d, auto&, auto&)
              { keepHiddenOnTop (*d.saveButton); } },
            { "CancelBtn", K::button, &D::cancelButton, nullptr, [] (D& d, auto&, auto&)
              { keepHiddenOnTop (*d.cancelButton); } },
            { "pushpin", K::toggle, &D::pushpin, nullptr, [] (D& d, auto&, auto&)
              { d.pushpin->setVisible (false); } },
            { "searchField", K::searchField, &D::searchField },
            { "btnBankMenu", K::paintedPicker, &D::bankButton },
            { "labelBankMenu", K::squeezedLabel, &D::bankLabel, nullptr, [] (D& d, auto&, auto&)
              { d.bankLabel->fitWidthToText(); } },
        },
    };
    return table;
}

// For Save and Cancel, which stay hidden until show() reveals them.
void CabListContent::keepHiddenOnTop (juce::Component& button)
{
    button.setAlwaysOnTop (true);
    button.setVisible (false);
}

void CabListContent::loadSkin()
{
    // Without the section there is no list and no widget, which is why the methods below test
    // their pointers.
    const auto* section = SkinBuild::findSection (skinManager, skinTable().section);
    if (section == nullptr)
        return;

    backgroundImage = skinManager->readImage (*section, "background");
    dialogBounds = skinManager->readPanelBox (*section).dialogBounds;
    // The section itself describes the list, below every widget it holds.
    list = skinManager->createScrollableList (section);
    // The list is added before bindSection() makes the other widgets, so it lies beneath them.
    list->setGridLayout (ZebScrollableListCtrl::fixedRows, rowsPerColumn);
    list->addChangeListener (this);
    addAndMakeVisible (*list);
    bindSection (*this, *this, *skinManager, *section, skinTable());
}

// Showing -------------------------------------------------------------------------

void CabListContent::show (juce::ChangeListener* listener, const juce::Array<ScrollableListItem*>& rows, const juce::Array<BankEntry>& newBanks, juce::uint16 highlightRowId)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    // Listeners of an earlier showing go first, so only the current caller hears the result.
    removeAllChangeListeners();
    resultListener = listener;
    if (listener != nullptr)
        addChangeListener (listener);

    // The rows are copied, so the caller's own need not outlive this call. None of them may be
    // null.
    items.clear();
    for (const auto* row : rows)
        items.push_back (std::make_unique<ScrollableListItem> (*row));
    // The highlight and the banks are set before showBank(), because the filter it runs reads
    // both.
    highlightId = highlightRowId;
    banks = newBanks;
    showBank (allBanks);

    if (cancelButton != nullptr)
    {
        cancelButton->setEnabled (true);
        cancelButton->setAlpha (1.0f);
        cancelButton->setVisible (true);
    }
    if (saveButton != nullptr)
        saveButton->setVisible (true);
    // Save is made visible in any case; whether it is enabled follows the last setConnected().
    showSaveState();
    if (pushpin != nullptr)
    {
        pushpin->setEnabled (false);
        pushpin->setVisible (false);
    }

    setVisible (true);
    toFront (false);
    setWantsKeyboardFocus (true);
    focusToolList (list.get());
    // chooseCell() measures its delay from this moment.
    showTime = juce::Time::getMillisecondCounter();
}

void CabListContent::hide()
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    // A list already hidden has nothing to undo, so a repeated call returns here.
    if (! isVisible())
        return;
    if (searchField != nullptr)
        searchField->setValueText ({});
    // The filter is emptied directly, whether or not setting the field's text sends a change.
    applyFilter ({});
    removeAllChangeListeners();
    resultListener = nullptr;
    if (pushpin != nullptr)
        pushpin->setToggleState (false);
    setVisible (false);
}

void CabListContent::setConnected (bool isConnected)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    // The flag is kept while the list is hidden, and show() applies it to the button again.
    connected = isConnected;
    showSaveState();
}

void CabListContent::showSaveState()
{
    if (saveButton == nullptr)
        return;
    saveButton->setEnabled (connected);
    saveButton->setAlpha (connected ? 1.0f : ZEBDrawableButton::dimmedAlpha);
}

int CabListContent::getResult (juce::uint16& id) const
{
    // The code and the id are read under one lock, so they belong to the same result.
    const juce::ScopedLock lock (resultLock);
    id = resultId;
    return resultCode;
}

void CabListContent::setResult (int code, juce::uint16 id)
{
    {
        const juce::ScopedLock lock (resultLock);
        resultCode = code;
        resultId = id;
    }
    // With no listener the result is still stored, but no message is sent.
    if (resultListener != nullptr)
        sendChangeMessage();
}

// Banks and search -----------------------------------------------------------------

void CabListContent::showBank (juce::uint16 bank)
{
    currentBank = bank;
    // A number that is no index into the banks, as for the whole list, shows the text for all
    // banks.
    if (bankButton != nullptr)
        bankButton->setDisplayText (juce::isPositiveAndBelow ((int) bank, banks.size()) ? banks[bank].name : juce::String (allBanksText));
    applyFilter (searchField != nullptr ? searchField->getText() : juce::String());
    focusToolList (list.get());
}

void CabListContent::applyFilter (const juce::String& text)
{
    if (list == nullptr)
        return;

    // The whole list is the starting range, and it stays so when there are no banks or all are
    // wanted.
    int start = 0, length = (int) items.size();
    if (! banks.isEmpty() && currentBank != allBanks)
    {
        // The banks lie one after another in items, so a bank starts at the sum of the counts
        // before it. With counts 128 and 10, bank 1 covers items 128 to 137. An index past the
        // last bank lists nothing.
        length = 0;
        if (juce::isPositiveAndBelow ((int) currentBank, banks.size()))
        {
            for (int b = 0; b < currentBank; ++b)
                start += banks[b].count;
            length = banks[currentBank].count;
        }
    }

    juce::Array<ScrollableListItem*> shown;
    // The end is capped at the number of items, in case the bank counts add up to more than there
    // are.
    for (int i = start; i < juce::jmin (start + length, (int) items.size()); ++i)
    {
        auto* item = items[(size_t) i].get();
        if (text.isEmpty() || holds (item->number, text) || holds (item->name, text))
            shown.add (item);
    }
    list->setItems (shown);

    // The highlight is set again after each refill, so it follows the row's id and not its
    // position.
    if (highlightId == noRow)
        list->clearHighlight();
    else
        list->highlightItemWithId (highlightId);
}

void CabListContent::showBankMenu()
{
    juce::PopupMenu menu;
    // Item ids are the bank index plus 1, because 0 means the menu was dismissed: item 3 leads to
    // bank 2.
    for (int b = 0; b < banks.size(); ++b)
        menu.addItem (b + 1, banks[b].name, true, b == currentBank);
    menu.addItem (allBanksItemId, allBanksText, true, currentBank == allBanks);

    const int visibleItem = currentBank == allBanks ? allBanksItemId : currentBank + 1;
    // The list may be deleted while the menu is open; the answer is then dropped.
    juce::Component::SafePointer<CabListContent> self (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (bankButton.get()).withItemThatMustBeVisible (visibleItem),
                        [self] (int itemId)
                        {
                            if (self != nullptr && itemId > 0)
                                self->showBank (itemId == allBanksItemId ? allBanks : (juce::uint16) (itemId - 1));
                        });
}

void CabListContent::clearSearch()
{
    if (searchField != nullptr)
        searchField->setValueText ({});
    applyFilter ({});
}

// Choosing ---------------------------------------------------------------------------

void CabListContent::chooseCell (ScrollableListCell* cell)
{
    // A choice made within chooseDelayMs of show(), the limit included, is ignored.
    if (juce::Time::getMillisecondCounter() - showTime <= chooseDelayMs)
        return;
    // No selection and a cell without text both end here and leave the last result in place.
    if (cell == nullptr || ! cell->hasText())
        return;
    setResult (resultChosen, (juce::uint16) cell->getId());
    // The id is remembered so that a later search or bank change highlights the chosen row again.
    highlightId = (juce::uint16) cell->getId();
    list->highlightItemWithId (cell->getId());
}

// Input ---------------------------------------------------------------------------------

void CabListContent::buttonClicked (juce::Button* button)
{
    // Save picks the first selected cell, by the same path as an activation in the list.
    if (button == saveButton.get())
        chooseCell (list != nullptr ? list->getFirstSelectedCell() : nullptr);
    else if (button == closeButton.get() || button == cancelButton.get())
        cancel();
    else if (button == searchClearButton.get())
        clearSearch();
}

void CabListContent::searchFieldChanged()
{
    // The field is dereferenced without a test, so callers must know it exists;
    // changeListenerCallback() checks it.
    followToolSearchField (*searchField, searchClearButton.get(), list.get(), [this] (const juce::String& text)
                           { applyFilter (text); });
}

void CabListContent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (list != nullptr && source == list.get())
    {
        // An activation by key chooses nothing here; other activations choose the selected cell.
        if (list->getEventCode() == ZebScrollableListCtrl::activated && ! list->wasActivatedByKey())
            chooseCell (list->getFirstSelectedCell());
        // The focus goes back to the list after its events, so the keyboard keeps working there.
        focusToolList (list.get());
    }
    else if (searchField != nullptr && source == searchField.get())
        searchFieldChanged();
    else if (bankButton != nullptr && source == bankButton.get())
    {
        if (bankButton->getEventCode() == ZEBEffectParam::clicked)
            showBankMenu();
        focusToolList (list.get());
    }
    else if (pushpin != nullptr && source == pushpin.get())
        focusToolList (list.get());
}

bool CabListContent::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        cancel();
        return true;
    }
    if (key == juce::KeyPress::F3Key)
    {
        // F3 opens the search editor and hides the clear button; the key counts as handled even
        // without a search field.
        if (searchField != nullptr)
            searchField->showEditor();
        if (searchClearButton != nullptr)
            searchClearButton->setVisible (false);
        return true;
    }
    return false;
}

void CabListContent::mouseDown (const juce::MouseEvent& event)
{
    // A press on the background outside the dialog's rectangle cancels; one inside it does
    // nothing.
    if (! dialogBounds.contains (event.getPosition()))
        cancel();
}

void CabListContent::paint (juce::Graphics& g)
{
    if (backgroundImage.isValid())
        g.drawImageAt (backgroundImage, 0, 0);
}
