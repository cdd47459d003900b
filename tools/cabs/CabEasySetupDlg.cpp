/*
 * Builds its widgets once from a skin table, in the constructor, and refills them from a record on
 * each showWithInfo(). Button clicks arrive as change messages and arrow presses as mouse events;
 * both lead to pickScratchpad(), whose menu answers later through chooseScratchpad(). Edits go
 * straight into info, and close() hides the dialog, stores the result code and sends the change
 * message on which the owner can read it. A widget the skin does not supply stays null, so the
 * code that shows values or handles input tests the pointer first.
 */
#include "tools/cabs/CabEasySetupDlg.h"

#include "base/ThreadCheck.h"
#include "widgets/skin/SkinManager.h"

namespace
{
// Indexed by row, for a record that brings no label of its own.
const char* const defaultCaptions[] = { "CAB 1 L:", "CAB 1 R:", "CAB 2 L:", "CAB 2 R:" };

// The skin's elements of each cab row.
struct CabRowNames
{
    const char *caption, *value, *button, *arrow;
};
// The index is the dialog's row, counted from 0, while the skin's button names count from 1: row 2
// is CAB 2 L with btnScratchpad3.
constexpr CabRowNames cabRowNames[] = {
    { "labelCab1L", "labelCab1LValue", "btnScratchpad1", "arrowScratchpad1" },
    { "labelCab1R", "labelCab1RValue", "btnScratchpad2", "arrowScratchpad2" },
    { "labelCab2L", "labelCab2LValue", "btnScratchpad3", "arrowScratchpad3" },
    { "labelCab2R", "labelCab2RValue", "btnScratchpad4", "arrowScratchpad4" },
};

// Where the skin gives no colours: a black wash and a grey dialog.
const juce::Colour defaultBackground { 0xFF000000 };
const juce::Colour defaultDialog { 0xFF808080 };
} // namespace

CabEasySetupDlg::CabEasySetupDlg (const SkinManager* skin) : skinManager (skin)
{
    loadSkin();
    // The bounds come from the box that loadSkin() reads, so this has to follow it.
    setBounds (box.backgroundBounds);
    setFocusContainerType (juce::Component::FocusContainerType::focusContainer);
    setVisible (false);
}

CabEasySetupDlg::~CabEasySetupDlg()
{
    // A focused button hands the focus to this dialog as it goes, and the
    // dialog passes it on to a button: the children leave while all of them
    // still live, so none is handed it after its own end.
    removeAllChildren();
}

// Skin -----------------------------------------------------------------------------------

template <size_t row>
void CabEasySetupDlg::addCabRow (std::vector<SkinRow<CabEasySetupDlg>>& rows)
{
    using D = CabEasySetupDlg;
    using K = SkinKind;
    // The row is a template argument so that the lambdas below can use it without capturing
    // anything.
    const auto& names = cabRowNames[row];
    rows.insert (rows.end(),
                 {
                     { names.caption, K::squeezedLabel, [] (D& d) -> auto& { return d.rowCaptions[row];
}
}
,
    { names.value, K::squeezedLabel, [](D& d) -> auto& { return d.valueLabels[row];
}
}
,
    { names.button, K::paintedButton, [](D& d) -> auto& { return d.choiceButtons[row];
}
}
,
    { names.arrow, K::squeezedLabel, [](D& d) -> auto& { return d.arrows[row];
}
, nullptr, [] (D& d, auto&, auto&)
{ d.pointDown (*d.arrows[row]); }
}
,
});
}

const SkinTable<CabEasySetupDlg>& CabEasySetupDlg::skinTable()
{
    using D = CabEasySetupDlg;
    using K = SkinKind;
    static const SkinTable<D> table = []
    {
        SkinTable<D> t { "CabEasySetupDialog",
                         {
                             { "labelPresetValue", K::squeezedLabel, &D::presetValue },
                             { "checkDontShow", K::labelledToggle, &D::dontShowBox },
                             { "btnOK", K::paintedButton, &D::okButton },
                             { "btnCancel", K::paintedButton, &D::cancelButton },
                         } };
        // These labels are never changed after loading, so they share one vector instead of having
        // a member each.
        for (const auto* name : { "labelTitle", "labelDescription1", "labelDescription2", "labelReview", "labelPreset", "swatchHeaderTop", "labelHeaderLocation", "labelHeaderCab", "labelHeaderChangeTo", "swatchHeaderBtm", "swatchCab1L", "swatchCab1R", "swatchCab2L", "swatchCab2R", "swatchFooter" })
            t.rows.push_back ({ name, K::squeezedLabel, &D::fixedLabels });
        // Each call binds four elements to one index of the row arrays; the index must match the
        // row order of CabEasySetupInfo.
        addCabRow<0> (t.rows);
        addCabRow<1> (t.rows);
        addCabRow<2> (t.rows);
        addCabRow<3> (t.rows);
        return t;
    }();
    return table;
}

void CabEasySetupDlg::loadSkin()
{
    // Without the section no widget is made and the box keeps its defaults; paint() then falls
    // back to its own colours.
    const auto* section = SkinBuild::findSection (skinManager, skinTable().section);
    if (section == nullptr)
        return;
    box = skinManager->readPanelBox (*section);
    bindSection (*this, *this, *skinManager, *section, skinTable());
    // This runs once, after all widgets exist: place() adds an offset, so a second pass would
    // shift them again.
    for (auto* part : getChildren())
        place (*part);
}

// An arrow is as wide as its glyph from where the skin places it, and opens its row's menu.
void CabEasySetupDlg::pointDown (ZEBLabelComponent& arrow)
{
    // The text comes first, because the width is fitted to it.
    arrow.setText (juce::String::charToString (arrowCharacter), juce::dontSendNotification);
    arrow.fitWidthToText();
    arrow.setAlwaysOnTop (true);
    // The arrow is a label and sends no click of its own, so its presses are picked up in
    // mouseDown().
    arrow.addMouseListener (this, false);
}

// Widget positions are the dialog rectangle's; each widget rescales from where it lands.
void CabEasySetupDlg::place (juce::Component& component)
{
    // With the dialog at (100, 50), a widget the skin puts at (10, 20) lands at (110, 70) in this
    // component.
    component.setTopLeftPosition (component.getPosition() + box.dialogBounds.getPosition());
    if (auto* resizable = dynamic_cast<ZEBResizableComponent*> (&component))
    {
        // The bounds remembered before the move are dropped and taken afresh, or later rescaling
        // would start from the unshifted place.
        resizable->skinBounds = {};
        resizable->rememberSkinBounds (component.getBounds());
    }
}

// Showing ----------------------------------------------------------------------------------

void CabEasySetupDlg::buildScratchpadMenu()
{
    // Item ids start at 1, since a popup menu reports 0 when it is dismissed. Four pads give ids 1
    // to 4, and "No Change" gets 5.
    scratchpadMenu.clear();
    for (int n = 1; n <= scratchpadCount; ++n)
        scratchpadMenu.addItem (n, scratchpadText + juce::String (n));
    scratchpadMenu.addItem (scratchpadCount + 1, noChangeText);
}

void CabEasySetupDlg::showWithInfo (const CabEasySetupInfo& newInfo, int count)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    info = newInfo;
    scratchpadCount = count;
    buildScratchpadMenu();

    // Used rows get consecutive pads from 0, skipping unused ones: with rows 0, 2 and 3 used, they
    // get pads 0, 1 and 2. An unused row keeps the choice the caller passed in.
    int nextPad = 0;
    for (int row = 0; row < numRows; ++row)
        if (info.used[row])
            info.choice[row] = nextPad++;

    // The number is padded to three digits, so preset 7 named "Clean" reads "007: Clean".
    if (presetValue != nullptr)
        presetValue->setText (juce::String::formatted ("%.3d: ", info.presetNumber) + info.presetName.trim(), juce::dontSendNotification);

    for (int row = 0; row < numRows; ++row)
    {
        const bool used = info.used[row];
        if (auto* value = valueLabels[(size_t) row].get())
            value->setText (used ? info.currentCab[row] : juce::String (notUsedText), juce::dontSendNotification);
        if (auto* button = choiceButtons[(size_t) row].get())
            button->setEnabled (used);
        if (auto* arrow = arrows[(size_t) row].get())
            arrow->setEnabled (used);
        if (auto* caption = rowCaptions[(size_t) row].get())
            caption->setText (info.label[row].isNotEmpty() ? info.label[row] : juce::String (defaultCaptions[row]), juce::dontSendNotification);
        showChoice (row);
    }
    if (dontShowBox != nullptr)
        dontShowBox->setToggleState (info.dontShowAgain);

    // The dialog must be visible before OK is asked to take the focus, as a component that is not
    // showing cannot hold it.
    setVisible (true);
    toFront (false);
    setWantsKeyboardFocus (true);
    if (okButton != nullptr && okButton->isShowing())
        okButton->grabKeyboardFocus();
    // This replaces the code left from the previous showing, so an old OK is not read as the new
    // answer. Listeners get a change message for the opening too.
    setResult (resultShown);
}

void CabEasySetupDlg::showChoice (int row)
{
    auto* button = choiceButtons[(size_t) row].get();
    if (button == nullptr)
        return;
    // Choices count from 0 and captions from 1, so choice 0 reads "Scratchpad 1". A value that is
    // no pad index reads "No Change".
    const auto choice = info.choice[row];
    button->setDisplayText (juce::isPositiveAndBelow (choice, scratchpadCount) ? " " + juce::String (scratchpadText) + juce::String (choice + 1)
                                                                               : " " + juce::String (noChangeText));
}

// Choices ------------------------------------------------------------------------------------

void CabEasySetupDlg::pickScratchpad (int row)
{
    // The row is checked before it indexes the array, so an out-of-range row ends here like a
    // missing button.
    auto* button = juce::isPositiveAndBelow (row, numRows) ? choiceButtons[(size_t) row].get() : nullptr;
    if (button == nullptr || ! button->isEnabled() || ! button->isShowing())
        return;
    // The menu answers after this method has returned, by which time the dialog may be gone; the
    // safe pointer is then null.
    juce::Component::SafePointer<CabEasySetupDlg> self (this);
    scratchpadMenu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (button).withMinimumWidth (button->getWidth()),
                                  [self, row] (int itemId)
                                  {
                                      if (self != nullptr)
                                          self->chooseScratchpad (row, itemId);
                                  });
}

void CabEasySetupDlg::chooseScratchpad (int row, int itemId)
{
    // A dismissed menu gives 0 and leaves the row's choice as it was.
    if (itemId <= 0 || ! juce::isPositiveAndBelow (row, numRows))
        return;
    // With four pads, item 2 becomes pad index 1, and item 5 becomes noChange.
    info.choice[row] = itemId - 1 < scratchpadCount ? itemId - 1 : CabEasySetupInfo::noChange;
    showChoice (row);
}

// Ending -------------------------------------------------------------------------------------

int CabEasySetupDlg::getResult()
{
    const juce::ScopedLock lock (resultLock);
    return result;
}

void CabEasySetupDlg::setResult (int code)
{
    {
        const juce::ScopedLock lock (resultLock);
        result = code;
    }
    // The lock is released before the message is sent, so a listener calling getResult() does not
    // meet it held here.
    sendChangeMessage();
}

void CabEasySetupDlg::close (bool accepted)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    setWantsKeyboardFocus (false);
    setVisible (false);
    // Both endings leave the user's edits in info; only the code tells whether they were accepted.
    setResult (accepted ? resultAccepted : resultCancelled);
}

// Input ----------------------------------------------------------------------------------------

void CabEasySetupDlg::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The buttons broadcast other events as well, so the event code is tested along with the
    // source.
    const auto clicked = [source] (const std::unique_ptr<ZEBPaintedButton>& button)
    { return button != nullptr && source == button.get() && button->getEventCode() == ZEBEffectParam::clicked; };

    if (clicked (okButton))
        close (true);
    else if (clicked (cancelButton))
        close (false);
    else if (dontShowBox != nullptr && source == dontShowBox.get())
        info.dontShowAgain = dontShowBox->getToggleState();
    else
        for (int row = 0; row < numRows; ++row)
            if (clicked (choiceButtons[(size_t) row]))
                pickScratchpad (row);
}

void CabEasySetupDlg::mouseDown (const juce::MouseEvent& event)
{
    // Presses on the dialog itself arrive here too and match no arrow. A disabled row is turned
    // away in pickScratchpad().
    for (int row = 0; row < numRows; ++row)
        if (arrows[(size_t) row] != nullptr && event.originalComponent == arrows[(size_t) row].get())
            pickScratchpad (row);
}

bool CabEasySetupDlg::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey)
        return false;
    close (false);
    return true;
}

void CabEasySetupDlg::focusGained (FocusChangeType)
{
    // The dialog does not keep the focus if it can hand it on: OK comes first, then Cancel if OK
    // cannot take it.
    for (auto* button : { okButton.get(), cancelButton.get() })
        if (button != nullptr && button->isEnabled() && button->isShowing())
        {
            button->grabKeyboardFocus();
            return;
        }
}

void CabEasySetupDlg::paint (juce::Graphics& g)
{
    // The wash covers the whole component, and the dialog's rectangle is drawn over it.
    g.fillAll (box.backgroundColour.value_or (defaultBackground));
    g.setColour (box.dialogColour.value_or (defaultDialog));
    g.fillRoundedRectangle (box.dialogBounds.toFloat(), cornerSize);
}
