/*
 * Shows a knob as a rotated image and turns gestures into events for its owner. The angle is the
 * one stored position: setDeviceValue() and setValue() write it from a 0 to 1 fraction,
 * mouseDrag() writes it from the pointer, and getNormalisedValue() turns it back into a fraction
 * for getRawValue(). The readout, name label and secondary button are optional, owned children, so
 * the methods that use them check for null. What the user does to them comes back through
 * changeListenerCallback(), mouseDown() and buttonClicked().
 */
#include "widgets/ZEBRotaryKnob.h"

#include "widgets/RawValue.h"
#include "widgets/VortanReadout.h"
#include "widgets/ZEBDrawableButton.h"
#include "widgets/ZEBLabelComponent.h"

namespace
{
constexpr float linearDegreesPerPixel = 1.5f;
constexpr float fineDegreesPerPixel = 0.1f;
constexpr int circularDeadZoneSquared = 25; // pointer within 5 px of the centre gives no angle
constexpr float twoPi = juce::MathConstants<float>::twoPi;
constexpr float pi = juce::MathConstants<float>::pi;

std::unique_ptr<juce::Drawable> drawableFrom (const juce::Image& image)
{
    if (! image.isValid())
        return {};
    return std::make_unique<juce::DrawableImage> (image);
}

// An image that isn't valid gives a zero-sized rectangle, which contains no point, so a knob
// without a top image can't start a drag.
juce::Rectangle<int> placeImage (int x, int y, const juce::Image& image)
{
    return { x, y, image.isValid() ? image.getWidth() : 0, image.isValid() ? image.getHeight() : 0 };
}

// Tests both the key code and the typed character in either case, because platforms and modifiers
// differ in what they report: M matches whether the code is 'M' or 'm'.
bool isKey (const juce::KeyPress& key, char upper)
{
    const auto lower = (char) juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) upper);
    const auto code = key.getKeyCode();
    const auto character = key.getTextCharacter();
    return code == upper || code == lower || character == (juce::juce_wchar) upper || character == (juce::juce_wchar) lower;
}
} // namespace

ZEBRotaryKnob::ZEBRotaryKnob (juce::Rectangle<int> bounds, const juce::Image& background, const juce::Image& knobTop, int backgroundX, int backgroundY, int knobTopX, int knobTopY)
    : backgroundDrawable (drawableFrom (background)),
      backgroundPlacement (placeImage (backgroundX, backgroundY, background)),
      knobTopDrawable (drawableFrom (knobTop)),
      knobRect (placeImage (knobTopX, knobTopY, knobTop)),
      readoutAlpha (enabledAlpha)
{
    setBounds (bounds);
    setWantsKeyboardFocus (true);
    setHasFocusOutline (true);
    setFocusContainerType (FocusContainerType::focusContainer);
}

ZEBRotaryKnob::~ZEBRotaryKnob()
{
    readout.reset();
    nameLabel.reset();
    button.reset();
}

// Replaces any earlier readout. Unit and range reach a readout only through unitChanged() and
// rangeChanged(), so one created after those calls starts without them.
void ZEBRotaryKnob::createValueReadout (const ValueReadoutSettings& settings)
{
    if (readout != nullptr)
        removeChildComponent (readout.get());

    const auto& b = settings.bounds;
    readout = std::make_unique<VortanReadout> (b.getX(), b.getY(), b.getWidth(), b.getHeight(), juce::String(), settings.backgroundImage, settings.font, settings.fontSize, settings.textColour, settings.justification, settings.textRect);
    readout->addChangeListener (this);
    readout->setMinimumHorizontalScale (settings.minimumHorizontalScale);
    readout->setHiddenUntilEdited (settings.hiddenUntilEdited);
    readout->setBackgroundColour (settings.backgroundColour);
    // An emptied or half-typed number is refused and the value stays, as after Escape.
    readout->setInputChecks (false, 0.0f, 0.0f);
    readout->setVisible (! settings.hiddenUntilEdited);
    // addChildComponent() keeps the visibility just set, where addAndMakeVisible() would show a
    // readout meant to stay hidden until edited.
    addChildComponent (*readout);
}

void ZEBRotaryKnob::createValueReadout (juce::Rectangle<int> bounds, const juce::Image& background, const juce::Font* font, float fontSize, juce::Colour textColour, int justification, juce::Rectangle<int> textRect, float minimumHorizontalScale)
{
    ValueReadoutSettings settings;
    settings.bounds = bounds;
    settings.backgroundImage = background;
    if (font != nullptr)
        settings.font = *font;
    settings.fontSize = fontSize;
    settings.textColour = textColour;
    settings.justification = justification;
    settings.textRect = textRect;
    settings.minimumHorizontalScale = minimumHorizontalScale;
    createValueReadout (settings);
}

void ZEBRotaryKnob::createNameLabel (juce::Rectangle<int> area, int justification, juce::Typeface::Ptr typeface, juce::Colour colour, float fontSize)
{
    // A width or height of 0 stands for the knob's own, so the knob needs its size before this
    // call.
    if (area.getWidth() == 0)
        area.setWidth (getWidth());
    if (area.getHeight() == 0)
        area.setHeight (getHeight());

    if (nameLabel != nullptr)
        removeChildComponent (nameLabel.get());

    const auto font = typeface != nullptr ? juce::Font (typeface) : juce::Font();
    nameLabel = std::make_unique<ZEBLabelComponent> (area.getX(), area.getY(), area.getWidth(), area.getHeight(), "Label", juce::String(), font, fontSize, colour, justification);
    // Brings the label's clicks to this knob's mouseDown(), which knows them by eventComponent.
    nameLabel->addMouseListener (this, true);
    nameLabel->setMinimumHorizontalScale (1.0f);
    nameLabel->setBorderSize (juce::BorderSize<int> (0));
    nameLabel->setGroupLines (false, ZEBLabelComponent::groupLinesNone, {}, 0.0f);
    nameLabel->setText (displayText, juce::dontSendNotification);
    addAndMakeVisible (*nameLabel);
}

void ZEBRotaryKnob::setAngle (float angle)
{
    if (angle != currentAngle)
    {
        currentAngle = angle;
        repaint();
    }
}

void ZEBRotaryKnob::setValue (float position, const juce::String& text)
{
    // While the user drags, or holdPosition is set, incoming values update only the text, so the
    // knob doesn't jump under the pointer; toggleState overrides this. With angles from -2.5 to
    // 2.5, a position of 0.75 gives -2.5 + 5 * 0.75 = 1.25.
    if ((! dragging && ! holdPosition) || toggleState)
        setAngle (minimumAngle + (maximumAngle - minimumAngle) * juce::jlimit (0.0f, 1.0f, position));

    setValueText (text);
}

void ZEBRotaryKnob::setValueText (const juce::String& text)
{
    applyDisableRule (text);

    if (readout != nullptr)
        readout->setValueText (text);
}

void ZEBRotaryKnob::applyDisableRule (const juce::String& text)
{
    // Works both ways: text starting with the character disables the knob, and the next text that
    // doesn't enables it again. Either change leads to enablementChanged().
    if (disableRuleOn)
        setEnabled (! text.startsWithChar (disableCharacter));
}

// Moves the knob even during a drag and leaves the text alone.
void ZEBRotaryKnob::setPosition (float position)
{
    setAngle (minimumAngle + (maximumAngle - minimumAngle) * juce::jlimit (0.0f, 1.0f, position));
}

float ZEBRotaryKnob::getNormalisedValue() const
{
    if (maximumAngle == minimumAngle)
        return 0.0f;
    return (currentAngle - minimumAngle) / (maximumAngle - minimumAngle);
}

void ZEBRotaryKnob::setHideTopWhenDisabled (bool hide)
{
    hideTopWhenDisabled = hide;
    repaint();
}

void ZEBRotaryKnob::setReadoutFollowsAlpha (bool follows, float alpha)
{
    readoutFollowsAlpha = follows;
    readoutAlpha = alpha;
}

void ZEBRotaryKnob::setDisableCharacter (bool use, juce::juce_wchar character)
{
    disableRuleOn = use;
    disableCharacter = character;
}

bool ZEBRotaryKnob::showTextEntry()
{
    if (readout == nullptr || ! textEntryAllowed)
        return false;

    readout->setVisible (true);
    readout->showEditor();
    return true;
}

// Takes ownership; a null pointer just removes the current button.
void ZEBRotaryKnob::setSecondaryButton (std::unique_ptr<ZEBDrawableButton> newButton)
{
    if (button != nullptr)
        removeChildComponent (button.get());

    button = std::move (newButton);

    if (button != nullptr)
    {
        button->addListener (this);
        addAndMakeVisible (*button);
    }
}

void ZEBRotaryKnob::cancelTextEntry()
{
    if (readout != nullptr)
        readout->cancelTextEntry();
}

bool ZEBRotaryKnob::isTextEntryActive()
{
    return readout != nullptr && readout->isTextEntryActive();
}

juce::int32 ZEBRotaryKnob::getRawValue()
{
    return rawValueForPosition (getNormalisedValue(), *this);
}

juce::int32 ZEBRotaryKnob::getSecondaryValue()
{
    return button != nullptr && button->getToggleState() ? 1 : 0;
}

float ZEBRotaryKnob::getFloatValue()
{
    return readout != nullptr ? readout->getFloatValue() : 0.0f;
}

void ZEBRotaryKnob::setDeviceValue (juce::uint16, juce::uint16 midiValue, const juce::String& valueText)
{
    // Values above 127 count as full: 64 gives 64 / 127, about 0.504, and 200 gives 1.0. The raw
    // value isn't used; the MIDI value alone sets the position.
    setValue ((float) juce::jmin<int> (midiValue, 127) / 127.0f, valueText);
}

void ZEBRotaryKnob::setSecondaryValue (juce::uint16 value)
{
    // Without notification, so a state coming from the device isn't reported back as
    // secondaryPressed.
    if (button != nullptr)
        button->setToggleState (value != 0, juce::dontSendNotification);
}

ZEBEffectParam* ZEBRotaryKnob::getSecondaryControl()
{
    return button.get();
}

juce::Component* ZEBRotaryKnob::getLabelComponent()
{
    return nameLabel.get();
}

void ZEBRotaryKnob::unitChanged()
{
    if (readout != nullptr)
    {
        readout->setUnit (unitText);
        readout->setHasUnit (unitText.isNotEmpty());
    }
    repaint();
}

void ZEBRotaryKnob::rangeChanged()
{
    if (readout != nullptr)
        readout->setInputChecks (hasRange, rangeMin, rangeMax);
}

void ZEBRotaryKnob::displayTextChanged()
{
    if (nameLabel != nullptr)
        nameLabel->setText (displayText, juce::dontSendNotification);
}

void ZEBRotaryKnob::applyScale (bool apply)
{
    applyScaleTo (*this, apply);

    const auto passOn = [this, apply] (ZEBResizableComponent* part)
    {
        if (part != nullptr)
        {
            part->scaleFactor = scaleFactor;
            part->applyScale (apply);
        }
    };

    passOn (readout.get());
    passOn (nameLabel.get());
    passOn (button.get());
}

void ZEBRotaryKnob::paint (juce::Graphics& g)
{
    if (backgroundDrawable != nullptr)
        backgroundDrawable->drawWithin (g, backgroundPlacement.toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);

    if (knobTopDrawable == nullptr || (hideTopWhenDisabled && ! isEnabled()))
        return;

    const auto size = knobTopDrawable->getDrawableBounds();
    const auto w = size.getWidth();
    const auto h = size.getHeight();

    if (w <= 0.0f || h <= 0.0f)
        return;

    // Rotation comes first because its centre is given in the image's own coordinates; scaling and
    // moving then fit the turned image to knobRect. A 100 by 100 image in a 50 by 50 rectangle
    // turns about (50, 50) and is then halved.
    const auto transform = juce::AffineTransform::rotation (currentAngle, w * 0.5f, h * 0.5f)
                               .scaled ((float) knobRect.getWidth() / w, (float) knobRect.getHeight() / h)
                               .translated ((float) knobRect.getX(), (float) knobRect.getY());
    knobTopDrawable->draw (g, 1.0f, transform);
}

void ZEBRotaryKnob::mouseDown (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;

    if (event.mods.isRightButtonDown())
    {
        sendEvent (togglable && rightClickToggles ? toggleRequest : rightClicked, false, 0);
        return;
    }

    const auto single = event.getNumberOfClicks() == 1;

    // A click on the label never starts a drag: it is reported and ends here.
    if (nameLabel != nullptr && event.eventComponent == nameLabel.get())
    {
        sendEvent (single ? pressed : doubleClicked, false, 0);
        return;
    }

    const auto position = event.getEventRelativeTo (this).getPosition();

    if (single)
    {
        if (knobRect.contains (position))
        {
            dragging = true;
            lastDragPoint = position;
            angleAtLastChange = currentAngle;
        }
        return;
    }

    if (isDoubleClickModifierDown())
        sendEvent (doubleClicked, false, 0);
    else
        showTextEntry();
}

float ZEBRotaryKnob::angleFromPointer (juce::Point<int> pointer, DragMode mode) const
{
    if (mode == DragMode::linear)
    {
        const auto degreesPerPixel = isFineModifierDown() ? fineDegreesPerPixel : linearDegreesPerPixel;
        // Right and up count as positive: 30 px right and 30 px up make 60, which adds 60 * 1.5 /
        // 180 = 0.5 to the angle.
        const auto pixels = (pointer.x - lastDragPoint.x) - (pointer.y - lastDragPoint.y);
        return angleAtLastChange + (float) pixels * degreesPerPixel / 180.0f;
    }

    const auto dx = pointer.x - getWidth() / 2;
    const auto dy = pointer.y - getHeight() / 2;

    // Too close to the centre for a direction: the knob stays where it is.
    if (dx * dx + dy * dy <= circularDeadZoneSquared)
        return currentAngle;

    // Zero points up and angles grow clockwise: a pointer straight to the right gives pi / 2. The
    // loop moves the negative left half into the range from pi to 2 pi.
    auto angle = std::atan2 ((float) dx, (float) -dy);
    while (angle < 0.0f)
        angle += twoPi;

    // Takes the turn nearest to the last angle, so crossing the top goes on instead of jumping:
    // after 6.2 a pointer at 0.1 differs by 6.1, more than pi, and becomes 6.38.
    if (std::abs (angle - angleAtLastChange) > pi)
        angle += angle >= angleAtLastChange ? -twoPi : twoPi;

    return angle;
}

void ZEBRotaryKnob::mouseDrag (const juce::MouseEvent& event)
{
    if (! isEnabled() || ! dragging)
        return;

    auto mode = dragMode;
    if (isDragModeModifierDown())
        mode = mode == DragMode::linear ? DragMode::circular : DragMode::linear;

    const auto pointer = event.getEventRelativeTo (this).getPosition();
    const auto angle = juce::jlimit (minimumAngle, maximumAngle, angleFromPointer (pointer, mode));

    // The anchor isn't moved when nothing changed: after an overshoot at a limit in linear mode,
    // the pointer has to come back past the anchor before the knob turns.
    if (angle == currentAngle)
        return;

    // The anchor moves with every change, so pressing or releasing the fine modifier in mid-drag
    // affects only movement since the last change and the knob doesn't jump.
    currentAngle = angleAtLastChange = angle;
    lastDragPoint = pointer;
    sendEvent (valueDragged, false, 0);
    repaint();
}

void ZEBRotaryKnob::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
}

void ZEBRotaryKnob::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    sendWheelStep (wheel, isEnabled());

    // The base class passes the event on to the parent, so a scrolling parent gets it as well.
    juce::Component::mouseWheelMove (event, wheel);
}

// A result of false lets the key travel on to the parent, so keys without a use here, such as G
// without a button, aren't swallowed.
bool ZEBRotaryKnob::keyPressed (const juce::KeyPress& key)
{
    if (! isEnabled())
        return false;

    if (sendArrowKeyStep (key))
        return true;

    const auto code = key.getKeyCode();

    if (isKey (key, 'M') && ! key.getModifiers().isCtrlDown())
    {
        if (! togglable)
            return false;
        sendEvent (toggleRequest, false, 0);
        return true;
    }

    if (isKey (key, 'G'))
    {
        if (button == nullptr)
            return false;
        button->triggerClick();
        return true;
    }

    if (code == juce::KeyPress::returnKey)
        return showTextEntry();

    return false;
}

void ZEBRotaryKnob::focusGained (FocusChangeType cause)
{
    // Focus moved by code sends nothing. A single left click on the knob is reported as pressed
    // from here, not from mouseDown(), and so only when it brings the focus.
    if (cause == focusChangedByMouseClick || cause == focusChangedByTabKey)
        sendEvent (pressed, false, 0);
}

void ZEBRotaryKnob::enablementChanged()
{
    const auto enabled = isEnabled();

    if (readout != nullptr && textEntryAllowed)
        readout->setEditable (enabled);

    const auto alpha = enabled ? enabledAlpha : disabledAlpha;
    if (alpha != getAlpha())
        setAlpha (alpha);

    if (readout != nullptr && readoutFollowsAlpha)
    {
        // The knob's alpha also applies to its children, so a disabled knob's readout gives up
        // readoutAlpha for enabledAlpha and leaves the dimming to the knob.
        const auto shown = enabled ? readoutAlpha : enabledAlpha;
        if (shown != readout->getAlpha())
            readout->setAlpha (shown);
    }
}

void ZEBRotaryKnob::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (readout == nullptr || source != static_cast<juce::ChangeBroadcaster*> (readout.get()))
        return;

    const auto code = readout->getEventCode();
    // Other readout events stop here; after valueTyped, getFloatValue() reads the number from the
    // readout.
    if (code == pressed || code == valueTyped)
        sendEvent (code, false, 0);
}

void ZEBRotaryKnob::buttonClicked (juce::Button* source)
{
    if (source == button.get())
        sendEvent (secondaryPressed, false, 0);
}
