/*
 * Paints a button from three stored looks (normal, over, down) and turns mouse and key input into
 * events. The colour setters write into those looks and repaint only when something differs;
 * getCurrentLook() picks one from the toggle mode, latch, hover and press flags, and paint() draws
 * it. Mouse release and the Return or Space key meet in click(), which flips the latch in toggle
 * mode, sends the event and starts the timer that ends the pressed look. Device values go into the
 * same latch through setDeviceValue() without sending an event.
 */
#include "widgets/ZEBPaintedButton.h"

#include "widgets/FontHeight.h"
#include "widgets/KeyM.h"

namespace
{
template <typename T>
bool setIfChanged (T& field, T value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}
} // namespace

bool ZEBPaintedButton::setGradient (StateLook& look, juce::Colour colour1, juce::Colour colour2)
{
    // Each write is its own statement: joined directly with ||, the first change would
    // short-circuit and the later fields would keep their old values.
    const auto a = setIfChanged (look.gradient, true);
    const auto b = setIfChanged (look.fill1, colour1);
    const auto c = setIfChanged (look.fill2, colour2);
    return a || b || c;
}

ZEBPaintedButton::ZEBPaintedButton (int x, int y, int width, int height)
{
    displayText = "<No Label>";
    setBounds (x, y, width, height);
    setSkinBounds (x, y, width, height);
    setWantsKeyboardFocus (true);
    setHasFocusOutline (true);
}

void ZEBPaintedButton::setCornerSize (float size)
{
    if (setIfChanged (cornerSize, size))
        repaint();
}

void ZEBPaintedButton::setBorderThickness (float thickness)
{
    if (setIfChanged (borderThickness, thickness))
        repaint();
}

void ZEBPaintedButton::setBorderColours (juce::Colour normal, juce::Colour down)
{
    const auto a = setIfChanged (normalLook.border, normal);
    const auto b = setIfChanged (downLook.border, down);
    if (a || b)
        repaint();
}

// Also turns off the gradients of the normal and down looks, so a gradient set earlier gives way
// to the plain fill; the over look keeps its own.
void ZEBPaintedButton::setFillColours (juce::Colour normal, juce::Colour down)
{
    const auto a = setIfChanged (normalLook.fill1, normal);
    const auto b = setIfChanged (downLook.fill1, down);
    const auto c = setIfChanged (normalLook.gradient, false);
    const auto d = setIfChanged (downLook.gradient, false);
    if (a || b || c || d)
        repaint();
}

void ZEBPaintedButton::setLabelColours (juce::Colour normal, juce::Colour down)
{
    const auto a = setIfChanged (normalLook.label, normal);
    const auto b = setIfChanged (downLook.label, down);
    if (a || b)
        repaint();
}

// Switches the over look on and makes its fill solid, so an over gradient has to be set after this
// call to survive.
void ZEBPaintedButton::setOverLook (juce::Colour border, juce::Colour fill, juce::Colour label)
{
    hasOverLook = true;
    const auto a = setIfChanged (overLook.border, border);
    const auto b = setIfChanged (overLook.fill1, fill);
    const auto c = setIfChanged (overLook.label, label);
    const auto d = setIfChanged (overLook.gradient, false);
    if (a || b || c || d)
        repaint();
}

void ZEBPaintedButton::setNormalGradient (juce::Colour colour1, juce::Colour colour2)
{
    if (setGradient (normalLook, colour1, colour2))
        repaint();
}

// Doesn't switch the over look on: getCurrentLook() uses it only once setOverLook() has been
// called.
void ZEBPaintedButton::setOverGradient (juce::Colour colour1, juce::Colour colour2)
{
    if (setGradient (overLook, colour1, colour2))
        repaint();
}

void ZEBPaintedButton::setDownGradient (juce::Colour colour1, juce::Colour colour2)
{
    if (setGradient (downLook, colour1, colour2))
        repaint();
}

void ZEBPaintedButton::setOpacities (bool use, float normal, float down, float over)
{
    const auto a = setIfChanged (useOpacity, use);
    const auto b = setIfChanged (opacityNormal, juce::jlimit (0.0f, 1.0f, normal));
    const auto c = setIfChanged (opacityDown, juce::jlimit (0.0f, 1.0f, down));
    const auto d = setIfChanged (opacityOver, juce::jlimit (0.0f, 1.0f, over));
    if (a || b || c || d)
        repaint();
}

void ZEBPaintedButton::setLabelFont (float size, const juce::Font& font, int newJustification)
{
    const auto a = setIfChanged (labelFontSize, size);
    const auto b = setIfChanged (labelFont, font);
    const auto c = setIfChanged (justification, newJustification);
    if (a || b || c)
        repaint();
}

// Only stores the rule; the alpha itself is set at the next enablementChanged().
void ZEBPaintedButton::setAlphaRule (bool use, float whenEnabled, float whenDisabled)
{
    useAlpha = use;
    alphaEnabled = whenEnabled;
    alphaDisabled = whenDisabled;
}

void ZEBPaintedButton::setLabelRect (juce::Rectangle<int> area)
{
    if (setIfChanged (labelRect, area))
        repaint();
}

void ZEBPaintedButton::setToggleState (int state)
{
    if (setIfChanged (toggleState, state) && toggleMode)
        repaint();
}

juce::int32 ZEBPaintedButton::getRawValue()
{
    return toggleState == 0 ? 1 : 0;
}

void ZEBPaintedButton::setDeviceValue (juce::uint16 raw, juce::uint16, const juce::String&)
{
    // Raw 0 becomes state 1 and any other raw value, such as 127, becomes state 0, so
    // getRawValue() afterwards gives 0 or 1 and not the original number.
    if (setIfChanged (toggleState, raw == 0 ? 1 : 0) && toggleMode)
        repaint();
}

void ZEBPaintedButton::applyScale (bool apply)
{
    applyScaleTo (*this, apply);
}

ZEBPaintedButton::Look ZEBPaintedButton::lookOf (const StateLook& state, float opacity) const
{
    return { state.border, state.fill1, state.label, state.gradient, state.fill2, opacity };
}

ZEBPaintedButton::Look ZEBPaintedButton::getCurrentLook() const
{
    if (! toggleMode)
    {
        // With opacities in use the colours stay those of the normal look and only the fill's
        // opacity tells the states apart; a press wins over hover.
        if (useOpacity)
            return lookOf (normalLook, buttonPressed ? opacityDown : pointerOver ? opacityOver
                                                                                 : opacityNormal);
        if (buttonPressed)
            return lookOf (downLook, 1.0f);
        if (pointerOver && hasOverLook)
            return lookOf (overLook, 1.0f);
        return lookOf (normalLook, 1.0f);
    }

    // State 1, at rest, takes opacityNormal and state 0, on, takes opacityDown; press and hover
    // play no part here.
    if (useOpacity)
        return lookOf (normalLook, toggleState != 0 ? opacityNormal : opacityDown);
    if (pointerOver && hasOverLook)
        return lookOf (overLook, 1.0f);
    if (toggleState == 0)
        return lookOf (downLook, 1.0f);
    return lookOf (normalLook, 1.0f);
}

void ZEBPaintedButton::paint (juce::Graphics& g)
{
    const auto look = getCurrentLook();
    const auto outer = getLocalBounds().toFloat();
    // A 100 by 30 button with a border of 2 gets an inner area of 96 by 26 at (2, 2); a border too
    // thick for the button gives size 0, never a negative one.
    const auto inner = juce::Rectangle<float> (borderThickness,
                                               borderThickness,
                                               juce::jmax (0.0f, outer.getWidth() - 2.0f * borderThickness),
                                               juce::jmax (0.0f, outer.getHeight() - 2.0f * borderThickness));

    // The border is a full rectangle in the border colour with the fill laid on top, so a fill
    // below full opacity lets that colour show through.
    g.setColour (look.border);
    g.fillRoundedRectangle (outer, cornerSize);

    if (look.gradient)
        g.setGradientFill (juce::ColourGradient::vertical (look.fill, 0.0f, look.fill2, inner.getHeight()));
    else
        g.setColour (look.fill);
    // Has to follow the choice of fill, since setting a colour or gradient replaces the opacity
    // too; the label's setColour() below ends its effect in the same way.
    if (useOpacity)
        g.setOpacity (look.opacity);
    g.fillRoundedRectangle (inner, cornerSize);

    const auto captionArea = (labelRect.getWidth() > 0 && labelRect.getHeight() > 0) ? labelRect : inner.toNearestInt();
    g.setColour (look.label);
    g.setFont (labelFont.withHeight (clampFontHeight (labelFontSize)));
    g.drawFittedText (displayText, captionArea, juce::Justification (justification), maximumCaptionLines, 0.0f);

    if (drawFocusRect && hasKeyboardFocus (true))
    {
        const juce::Rectangle<float> focusArea (inner.getX() + 1.0f,
                                                inner.getY() + 1.0f,
                                                juce::jmax (0.0f, inner.getWidth() - 2.0f),
                                                juce::jmax (0.0f, inner.getHeight() - 2.0f));
        g.setColour (look.fill.contrasting (1.0f));
        g.drawRoundedRectangle (focusArea, cornerSize, 0.75f);
    }
}

void ZEBPaintedButton::mouseEnter (const juce::MouseEvent&)
{
    if (isEnabled())
        pointerOver = true;
    repaint();
}

void ZEBPaintedButton::mouseExit (const juce::MouseEvent&)
{
    pointerOver = false;
    repaint();
}

void ZEBPaintedButton::mouseDown (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;

    if (event.mods.isRightButtonDown())
    {
        sendEvent (togglable && rightClickToggles ? toggleRequest : rightClicked, false, 0);
        return;
    }

    // Only the look changes here; the click is sent on release, so dragging off the button first
    // cancels it.
    buttonPressed = true;
    repaint();
}

void ZEBPaintedButton::mouseUp (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;

    const auto position = event.getPosition();
    const auto inside = position.x >= 0 && position.x < getWidth() && position.y >= 0 && position.y < getHeight();

    if (inside && ! event.mods.isRightButtonDown())
    {
        click();
        return;
    }

    buttonPressed = false;
    repaint();
}

void ZEBPaintedButton::click()
{
    // The latch flips before the event goes out, so a listener gets the new state as detail: from
    // 0 the first click reports 1.
    if (toggleMode)
        toggleState = toggleState == 0 ? 1 : 0;

    sendEvent (clicked, false, toggleMode ? toggleState : 0);
    // The press flag stays as it is until the timer fires; another click within that time restarts
    // the count.
    startTimer (pressedLookMs);
    repaint();
}

void ZEBPaintedButton::timerCallback()
{
    // One shot per click. Hover is cleared too, and comes back only with the next mouseEnter().
    stopTimer();
    pointerOver = false;
    buttonPressed = false;
    repaint();
}

bool ZEBPaintedButton::keyPressed (const juce::KeyPress& key)
{
    if (! isEnabled())
        return false;

    if (key.getKeyCode() == juce::KeyPress::returnKey || key.getKeyCode() == juce::KeyPress::spaceKey)
    {
        click();
        return true;
    }

    if (isKeyM (key) && ! key.getModifiers().isCtrlDown() && togglable)
    {
        sendEvent (toggleRequest, false, 0);
        return true;
    }

    return false;
}

void ZEBPaintedButton::focusGained (FocusChangeType cause)
{
    // Tab only shows where a key would land; a listener that took the event
    // as a press would change a value nobody chose.
    if (cause == focusChangedByMouseClick)
        sendEvent (pressed, false, 0);
    repaint();
}

void ZEBPaintedButton::focusLost (FocusChangeType)
{
    pointerOver = false;
    buttonPressed = false;
    repaint();
}

void ZEBPaintedButton::enablementChanged()
{
    if (useAlpha)
        setAlpha (isEnabled() ? alphaEnabled : alphaDisabled);

    // mouseUp() returns early on a disabled button, so a press cut off by disabling is cleared
    // here and doesn't reappear when the button is enabled again.
    if (! isEnabled())
    {
        pointerOver = false;
        buttonPressed = false;
    }
    repaint();
}
