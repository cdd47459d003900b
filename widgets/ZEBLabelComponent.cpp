/*
 * Paints a juce::Label entirely by itself and adds skin settings, a highlight and key handling.
 * applySkinProperties spreads a skin record over the ordinary setters, whose fields paint and
 * createEditorComponent read later. The mouse, focus, visibility and enablement callbacks meet in
 * one flag, highlighted. applyStateColours turns that flag into the label's own text and
 * background colours, which paint fetches with findColour; this has no effect until
 * setStateColours has been called.
 */
#include "widgets/ZEBLabelComponent.h"

#include "widgets/FontHeight.h"

namespace
{
// The alpha of a colour times a factor, capped at opaque.
juce::Colour withScaledAlpha (juce::Colour colour, float factor)
{
    // The limit has to come before the cast: alpha 200 times 2 is 400, which would wrap to 144 in
    // eight bits instead of stopping at 255.
    return colour.withAlpha ((juce::uint8) juce::jlimit (0, 255, juce::roundToInt (colour.getAlpha() * factor)));
}

// Each side is judged alone and the position is kept: a placement of 0 x 20 for a 64 x 32 picture
// becomes 64 x 20.
juce::Rectangle<int> fillEmptySize (juce::Rectangle<int> placement, int width, int height)
{
    if (placement.getWidth() == 0)
        placement.setWidth (width);
    if (placement.getHeight() == 0)
        placement.setHeight (height);
    return placement;
}
} // namespace

ZEBLabelComponent::ZEBLabelComponent()
{
    takeNormalColoursFromLabel();
    // A label that takes the focus (a name Tab reaches and F2 or a click
    // edits) shows the ring, as every stop does.
    setHasFocusOutline (true);
}

// The text colour is set before takeNormalColoursFromLabel, so that the stored pairs hold the
// given colour and not the one of the look.
ZEBLabelComponent::ZEBLabelComponent (int x, int y, int width, int height, const juce::String& name, const juce::String& text, const juce::Font& font, float fontSize, juce::Colour textColour, int justification)
{
    setName (name);
    setText (text, juce::dontSendNotification);
    setColour (textColourId, textColour);
    takeNormalColoursFromLabel();
    setFont (font.withHeight (clampFontHeight (fontSize)));
    setJustificationType (juce::Justification (justification));
    setBounds (x, y, width, height);
    setHasFocusOutline (true);
}

ZEBLabelComponent::~ZEBLabelComponent() = default;

// Gives all three states the same pair, so they look alike until setStateColours replaces them.
// The pairs are also what setStateColours first compares with.
void ZEBLabelComponent::takeNormalColoursFromLabel()
{
    normalColours = { findColour (textColourId), findColour (backgroundColourId) };
    selectedColours = normalColours;
    mouseOverColours = normalColours;
}

void ZEBLabelComponent::readSkinProperties (const SkinManager* skinManager, const juce::XmlElement* element, LabelSkinProperties& record)
{
    record = readLabelSkinProperties (skinManager, element);
}

// Puts a valid record on the label; an invalid one changes nothing. Group lines, disabled alpha,
// state colours, border and background are touched only when the record carries them, so earlier
// values survive. The character mask, empty text and tooltip are overwritten each time.
void ZEBLabelComponent::applySkinProperties (const LabelSkinProperties& record)
{
    if (! record.valid)
        return;

    const auto font = record.font.withHeight (clampFontHeight (record.font.getHeight()));
    const auto& image = record.backgroundImage;

    // A zero width or height is worked out from the background image, or else from the text in the
    // clamped font. Without an image, text 52.7 wide in a font 14 high gives 56 x 18.
    auto width = record.bounds.getWidth();
    if (width == 0)
        width = image.isValid() ? image.getWidth() : (int) font.getStringWidthFloat (record.text) + 4;

    auto height = record.bounds.getHeight();
    if (height == 0)
        height = image.isValid() ? image.getHeight() : juce::roundToInt (font.getHeight()) + 4;

    setBounds (record.bounds.getX(), record.bounds.getY(), width, height);
    setName (record.text);
    setText (record.text, juce::dontSendNotification);

    if (getFont() != font)
        setFont (font);
    setJustificationType (juce::Justification (record.justification));

    // A skin label that names no colour keeps the text colour of the look it
    // was made with, instead of drawing its text transparent.
    const auto defaultText = findColour (textColourId);
    const auto orDefault = [&record, defaultText] (juce::Colour colour)
    { return record.hasFontColour ? colour : defaultText; };

    // This stores the colour on the label itself, even when it came from the look, so a later
    // change of look no longer alters it.
    setColour (textColourId, orDefault (record.fontColour));

    setMinimumHorizontalScale ((float) record.minHorzScale);
    setMaxLineCount (record.maxLineCount);
    // A negative border size means the record sets none, and the label keeps the border it has.
    if (record.borderSize >= 0)
        setBorderSize (juce::BorderSize<int> (record.borderSize));

    // Image and drawable share one slot, so when the record has both, the drawable set last is the
    // one shown, although an automatic size was taken from the image.
    if (image.isValid())
        setBackgroundImage (image, record.backgroundPlacement);
    if (record.backgroundDrawable != nullptr)
        setBackgroundDrawable (record.backgroundDrawable, record.backgroundPlacement);

    if (record.hasBackgroundColour)
        setColour (backgroundColourId, record.backgroundColour);

    if (record.groupLines)
        setGroupLines (true, record.groupLinesStyle, record.groupLinesColour, record.groupLinesWidth);

    if (record.useAlpha)
    {
        setUseDisabledAlpha (true);
        setDisabledAlpha (record.alpha);
    }

    // Comes after the plain colours because both write the same two colour ids. Without a font
    // colour in the record, the normal text always falls back to the default, but selected and
    // mouse-over text do so only when they are transparent.
    if (record.stateColours)
        setStateColours (orDefault (record.normalText),
                         record.normalBackground,
                         record.selectedText.isTransparent() ? orDefault (record.selectedText) : record.selectedText,
                         record.selectedBackground,
                         record.mouseOverText.isTransparent() ? orDefault (record.mouseOverText) : record.mouseOverText,
                         record.mouseOverBackground);

    setCharMask (record.useCharMask, record.charMaskIndex, record.charMaskAlpha);
    setEmptyText (record.emptyText, record.emptyTextAlpha);
    setTooltip (record.tooltip);
}

void ZEBLabelComponent::setInputRestrictions (int newMaxLength, const juce::String& allowed)
{
    hasInputRestrictions = true;
    maxLength = newMaxLength;
    allowedCharacters = allowed;
}

// An open editor holds only a plain pointer to the filter, so it is given the new one before the
// move destroys the old. A null filter takes filtering away, and later editors fall back to the
// input restrictions.
void ZEBLabelComponent::setInputFilter (std::unique_ptr<juce::TextEditor::InputFilter> filter)
{
    if (auto* editor = getCurrentTextEditor())
        editor->setInputFilter (filter.get(), false);
    inputFilter = std::move (filter);
}

void ZEBLabelComponent::setMaxLineCount (int count)
{
    if (count != maxLineCount)
    {
        maxLineCount = count;
        repaint();
    }
}

void ZEBLabelComponent::setDisabledAlpha (float alpha)
{
    if (alpha != disabledAlpha)
    {
        disabledAlpha = alpha;
        repaint();
    }
}

void ZEBLabelComponent::setUseDisabledAlpha (bool use)
{
    if (use != useDisabledAlpha)
    {
        useDisabledAlpha = use;
        repaint();
    }
}

void ZEBLabelComponent::setEmptyText (const juce::String& text, float alpha)
{
    if (text != emptyText || alpha != emptyTextAlpha)
    {
        emptyText = text;
        emptyTextAlpha = alpha;
    }
}

void ZEBLabelComponent::setCharMask (bool use, int index, float alpha)
{
    useCharMask = use;
    charMaskIndex = index;
    charMaskAlpha = alpha;
}

// The comparison has to run before the new pairs are stored, or nothing would ever count as
// changed. stateColours is set before applyStateColours, which returns at once without it.
void ZEBLabelComponent::setStateColours (juce::Colour normalText, juce::Colour normalBackground, juce::Colour selectedText, juce::Colour selectedBackground, juce::Colour mouseOverText, juce::Colour mouseOverBackground)
{
    const ColourPair normal { normalText, normalBackground };
    const ColourPair chosen { selectedText, selectedBackground };
    const ColourPair over { mouseOverText, mouseOverBackground };
    const auto same = [] (const ColourPair& a, const ColourPair& b)
    { return a.text == b.text && a.background == b.background; };
    const auto changed = ! (same (normal, normalColours) && same (chosen, selectedColours) && same (over, mouseOverColours));

    stateColours = true;
    normalColours = normal;
    selectedColours = chosen;
    mouseOverColours = over;

    if (changed)
        applyStateColours();
}

void ZEBLabelComponent::setGroupLines (bool enabled, int style, juce::Colour colour, float width)
{
    groupLinesEnabled = enabled;
    groupLinesStyle = style;
    groupLinesColour = colour;
    groupLinesWidth = width;
    repaint();
}

// Wrapping the image in a drawable lets paint treat pictures of both kinds alike.
void ZEBLabelComponent::setBackgroundImage (const juce::Image& image, juce::Rectangle<int> placement)
{
    auto drawable = std::make_unique<juce::DrawableImage> (image);
    backgroundPlacement = fillEmptySize (placement, image.getWidth(), image.getHeight());
    backgroundDrawable = std::move (drawable);
    repaint();
}

// Null leaves the present background in place. The label keeps its own copy, so the caller's
// drawable need not outlive the call.
void ZEBLabelComponent::setBackgroundDrawable (const juce::Drawable* drawable, juce::Rectangle<int> placement)
{
    if (drawable == nullptr)
        return;

    // Fractional bounds are rounded outwards, so a drawing 23.4 wide from 0 counts as 24.
    const auto size = drawable->getDrawableBounds().getSmallestIntegerContainer();
    backgroundPlacement = fillEmptySize (placement, size.getWidth(), size.getHeight());
    backgroundDrawable = drawable->createCopy();
    repaint();
}

// The three added spaces leave some room after the text. The font comes from the look, as in
// paintText, so the measured and the drawn text agree.
void ZEBLabelComponent::fitWidthToText()
{
    const auto font = getLookAndFeel().getLabelFont (*this);
    setSize ((int) font.getStringWidthFloat (getText() + "   "), getHeight());
}

// A line count that is not negative is returned as it is, whatever the height. Otherwise whole
// lines are counted: an area 50 high with a font 16 high gives 3, and one 10 high gives 0, raised
// to 1.
int ZEBLabelComponent::getLinesForText()
{
    if (maxLineCount >= 0)
        return maxLineCount;

    const auto font = getLookAndFeel().getLabelFont (*this);
    const auto textArea = getBorderSize().subtractedFrom (getLocalBounds());
    return juce::jmax (1, (int) ((float) textArea.getHeight() / font.getHeight()));
}

void ZEBLabelComponent::applyScale (bool apply)
{
    applyScaleTo (*this, apply);
}

// Label calls this each time it opens an editor. The filter wins over the restrictions, and the
// false keeps its ownership with the label, so that it can serve the next editor too.
juce::TextEditor* ZEBLabelComponent::createEditorComponent()
{
    auto* editor = juce::Label::createEditorComponent();

    if (inputFilter != nullptr)
        editor->setInputFilter (inputFilter.get(), false);
    else if (hasInputRestrictions)
        editor->setInputRestrictions (maxLength, allowedCharacters);

    return editor;
}

// Label calls this for edits and for setText alike, even with dontSendNotification, which silences
// only the listeners.
void ZEBLabelComponent::textWasChanged()
{
    setDisplayText (getText());
}

// Works the highlight out afresh from the present state. Passing true counts child components, so
// an open editor keeps its label lit. Colours are applied only when the result changes.
void ZEBLabelComponent::updateHighlight()
{
    const auto blocked = isCurrentlyBlockedByAnotherModalComponent();
    const auto now = isEnabled() && isShowing() && ! blocked && (isMouseOver (true) || hasKeyboardFocus (true));

    if (now != highlighted)
    {
        highlighted = now;
        applyStateColours();
    }
}

// Selected wins over highlighted, and highlighted over normal. No repaint is needed here, since
// Label repaints itself when a colour changes.
void ZEBLabelComponent::applyStateColours()
{
    if (! stateColours)
        return;

    const auto& pair = selected ? selectedColours : highlighted ? mouseOverColours
                                                                : normalColours;
    setColour (textColourId, pair.text);
    setColour (backgroundColourId, pair.background);
}

void ZEBLabelComponent::mouseEnter (const juce::MouseEvent& event)
{
    juce::Label::mouseEnter (event);

    // The same conditions as in updateHighlight, without the mouse test, as the pointer has just
    // come in.
    if (isEnabled() && isShowing() && ! isCurrentlyBlockedByAnotherModalComponent() && ! highlighted)
    {
        highlighted = true;
        applyStateColours();
    }
}

void ZEBLabelComponent::mouseExit (const juce::MouseEvent& event)
{
    juce::Label::mouseExit (event);

    if (highlighted)
    {
        highlighted = false;
        applyStateColours();
    }
}

// Only the left and right buttons send the event. The highlight is worked out after it, so that
// changes made by whoever handles the event are taken into account.
void ZEBLabelComponent::mouseDown (const juce::MouseEvent& event)
{
    juce::Label::mouseDown (event);

    if (sendsMouseDownEvents && isEnabled() && (event.mods.isLeftButtonDown() || event.mods.isRightButtonDown()))
        sendEvent (pressed, false, 0);

    updateHighlight();
}

// Key presses reach only a component that can hold the focus, so keyPressed depends on this.
void ZEBLabelComponent::enableMouseDownEvents()
{
    sendsMouseDownEvents = true;
    setWantsKeyboardFocus (true);
}

// The press comes first: on a label that is both pressable and editable, Return and Space send the
// event, and F2 still opens the editor.
bool ZEBLabelComponent::keyPressed (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();
    if (sendsMouseDownEvents && isEnabled() && (code == juce::KeyPress::returnKey || code == juce::KeyPress::spaceKey))
    {
        sendEvent (pressed, false, 0);
        return true;
    }
    // A name the mouse edits is a Tab stop, so its keys must edit it too:
    // Return or F2 opens the editor, and on a name a click edits a typed
    // character opens it with that character.
    if (isEditable() && isEnabled() && ! isBeingEdited())
    {
        const auto mods = key.getModifiers();
        const auto character = key.getTextCharacter();
        // The test against a space drops Return, Tab, Backspace and keys without a character.
        // Shift is allowed, for capitals, while Ctrl, Alt and Command leave shortcuts to others.
        const bool typed = isEditableOnSingleClick() && character >= ' ' && ! mods.isCtrlDown() && ! mods.isAltDown() && ! mods.isCommandDown();
        const bool renameKey = (code == juce::KeyPress::returnKey || code == juce::KeyPress::F2Key) && ! mods.isAnyModifierKeyDown();
        if (typed || renameKey)
        {
            showEditor();
            // showEditor selects the whole text, so the inserted character replaces it, just as
            // typing over a selection would.
            if (auto* editor = getCurrentTextEditor(); editor != nullptr && typed)
                editor->insertTextAtCaret (juce::String::charToString (character));
            return true;
        }
    }
    return juce::Label::keyPressed (key);
}

void ZEBLabelComponent::mouseUp (const juce::MouseEvent& event)
{
    juce::Label::mouseUp (event);
    updateHighlight();
}

// Label's own focusGained is not called, unlike the base calls in the other handlers, because it
// would open the editor of a single-click label on Tab.
void ZEBLabelComponent::focusGained (FocusChangeType)
{
    // Tab stops here with the ring, as on every stop; the keys open the editor.
    updateHighlight();
}

void ZEBLabelComponent::focusLost (FocusChangeType cause)
{
    juce::Label::focusLost (cause);
    updateHighlight();
}

// A label hidden under the pointer loses its highlight here, without waiting for a mouseExit.
void ZEBLabelComponent::visibilityChanged()
{
    juce::Label::visibilityChanged();
    updateHighlight();
}

void ZEBLabelComponent::enablementChanged()
{
    juce::Label::enablementChanged();
    updateHighlight();
}

void ZEBLabelComponent::paint (juce::Graphics& g)
{
    g.fillAll (findColour (backgroundColourId));

    if (backgroundDrawable != nullptr)
        backgroundDrawable->drawWithin (g, backgroundPlacement.toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);

    // Both branches must leave the outline colour set, because drawRect below uses whatever colour
    // is current. paintText does so in its last line.
    if (! isBeingEdited())
        paintText (g);
    else
        g.setColour (findColour (outlineColourId));

    g.drawRect (getLocalBounds(), 1);

    if (groupLinesEnabled)
        paintGroupLines (g);
}

// Draws the text, or the empty text when there is none. The empty text's alpha replaces the
// disabled alpha and is not multiplied with it.
void ZEBLabelComponent::paintText (juce::Graphics& g)
{
    auto opacity = (! isEnabled() && useDisabledAlpha) ? disabledAlpha : 1.0f;
    const auto font = getLookAndFeel().getLabelFont (*this);
    const auto textArea = getBorderSize().subtractedFrom (getLocalBounds());
    const auto lines = getLinesForText();
    const auto justification = getJustificationType();

    auto text = getText();
    if (text.isEmpty() && emptyText.isNotEmpty())
    {
        text = emptyText;
        opacity = emptyTextAlpha;
    }

    const auto textColour = findColour (textColourId);
    g.setFont (font);
    g.setColour (withScaledAlpha (textColour, opacity));

    // On a single line, the first charMaskIndex characters are drawn at the normal opacity and the
    // rest at charMaskAlpha. The rest starts where the head ends, measured from the left edge, so
    // the two parts join on a left-justified label. An index past the end leaves the rest empty.
    if (useCharMask && lines == 1)
    {
        const auto head = text.substring (0, charMaskIndex);
        const auto tail = text.substring (charMaskIndex);
        g.drawText (head, textArea, justification, false);
        g.setColour (withScaledAlpha (textColour, charMaskAlpha));
        g.drawText (tail, textArea.withTrimmedLeft (juce::roundToInt (font.getStringWidthFloat (head))), justification, false);
    }
    else
    {
        g.drawFittedText (text, textArea, justification, lines, getMinimumHorizontalScale());
    }

    g.setColour (withScaledAlpha (findColour (outlineColourId), opacity));
}

// Draws lines at half height beside the text, with their outer ends turned up, down or not at all.
// With a label 200 wide and text 60 wide, centred text gets 0 to 70 and 130 to 200,
// right-justified text 0 to 140, and left-justified text 60 to 200.
void ZEBLabelComponent::paintGroupLines (juce::Graphics& g)
{
    const auto font = getLookAndFeel().getLabelFont (*this);
    const auto textWidth = (float) (int) font.getStringWidthFloat ("  " + getText());
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    const auto y = height / 2.0f;
    const auto flags = getJustificationType().getFlags();
    // Any style other than groupLinesUp aims at the bottom edge; drawSide leaves the end piece out
    // for groupLinesNone.
    const auto endY = groupLinesStyle == groupLinesUp ? 0.0f : height;

    g.setColour (groupLinesColour);

    const auto drawSide = [&] (float from, float to, float outerX)
    {
        g.drawLine (from, y, to, y, groupLinesWidth);
        if (groupLinesStyle != groupLinesNone)
            g.drawLine (outerX, y, outerX, endY, groupLinesWidth);
    };

    if ((flags & juce::Justification::horizontallyCentred) != 0)
    {
        drawSide (0.0f, width / 2.0f - textWidth / 2.0f, 0.0f);
        drawSide (width / 2.0f + textWidth / 2.0f, width, width);
    }
    else if ((flags & juce::Justification::right) != 0)
    {
        drawSide (0.0f, width - textWidth, 0.0f);
    }
    else if ((flags & juce::Justification::left) != 0)
    {
        drawSide (textWidth, width, width);
    }
}
