/*
 * Extends the framework's drawable button with a caption, a choice of accepted mouse buttons and a
 * state that can be set from outside. The caption is a child label that exists only after
 * setLabel; until then the display text is just stored. Mouse handlers recolour the caption, and
 * presses, drags and releases reach the base class only when accepts agrees.
 */
#include "widgets/ZEBDrawableButton.h"

#include "widgets/FontHeight.h"

ZEBDrawableButton::ZEBDrawableButton (const juce::String& componentName, ButtonStyle style)
    : juce::DrawableButton (componentName, style)
{
    setHasFocusOutline (true);
}

ZEBDrawableButton::~ZEBDrawableButton() = default;

void ZEBDrawableButton::setLabel (juce::Rectangle<int> area, int justification, const juce::Font* font, juce::Colour colour, float fontSize)
{
    if (label == nullptr)
    {
        label = std::make_unique<juce::Label> ("label", juce::String());
        // The label lies over the button, so it must let clicks through to it.
        label->setInterceptsMouseClicks (false, false);
        label->setAlwaysOnTop (true);
        addAndMakeVisible (*label);
    }

    // A zero side takes the button's size at this moment, so the button needs its bounds before
    // this call.
    if (area.getWidth() == 0)
        area.setWidth (getWidth());
    if (area.getHeight() == 0)
        area.setHeight (getHeight());

    labelRect = area;
    label->setBounds (labelRect);

    labelFontSize = fontSize;
    label->setFont ((font != nullptr ? *font : juce::Font()).withHeight (clampFontHeight (fontSize)));
    label->setJustificationType (juce::Justification (justification));
    label->setText (displayText, juce::dontSendNotification);

    // One colour for the three states: separate ones have to be set after this call, which
    // overwrites them.
    labelNormal = labelOver = labelDown = colour;
    showCaptionColour (labelNormal);
}

void ZEBDrawableButton::setLabelColours (juce::Colour normal, juce::Colour over, juce::Colour down)
{
    if (normal == labelNormal && over == labelOver && down == labelDown)
        return;

    labelNormal = normal;
    labelOver = over;
    labelDown = down;
    repaint();
}

void ZEBDrawableButton::setLeftClickOnly()
{
    leftButtonAccepted = true;
    rightButtonAccepted = false;
}

void ZEBDrawableButton::setEnabledAndDim (bool enabled, bool dim)
{
    // Without dim the alpha stays as it is, so a button dimmed earlier keeps its look even when
    // enabled.
    if (dim)
        setAlpha (enabled ? 1.0f : dimmedAlpha);
    setEnabled (enabled);
}

juce::int32 ZEBDrawableButton::getRawValue()
{
    return getState() != buttonNormal ? 1 : 0;
}

void ZEBDrawableButton::setDeviceValue (juce::uint16 raw, juce::uint16, const juce::String&)
{
    setState (raw != 0 ? buttonDown : buttonNormal);
}

void ZEBDrawableButton::displayTextChanged()
{
    if (label != nullptr)
        label->setText (displayText, juce::dontSendNotification);
}

void ZEBDrawableButton::applyScale (bool apply)
{
    applyScaleTo (*this, apply);
}

bool ZEBDrawableButton::accepts (juce::ModifierKeys mods) const
{
    // With both flags set, the event passes whatever its modifiers; otherwise the button held must
    // match a flag. A right press on a left-only button is refused.
    return (leftButtonAccepted && rightButtonAccepted)
           || (mods.isLeftButtonDown() && leftButtonAccepted)
           || (mods.isRightButtonDown() && rightButtonAccepted);
}

void ZEBDrawableButton::showCaptionColour (juce::Colour colour)
{
    if (label != nullptr)
        label->setColour (juce::Label::textColourId, colour);
}

void ZEBDrawableButton::mouseEnter (const juce::MouseEvent& event)
{
    showCaptionColour (labelOver);
    juce::DrawableButton::mouseEnter (event);
}

void ZEBDrawableButton::mouseExit (const juce::MouseEvent& event)
{
    showCaptionColour (labelNormal);
    juce::DrawableButton::mouseExit (event);
}

void ZEBDrawableButton::mouseDown (const juce::MouseEvent& event)
{
    showCaptionColour (labelDown);

    if (accepts (event.mods))
        juce::DrawableButton::mouseDown (event);
}

void ZEBDrawableButton::mouseDrag (const juce::MouseEvent& event)
{
    if (accepts (event.mods))
        juce::DrawableButton::mouseDrag (event);
}

void ZEBDrawableButton::mouseUp (const juce::MouseEvent& event)
{
    if (accepts (event.mods))
        juce::DrawableButton::mouseUp (event);
}

void ZEBDrawableButton::focusGained (FocusChangeType cause)
{
    const auto heldButtons = juce::ModifierKeys::currentModifiers;

    // On gaining focus the base class works out its state again and takes a held mouse button for
    // a press. A right click on a left-only button would then look pressed although mouseDown
    // refuses it, so the state is set to over instead.
    if (cause == focusChangedByMouseClick && heldButtons.isAnyMouseButtonDown() && ! accepts (heldButtons))
    {
        setState (buttonOver);
        repaint();
        return;
    }

    juce::DrawableButton::focusGained (cause);
}
