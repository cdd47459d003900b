#include "tools/cabs/CabEasySetupDlg.h"

#include "base/ThreadCheck.h"
#include "widgets/skin/SkinManager.h"

#include <cmath>

namespace
{
const char* const rowNames[] = { "Cab1L", "Cab1R", "Cab2L", "Cab2R" };
const char* const defaultCaptions[] = { "CAB 1 L:", "CAB 1 R:", "CAB 2 L:", "CAB 2 R:" };

// The row a widget name ends with ("labelCab2R" is row 3, "btnScratchpad2" row 1), or -1.
int rowOf (const juce::String& name, const juce::String& stem)
{
    if (! name.startsWith (stem))
        return -1;
    const auto rest = name.substring (stem.length());
    for (int row = 0; row < CabEasySetupDlg::numRows; ++row)
        if (rest == rowNames[row] || rest == juce::String (row + 1))
            return row;
    return -1;
}

// Half of a difference, halves going to the even neighbour.
int centredOffset (int outer, int inner)
{
    return (int) std::nearbyint (outer / 2.0 - inner / 2.0);
}
} // namespace

CabEasySetupDlg::CabEasySetupDlg (SkinManager* skin) : skinManager (skin)
{
    loadSkin();
    setBounds (backgroundBounds);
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

void CabEasySetupDlg::loadSkin()
{
    auto* section = skinManager != nullptr ? skinManager->getSection ("CabEasySetupDialog") : nullptr;
    if (section == nullptr)
        return;
    readSectionBounds (*section);
    for (auto* widget : section->getChildWithTagNameIterator ("Widget"))
        readWidget (*widget);
}

void CabEasySetupDlg::readSectionBounds (const juce::XmlElement& section)
{
    const auto box = skinManager->readPanelBox (section);
    backgroundBounds = box.backgroundBounds;
    dialogBounds = box.dialogBounds;
    if (dialogBounds.getX() == 0 && dialogBounds.getY() == 0)
        dialogBounds.setPosition (centredOffset (backgroundBounds.getWidth(), dialogBounds.getWidth()),
                                  centredOffset (backgroundBounds.getHeight(), dialogBounds.getHeight()));
    backgroundColour = box.backgroundColour.value_or (backgroundColour);
    dialogColour = box.dialogColour.value_or (dialogColour);
}

// Widget positions are the dialog rectangle's; each widget rescales from where it lands.
void CabEasySetupDlg::place (juce::Component& component)
{
    component.setTopLeftPosition (component.getPosition() + dialogBounds.getPosition());
    if (auto* resizable = dynamic_cast<ZEBResizableComponent*> (&component))
    {
        resizable->skinBounds = {};
        resizable->rememberSkinBounds (component.getBounds());
    }
    addAndMakeVisible (component);
}

std::unique_ptr<ZEBLabelComponent> CabEasySetupDlg::makeLabel (const juce::XmlElement& widget)
{
    auto label = skinManager->createLabel (&widget, widget.getStringAttribute ("name"));
    place (*label);
    return label;
}

void CabEasySetupDlg::readWidget (const juce::XmlElement& widget)
{
    const auto name = widget.getStringAttribute ("name");
    int row = -1;
    if (name == "labelPresetValue")
        presetValue = makeLabel (widget);
    else if ((row = rowOf (name, "btnScratchpad")) >= 0)
    {
        auto& button = choiceButtons[(size_t) row];
        button = skinManager->createPaintedButton (&widget, true);
        button->setName (name);
        button->addChangeListener (this);
        place (*button);
    }
    else if ((row = rowOf (name, "arrowScratchpad")) >= 0)
    {
        auto& arrow = arrows[(size_t) row];
        arrow = makeLabel (widget);
        arrow->setText (juce::String::charToString (arrowCharacter), juce::dontSendNotification);
        arrow->fitWidthToText();
        arrow->setAlwaysOnTop (true);
        arrow->addMouseListener (this, false);
    }
    else if (name.endsWith ("Value") && (row = rowOf (name.dropLastCharacters (5), "label")) >= 0)
        valueLabels[(size_t) row] = makeLabel (widget);
    else if ((row = rowOf (name, "label")) >= 0)
        rowCaptions[(size_t) row] = makeLabel (widget);
    else if (name == "checkDontShow")
    {
        dontShowBox = skinManager->createLabelledToggleButton (&widget);
        dontShowBox->addChangeListener (this);
        place (*dontShowBox);
    }
    else if (name == "btnOK" || name == "btnCancel")
    {
        auto& button = name == "btnOK" ? okButton : cancelButton;
        button = skinManager->createPaintedButton (&widget, true);
        button->setName (name);
        button->addChangeListener (this);
        place (*button);
    }
    else if (name.startsWith ("label") || name.startsWith ("swatch"))
        fixedLabels.push_back (makeLabel (widget));
}

// Showing ----------------------------------------------------------------------------------

void CabEasySetupDlg::buildScratchpadMenu()
{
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

    int nextPad = 0;
    for (int row = 0; row < numRows; ++row)
        if (info.used[row])
            info.choice[row] = nextPad++;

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

    setVisible (true);
    toFront (false);
    setWantsKeyboardFocus (true);
    if (okButton != nullptr && okButton->isShowing())
        okButton->grabKeyboardFocus();
    setResult (resultShown);
}

void CabEasySetupDlg::showChoice (int row)
{
    auto* button = choiceButtons[(size_t) row].get();
    if (button == nullptr)
        return;
    const auto choice = info.choice[row];
    button->setDisplayText (juce::isPositiveAndBelow (choice, scratchpadCount) ? " " + juce::String (scratchpadText) + juce::String (choice + 1)
                                                                               : " " + juce::String (noChangeText));
}

// Choices ------------------------------------------------------------------------------------

void CabEasySetupDlg::pickScratchpad (int row)
{
    auto* button = juce::isPositiveAndBelow (row, numRows) ? choiceButtons[(size_t) row].get() : nullptr;
    if (button == nullptr || ! button->isEnabled() || ! button->isShowing())
        return;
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
    if (itemId <= 0 || ! juce::isPositiveAndBelow (row, numRows))
        return;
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
    sendChangeMessage();
}

void CabEasySetupDlg::close (bool accepted)
{
    TAVRIN_ASSERT_MESSAGE_THREAD();
    setWantsKeyboardFocus (false);
    setVisible (false);
    setResult (accepted ? resultAccepted : resultCancelled);
}

// Input ----------------------------------------------------------------------------------------

void CabEasySetupDlg::changeListenerCallback (juce::ChangeBroadcaster* source)
{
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
    for (auto* button : { okButton.get(), cancelButton.get() })
        if (button != nullptr && button->isEnabled() && button->isShowing())
        {
            button->grabKeyboardFocus();
            return;
        }
}

void CabEasySetupDlg::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setColour (dialogColour);
    g.fillRoundedRectangle (dialogBounds.toFloat(), cornerSize);
}
