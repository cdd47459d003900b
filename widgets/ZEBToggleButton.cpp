/*
 * Keeps an on/off state, draws one of two images for it beside an optional text, and turns presses
 * and keys into events passed to sendEvent. A left press inside the image and the toggling keys
 * end in flip, which changes the state and then reports it. A right press and the M key take
 * another path through handleClick: they send a request and leave the state as it is.
 * setToggleState and setDeviceValue change the state without an event, so a value arriving from
 * outside is not sent back.
 */
#include "widgets/ZEBToggleButton.h"

#include "widgets/FontHeight.h"
#include "widgets/KeyM.h"

namespace
{
// A width or height below 1 means "use the image's size". The image's bounds start at 0, 0, so the
// given position goes too: (10, 20, 0, 0) with a 16 by 16 image becomes (0, 0, 16, 16). Without a
// valid image the result is empty.
juce::Rectangle<int> boundsOrImageSize (juce::Rectangle<int> bounds, const juce::Image& image)
{
    if (bounds.getWidth() >= 1 && bounds.getHeight() >= 1)
        return bounds;
    return image.isValid() ? image.getBounds() : juce::Rectangle<int>();
}
} // namespace

ZEBToggleButton::ZEBToggleButton (juce::Rectangle<int> bounds, int buttonX, int buttonY, const juce::Image& off, const juce::Image& on)
    : juce::Component ("ZEBToggleButton"),
      offImage (off),
      onImage (on)
{
    bounds = boundsOrImageSize (bounds, offImage);
    setBounds (bounds);
    setHasFocusOutline (true);

    // The off image sets the button's size, then the on image, then the component's bounds. Both
    // images are drawn into this one rectangle, so an on image of another size is stretched to it.
    const auto& sizing = offImage.isValid() ? offImage : onImage;
    const auto size = sizing.isValid() ? sizing.getBounds() : bounds;
    buttonRect = { buttonX, buttonY, size.getWidth(), size.getHeight() };
}

void ZEBToggleButton::setToggleState (bool on)
{
    if (on != state)
    {
        state = on;
        repaint();
    }
}

void ZEBToggleButton::setLabel (juce::Rectangle<int> area, int justification, const juce::Font* font, juce::Colour colour, float size, const juce::String& text)
{
    // A zero width or height takes the component's present one, so the component needs its size
    // before this call.
    if (area.getWidth() == 0)
        area.setWidth (getWidth());
    if (area.getHeight() == 0)
        area.setHeight (getHeight());

    label.area = area;
    label.text = text;
    // A null font keeps the one set earlier.
    if (font != nullptr)
        label.font = *font;
    label.colour = colour;
    label.size = size;
    label.justification = justification;
    repaint();
}

void ZEBToggleButton::setLabelColours (juce::Colour off, juce::Colour over, juce::Colour down, juce::Colour on)
{
    // From here on the colour given to setLabel is stored but no longer drawn.
    label.useStateColours = true;
    label.off = off;
    label.over = over;
    label.down = down;
    label.on = on;
    repaint();
}

void ZEBToggleButton::setKeyToggles (bool arrowKeys, bool space, bool enter)
{
    arrowKeysToggle = arrowKeys;
    spaceToggles = space;
    enterToggles = enter;
}

void ZEBToggleButton::setButtonShown (bool shown)
{
    buttonShown = shown;
    repaint();
}

void ZEBToggleButton::setAcceptedButtons (bool left, bool right)
{
    acceptsLeft = left;
    acceptsRight = right;
}

juce::Colour ZEBToggleButton::getCurrentLabelColour() const
{
    // A press outranks hovering and hovering outranks the state, so a switched-on button under the
    // mouse shows `over`, not `on`.
    if (! label.useStateColours)
        return label.colour;
    if (buttonDown)
        return label.down;
    if (mouseOver)
        return label.over;
    return state ? label.on : label.off;
}

void ZEBToggleButton::setDeviceValue (juce::uint16 raw, juce::uint16, const juce::String&)
{
    // Every non-zero raw value means on: 1 and 65535 give the same state.
    setToggleState (raw != 0);
}

bool ZEBToggleButton::isOwnMouseEvent (const juce::MouseEvent& event)
{
    // The event may have been received by another component, so its position is converted to this
    // one's coordinates first.
    return label.area.contains (event.getEventRelativeTo (this).getPosition());
}

void ZEBToggleButton::displayTextChanged()
{
    label.text = displayText;
    repaint();
}

void ZEBToggleButton::applyScale (bool apply)
{
    applyScaleTo (*this, apply);
}

bool ZEBToggleButton::accepts (const juce::MouseEvent& event) const
{
    // With both buttons accepted no button is checked at all, so a middle press passes as well.
    if (acceptsLeft && acceptsRight)
        return true;
    return (event.mods.isLeftButtonDown() && acceptsLeft) || (event.mods.isRightButtonDown() && acceptsRight);
}

void ZEBToggleButton::repaintIfLabelFollowsState()
{
    if (label.useStateColours)
        repaint();
}

void ZEBToggleButton::mouseEnter (const juce::MouseEvent&)
{
    mouseOver = true;
    repaintIfLabelFollowsState();
}

void ZEBToggleButton::mouseExit (const juce::MouseEvent&)
{
    mouseOver = false;
    repaintIfLabelFollowsState();
}

void ZEBToggleButton::mouseDown (const juce::MouseEvent& event)
{
    if (! accepts (event))
        return;

    buttonDown = true;
    repaintIfLabelFollowsState();

    // Without the modifier a quick second click is an ordinary one, so two quick clicks flip the
    // state twice.
    const auto isDouble = event.getNumberOfClicks() > 1 && isDoubleClickModifierDown();
    handleClick (buttonRect.contains (event.getPosition()), event.mods.isRightButtonDown(), isDouble);
}

void ZEBToggleButton::mouseUp (const juce::MouseEvent& event)
{
    if (accepts (event) && buttonDown)
    {
        buttonDown = false;
        repaintIfLabelFollowsState();
    }
}

// The double click is tested first, then the right button; neither looks at `hit`. A plain left
// click is the one case that must lie inside the image.
void ZEBToggleButton::handleClick (bool hit, bool right, bool isDouble)
{
    if (! isEnabled() || ! buttonShown)
        return;

    if (isDouble)
        sendEvent (doubleClicked, false, 0);
    else if (right)
    {
        if (togglable)
            sendEvent (toggleRequest, false, 0);
    }
    else if (hit)
        flip();
}

void ZEBToggleButton::flip()
{
    // The state changes before the event goes out, so a receiver that calls getRawValue gets the
    // new value.
    state = ! state;
    repaint();
    sendEvent (clicked, false, 0);
}

bool ZEBToggleButton::keyPressed (const juce::KeyPress& key)
{
    if (! isEnabled())
        return false;

    // The M key stands in for a right click. When the button is not togglable the key is returned
    // unused, so that a parent can handle it.
    if (isKeyM (key) && ! key.getModifiers().isCtrlDown())
    {
        if (! togglable)
            return false;
        handleClick (false, true, false);
        return true;
    }

    const auto code = key.getKeyCode();
    // Up switches on and Down switches off. An arrow that would change nothing is not consumed and
    // goes on to the parent.
    const auto toggles = (enterToggles && code == juce::KeyPress::returnKey)
                         || (spaceToggles && code == juce::KeyPress::spaceKey)
                         || (arrowKeysToggle && code == juce::KeyPress::upKey && ! state)
                         || (arrowKeysToggle && code == juce::KeyPress::downKey && state);

    if (! toggles)
        return false;

    // While the button is hidden a toggling key is still consumed, but the state stays.
    if (buttonShown)
        flip();
    return true;
}

void ZEBToggleButton::focusGained (FocusChangeType cause)
{
    // Focus given by a direct call in code is not reported.
    if (cause == focusChangedByMouseClick || cause == focusChangedByTabKey)
        sendEvent (pressed, false, 0);
}

void ZEBToggleButton::enablementChanged()
{
    if (! useAlpha)
        return;

    const auto alpha = isEnabled() ? enabledAlpha : disabledAlpha;
    if (alpha != getAlpha())
        setAlpha (alpha);
}

void ZEBToggleButton::paint (juce::Graphics& g)
{
    if (buttonShown)
    {
        const auto& image = state ? onImage : offImage;
        if (image.isValid())
            g.drawImage (image, buttonRect.toFloat());
    }

    if (label.text.isEmpty())
        return;

    // The text may take two lines; a minimum scale of 1.0 means it is not squeezed horizontally.
    g.setFont (label.font.withHeight (clampFontHeight (label.size)));
    g.setColour (getCurrentLabelColour());
    g.drawFittedText (label.text, label.area, juce::Justification (label.justification), 2, 1.0f);
}
