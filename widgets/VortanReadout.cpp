/*
 * Shows a value as text that the readout paints itself, and lays a normally hidden label over it
 * for typing. A press or key calls showEditor, and editorShown prepares the editor the label
 * opens. When it closes, editorHidden deals with cancelled and unchanged entries, while a changed
 * text arrives through labelTextChanged. Accepted text goes through commitTypedText, which stores
 * it, displays it and then sends the event. Values set from outside meanwhile wait in
 * heldBackValue, so they never replace text being typed.
 */
#include "widgets/VortanReadout.h"

#include "widgets/FontHeight.h"

namespace
{
// What a number may be typed with.
const char* const numberCharacters = "0123456789.,-";

// A zero side counts as not given and takes the fallback; the position is kept. An area of 0 by 12
// in a field of 60 by 18 becomes 60 by 12.
juce::Rectangle<int> withSizeOf (juce::Rectangle<int> r, int width, int height)
{
    if (r.getWidth() == 0)
        r.setWidth (width);
    if (r.getHeight() == 0)
        r.setHeight (height);
    return r;
}
} // namespace

VortanReadout::VortanReadout (int x, int y, int width, int height, const juce::String& componentName, const juce::Image& background, const juce::Font& textFont, float fontSize, juce::Colour colour, int textJustification, juce::Rectangle<int> area)
    : juce::Component (componentName),
      font (textFont.withHeight (clampFontHeight (fontSize))),
      textColour (colour),
      backgroundImage (background),
      label (std::make_unique<juce::Label>()),
      justification (textJustification)
{
    // The image's size stands in for a zero side. This comes first because the text area, the
    // editor area and the bounds are all built from the result.
    if (width == 0)
        width = backgroundImage.getWidth();
    if (height == 0)
        height = backgroundImage.getHeight();

    textRect = withSizeOf (area, width, height);
    editorRect = { 0, 0, width, height };

    label->setFont (font);
    // Added without being made visible: until an edit starts, paint draws the text and the label
    // stays out of the way.
    addChildComponent (*label);
    label->addListener (this);
    updateLabelBounds();
    setBounds (x, y, width, height);
}

VortanReadout::~VortanReadout()
{
    label->removeListener (this);
}

void VortanReadout::setValueText (const juce::String& text)
{
    if (label->isBeingEdited())
    {
        // Only the latest value is kept; each further one replaces it.
        hasHeldBackValue = true;
        heldBackValue = text;
        return;
    }

    // A panel that shows its values again while they stand still builds no text.
    if (text != valueText || unitText != valueUnit)
    {
        valueText = text;
        valueUnit = unitText;
        // With the unit "Hz", "440" shows as "440 Hz", while "440 Hz" is left alone because it
        // already contains the unit.
        shownText = text;
        if (unitText.isNotEmpty() && ! text.contains (unitText))
            shownText << " " << unitText;
    }
    setDisplayText (shownText);
}

void VortanReadout::showEditor()
{
    // The label is visible only during an entry, so its visibility also tells whether one is under
    // way.
    if (label->isVisible())
        return;

    auto text = displayText.trimEnd();
    if (hasUnit)
    {
        // The unit is stripped for typing: "440 Hz" opens as "440". A text with none of these
        // characters, such as "Off", opens whole.
        const auto number = text.retainCharacters ("0123456789.-");
        if (number.isNotEmpty())
            text = number;
    }

    // The readout must be visible before its label opens the editor, as a child of a hidden
    // component cannot take the keyboard focus.
    if (hiddenUntilEdited)
        setVisible (true);

    label->setText (text, juce::dontSendNotification);
    label->setVisible (true);
    label->showEditor();
}

void VortanReadout::setInputRestrictions (int maxLength, const juce::String& allowed)
{
    maxInputLength = maxLength;
    allowedCharacters = allowed;

    // Reaches an editor that is already open; later ones get the stored limits in editorShown.
    if (auto* editor = label->getCurrentTextEditor())
        editor->setInputRestrictions (maxInputLength, allowedCharacters);
}

void VortanReadout::updateLabelBounds()
{
    label->setBounds (editorRect);
}

void VortanReadout::setUnit (const juce::String& text)
{
    // A text that belongs to one of the ids 0 to 8 is set by id through the base class. Other text
    // is stored directly, so unitChanged has to be called by hand.
    for (juce::int32 id = 0; id <= 8; ++id)
    {
        if (getUnitText (id) == text)
        {
            if (id != unitId)
                ZEBEffectParam::setUnit (id);
            return;
        }
    }

    unitText = text;
    unitChanged();
}

void VortanReadout::setBackgroundColour (juce::Colour colour)
{
    if (colour != backgroundColour)
    {
        backgroundColour = colour;
        repaint();
    }
}

void VortanReadout::setMinimumHorizontalScale (float scale)
{
    if (scale != minHorzScale)
    {
        minHorzScale = scale;
        repaint();
    }
}

void VortanReadout::setOverlay (const juce::Image& image, juce::Rectangle<int> area)
{
    overlayImage = image;
    overlayRect = area;
    repaint();
}

// Switches the sign on each time, so setSignAllowed (false) has to come after this call. The
// length limit set earlier is kept.
void VortanReadout::setInputChecks (bool clamp, float minimumValue, float maximumValue)
{
    numbersOnly = true;
    decimalPointAllowed = true;
    setInputRestrictions (maxInputLength, numberCharacters);
    signAllowed = true;
    clampToRange = clamp;
    minimum = minimumValue;
    maximum = maximumValue;
}

void VortanReadout::cancelTextEntry()
{
    {
        // Hiding the editor calls editorHidden before it returns. The flag makes that call restore
        // a held-back value without sending an event, and is reset at the end of this scope.
        const juce::ScopedValueSetter<bool> quietly (cancelling, true);
        label->hideEditor (true);
    }

    label->setVisible (false);
    if (hiddenUntilEdited)
        setVisible (false);
    repaint();
}

bool VortanReadout::isTextEntryActive()
{
    return label->isBeingEdited();
}

float VortanReadout::getFloatValue()
{
    // Reads the last committed text, not the display, which may have been rewritten since.
    return lastTypedText.trimEnd().getFloatValue();
}

void VortanReadout::setDeviceValue (juce::uint16, juce::uint16, const juce::String& valueText)
{
    setValueText (valueText);
}

void VortanReadout::unitChanged()
{
    // Replaces what setHasUnit stored, so a caller that wants something other than the unit text
    // implies must call setHasUnit afterwards.
    hasUnit = unitText.isNotEmpty();
}

void VortanReadout::applyScale (bool apply)
{
    applyScaleTo (*this, apply);
    // The inner label is a child, so the readout's transform already scales it.
    updateLabelBounds();
}

void VortanReadout::editorShown (juce::Label*, juce::TextEditor& editor)
{
    editor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000));
    // The look's own editor colours, as every other text entry of the window
    // has them, not the label's, which suit the readout when it is not edited.
    for (const auto id : { juce::TextEditor::textColourId, juce::TextEditor::backgroundColourId })
        editor.setColour (id, getLookAndFeel().findColour (id));
    editor.setBorder (juce::BorderSize<int> (0));
    // The typed text stands where the value stood; below the editor's usual
    // top indent a low field (a knob's, at a drawer's edge) cuts its caret.
    editor.setIndents (editor.getLeftIndent(), 0);
    editor.setJustification (juce::Justification (justification));
    editor.setInputRestrictions (maxInputLength, allowedCharacters);
    editor.addListener (this);
    // editorHidden compares against this copy to recognise an unchanged entry. The Escape flag is
    // cleared with it, or an earlier cancelled entry would cancel this one too.
    textAtEditorOpen = editor.getText();
    escapePressed = false;
}

void VortanReadout::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    // Only remembers the key; the cancelling itself happens in editorHidden.
    escapePressed = true;
}

// The order of the tests matters: a cancel by code is silent, Escape reports a cancel, and only
// then is the text compared. Both cancels must return first, or an unchanged text would be
// committed.
void VortanReadout::editorHidden (juce::Label*, juce::TextEditor& editor)
{
    const auto text = editor.getText();
    editor.removeListener (this);
    label->setVisible (false);
    if (hiddenUntilEdited)
        setVisible (false);

    if (cancelling)
    {
        showHeldBackValue();
        return;
    }

    if (escapePressed)
    {
        showHeldBackValue();
        sendEvent (textEntryCancelled, false, 0);
        return;
    }

    // A changed text reaches labelTextChanged once the label has taken it.
    if (text == textAtEditorOpen)
    {
        // With this flag set, confirming the same text still counts as a commit and sends
        // valueTyped.
        if (recommitUnchangedText)
            commitTypedText (text);
        else
            showHeldBackValue();
    }
}

void VortanReadout::labelTextChanged (juce::Label*)
{
    commitTypedText (label->getText());
}

void VortanReadout::commitTypedText (const juce::String& typed)
{
    // A refused text sends no event. The display takes the held-back value if there is one and
    // otherwise stays as it was.
    if (! passesInputChecks (typed))
    {
        showHeldBackValue();
        return;
    }

    // Many locales write the decimal mark as a comma: it is read as the point.
    auto text = numbersOnly ? typed.replaceCharacter (',', '.') : typed;
    // With limits of 0 and 10, "12,5" has become "12.5" by now and ends as the text of 10.
    if (numbersOnly && clampToRange)
        text = juce::String (juce::jlimit (minimum, maximum, text.getFloatValue()));

    // The typed value supersedes any held back. Text and display are set before the event, so a
    // listener can read the new value and write its own text without having it overwritten here.
    hasHeldBackValue = false;
    lastTypedText = text;
    setValueText (text);
    sendEvent (valueTyped, false, 0);
}

// Accepts an optional leading sign, digits and at most one decimal mark: "-3,5" passes, "1.2.3"
// fails at its second point, and a space fails anywhere.
bool VortanReadout::passesInputChecks (const juce::String& text) const
{
    if (! numbersOnly)
        return true;

    auto p = text.getCharPointer();
    if (signAllowed && (*p == '+' || *p == '-'))
        ++p;

    auto digits = 0;
    auto points = 0;
    for (; ! p.isEmpty(); ++p)
    {
        if (juce::CharacterFunctions::isDigit (*p))
            ++digits;
        else if ((*p == '.' || *p == ',') && decimalPointAllowed && points == 0)
            ++points;
        else
            return false;
    }

    // A sign or a point alone is not a number.
    return digits > 0;
}

void VortanReadout::showHeldBackValue()
{
    if (hasHeldBackValue)
    {
        // Call this only once the label is no longer being edited, or setValueText would hold the
        // text back again.
        hasHeldBackValue = false;
        setValueText (heldBackValue);
    }
}

void VortanReadout::mouseDown (const juce::MouseEvent& event)
{
    if (event.eventComponent != this || ! editable || ! isEnabled())
        return;

    showEditor();
    sendEvent (pressed, false, 0);
}

void VortanReadout::setTabStop (bool isStop)
{
    setWantsKeyboardFocus (isStop);
    setHasFocusOutline (isStop);
}

bool VortanReadout::keyPressed (const juce::KeyPress& key)
{
    // Keys the inner editor leaves unused travel up to this component; asking for its own focus,
    // not a child's, keeps them from starting an entry.
    if (! hasKeyboardFocus (false) || ! editable || ! isEnabled())
        return false;

    const auto mods = key.getModifiers();
    const auto character = key.getTextCharacter();
    // Control characters lie below the space, and combinations with Ctrl, Alt or Command are left
    // for shortcuts.
    const bool typed = character >= ' ' && ! mods.isCtrlDown() && ! mods.isAltDown() && ! mods.isCommandDown();
    if (! typed && ! key.isKeyCode (juce::KeyPress::returnKey) && ! key.isKeyCode (juce::KeyPress::F2Key))
        return false;

    showEditor();
    sendEvent (pressed, false, 0);
    // The editor is looked up after the event, since a listener may have closed it. Return and F2
    // only open it and insert nothing.
    if (auto* editor = label->getCurrentTextEditor(); editor != nullptr && typed)
        editor->insertTextAtCaret (juce::String::charToString (character));
    return true;
}

void VortanReadout::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // The event's position is converted to the parent's coordinates before it is passed on.
    if (auto* parent = getParentComponent())
        parent->mouseWheelMove (event.getEventRelativeTo (parent), wheel);
}

void VortanReadout::paint (juce::Graphics& g)
{
    g.setOpacity (1.0f);

    if (! backgroundColour.isTransparent())
    {
        g.setColour (backgroundColour);
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 1.0f);
    }

    if (backgroundImage.isValid())
        g.drawImage (backgroundImage, getLocalBounds().toFloat());

    g.setFont (font);
    // The text colour's own alpha is ignored; being opaque, it also lets the overlay below draw at
    // full strength.
    g.setColour (textColour.withAlpha (1.0f));
    // One line only: text too wide is squeezed down to minHorzScale before it is shortened.
    g.drawFittedText (displayText, textRect, juce::Justification (justification), 1, minHorzScale);

    if (overlayImage.isValid())
        g.drawImage (overlayImage, overlayRect.toFloat());
}
