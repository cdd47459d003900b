/*
 * Converts pointer positions into thumb positions on a straight track and reports the resulting
 * changes as events. A press or drag goes through moveThumbTo() and setThumbPosition(), and an
 * event follows only if the thumb really moved. Values from outside arrive through
 * setDeviceValue() and setValue(), which leave the thumb alone while it is being dragged. The
 * position is stored nowhere but in the thumb's pixel coordinates, and getRawValue() reads it back
 * from there. The number behind the text is kept separately in value.
 */
#include "widgets/ZEBSliderComponent.h"

#include "widgets/FontHeight.h"
#include "widgets/KeyM.h"
#include "widgets/RawValue.h"
#include "widgets/VortanReadout.h"
#include "widgets/ZEBSliderButton.h"

#include <cmath>

ZEBSliderComponent::ZEBSliderComponent (juce::Rectangle<int> boundsWithUnit,
                                        juce::Rectangle<int> boundsWithoutUnit,
                                        int backgroundX,
                                        int backgroundY,
                                        int thumbX,
                                        int thumbY,
                                        int start,
                                        int end,
                                        const juce::String& tooltip,
                                        const juce::Image& backgroundImage,
                                        const juce::Image& thumbImage,
                                        const juce::Image& pressedThumbImage)
    : juce::Component ("Slider"),
      sizeWithoutUnit (boundsWithoutUnit),
      sizeWithUnit (boundsWithUnit),
      trackStart (start),
      trackEnd (end),
      thumbTooltip (tooltip),
      background (placePicture (backgroundImage, backgroundX, backgroundY)),
      thumb (placePicture (thumbImage, thumbX, thumbY)),
      pressedThumb (placePicture (pressedThumbImage, thumbX, thumbY))
{
    // A non-empty size triggers resized() here, which also fills in sizeWithUnit if that was given
    // empty.
    setBounds (sizeWithoutUnit);
    setWantsKeyboardFocus (true);
    setHasFocusOutline (true);
    setFocusContainerType (FocusContainerType::focusContainer);
    createThumb();
}

ZEBSliderComponent::~ZEBSliderComponent() = default;

ZEBSliderComponent::Picture ZEBSliderComponent::placePicture (const juce::Image& image, int x, int y)
{
    if (! image.isValid())
        return {};
    return { image, { x, y, image.getWidth(), image.getHeight() } };
}

// May be called again to replace the thumb, which then starts at the picture's own place, not at
// the old position. Without a valid thumb image there is no thumb: moves do nothing and the
// position reads as 0.
void ZEBSliderComponent::createThumb()
{
    if (thumbButton != nullptr)
        removeChildComponent (thumbButton.get());
    thumbButton.reset();

    if (! thumb.image.isValid())
        return;

    thumbButton = std::make_unique<ZEBSliderButton> (*this, vertical, thumb.image, pressedThumb.image);
    thumbButton->setBounds (thumb.area);
    thumbButton->setTooltip (thumbTooltip);
    addAndMakeVisible (*thumbButton);
}

// Replaces any earlier readout. The new one starts with empty text until setValueText() runs, and
// its events reach the slider through changeListenerCallback().
void ZEBSliderComponent::createValueReadout (const ValueReadoutSettings& settings)
{
    if (readout != nullptr)
        removeChildComponent (readout.get());

    const auto& b = settings.bounds;
    readout = std::make_unique<VortanReadout> (b.getX(), b.getY(), b.getWidth(), b.getHeight(), juce::String(), settings.backgroundImage, settings.font, settings.fontSize, settings.textColour, settings.justification, settings.textRect);
    readout->addChangeListener (this);
    readout->setBackgroundColour (settings.backgroundColour);
    readout->setMinimumHorizontalScale (settings.minimumHorizontalScale);
    // An emptied or half-typed number is refused and the value stays, as after Escape.
    readout->setInputChecks (false, 0.0f, 0.0f);
    addAndMakeVisible (*readout);
}

bool ZEBSliderComponent::thumbIsDragging() const
{
    return thumbButton != nullptr && thumbButton->isDragging();
}

void ZEBSliderComponent::setValue (float position, const juce::String& text)
{
    // During a drag the value coming back may lag behind the pointer and would pull the thumb away
    // from it, so only the text is updated.
    if (! thumbIsDragging() && ! holdPosition)
        setThumbPosition (position);

    setValueText (text);
}

void ZEBSliderComponent::setValueText (const juce::String& text)
{
    if (readout == nullptr)
        return;

    // The number is parsed from the start of the text: "12.5 dB" gives 12.5, and text without a
    // leading number gives 0. With no readout, value stays as it was.
    value = text.getFloatValue();
    readout->setValueText (text);
}

// Splits 0..1 into n equal bands and maps each band to one of n evenly spaced positions that
// include both ends. With 4 steps, 0.6 lies above 0.25 and 0.5 but not above 0.75, so it is band 2
// and returns 2/3. A value exactly on an edge belongs to the lower band: 0.5 gives 1/3. A count of
// 0 means no steps.
float ZEBSliderComponent::quantisePosition (float position) const
{
    const auto p = juce::jlimit (0.0f, 1.0f, position);
    const int n = stepCount;

    if (n == 0)
        return p;
    // A single step has only one position, and the division by n - 1 below would be by zero.
    if (n == 1)
        return 0.0f;

    auto band = 0;
    while (band < n - 1 && p > (float) (band + 1) / (float) n)
        ++band;
    return (float) band / (float) (n - 1);
}

// The distance between neighbouring positions of quantisePosition(), for example 0.25 with 5
// steps. 0 means that the slider is not stepped.
float ZEBSliderComponent::getStepSize() const
{
    if (stepCount == 0)
        return 0.0f;
    if (stepCount == 1)
        return 1.0f;
    return 1.0f / (float) (stepCount - 1);
}

void ZEBSliderComponent::setThumbPosition (float position)
{
    if (thumbButton == nullptr)
        return;

    // The track runs from trackStart to trackEnd in pixels of the thumb's top left corner.
    // Vertically, position 1 is at the top: with a track of 10 to 110, position 0.25 gives y 85,
    // but x 35 on a horizontal slider. Fractions of a pixel are cut off.
    const auto offset = quantisePosition (position) * (float) (trackEnd - trackStart);

    if (vertical)
        thumbButton->setTopLeftPosition (thumbButton->getX(), (int) ((float) trackEnd - offset));
    else
        thumbButton->setTopLeftPosition ((int) ((float) trackStart + offset), thumbButton->getY());
}

// The inverse of setThumbPosition(), only as fine as one pixel of the track. The result is not
// limited to 0..1, since the thumb's initial place may lie outside the track.
float ZEBSliderComponent::getThumbPosition() const
{
    const auto length = trackEnd - trackStart;

    if (thumbButton == nullptr || length <= 0)
        return 0.0f;

    const auto along = vertical ? trackEnd - thumbButton->getY() : thumbButton->getX() - trackStart;
    return (float) along / (float) length;
}

int ZEBSliderComponent::getGrabOffset() const
{
    return thumbButton != nullptr ? thumbButton->getGrabOffset() : 0;
}

void ZEBSliderComponent::getTrackRange (int& start, int& end) const
{
    start = trackStart;
    end = trackEnd;
}

void ZEBSliderComponent::getPointerRange (int& start, int& end) const
{
    start = pointerRangeStart;
    end = pointerRangeEnd;

    // The range applies only when both ends are set, and is then relative to the background
    // picture. Otherwise the stored values are returned unshifted.
    if (pointerRangeStart >= 0 && pointerRangeEnd >= 0)
    {
        const auto origin = vertical ? background.area.getY() : background.area.getX();
        start += origin;
        end += origin;
    }
}

// Takes a pixel along the track in slider coordinates and returns whether the thumb changed place.
// On a stepped slider, small drags within one band therefore return false, and the callers send no
// repeated event.
bool ZEBSliderComponent::moveThumbTo (int pixel)
{
    int lo, hi;

    if (pointerRangeStart >= 0 && pointerRangeEnd >= 0)
        getPointerRange (lo, hi);
    else
    {
        // The track describes the thumb's corner but the pointer holds it further in, so the range
        // is shifted by the grab offset. With a track of 0 to 100 and an offset of 10, the pointer
        // range is 10 to 110 and pixel 60 gives 0.5.
        lo = trackStart + getGrabOffset();
        hi = trackEnd + getGrabOffset();
    }

    // jlimit needs its upper limit to be no less than its lower one, so a reversed range collapses
    // to lo.
    pixel = juce::jlimit (lo, juce::jmax (lo, hi), pixel);
    const auto along = vertical ? hi - pixel : pixel - lo;
    const auto before = thumbButton != nullptr ? thumbButton->getPosition() : juce::Point<int>();

    setThumbPosition (hi - lo > 0 ? (float) along / (float) (hi - lo) : 0.0f);

    return thumbButton != nullptr && thumbButton->getPosition() != before;
}

void ZEBSliderComponent::handleMouseDownAt (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;

    // Tested before the click count, so a quick second right click is again reported as a right
    // click.
    if (event.mods.isRightButtonDown())
    {
        sendEvent (togglable && rightClickToggles ? toggleRequest : rightClicked, false, 0);
        return;
    }

    // The first press of a double click has already been handled as a single one and may have
    // moved the thumb.
    if (event.getNumberOfClicks() > 1)
    {
        sendEvent (doubleClicked, false, 0);
        return;
    }

    const auto position = event.getPosition();
    // The thumb may stick out beyond the background picture, so its bounds are tested as well.
    const auto onThumb = thumbButton != nullptr && thumbButton->getBounds().contains (position);

    if (background.area.contains (position) || onThumb)
        if (moveThumbTo (vertical ? position.y : position.x))
            sendEvent (valueDragged, false, 0);
}

// Also called on release, where nothing is sent if the last drag step already put the thumb there.
void ZEBSliderComponent::thumbDragged (juce::Point<int> pointer)
{
    if (moveThumbTo (vertical ? pointer.y : pointer.x))
        sendEvent (valueDragged, false, 0);
}

void ZEBSliderComponent::cancelTextEntry()
{
    if (readout != nullptr)
        readout->cancelTextEntry();
}

bool ZEBSliderComponent::isTextEntryActive()
{
    return readout != nullptr && readout->isTextEntryActive();
}

juce::int32 ZEBSliderComponent::getRawValue()
{
    // Quantising again removes the error of whole pixels: with 4 steps on a 100 pixel track, the
    // thumb for 1/3 sits at pixel 33, and 0.33 snaps back to 1/3.
    const auto c = quantisePosition (getThumbPosition());
    const auto mapsRange = rawValueMode == 1 && ! (rangeMin == 0.0f && rangeMax == 0.0f);

    // A stepped slider reports its step, counted from the range's start.
    if (mapsRange && stepCount > 1)
        return (juce::int32) std::lround (c * (float) (stepCount - 1) + rangeMin);

    return rawValueForPosition (c, *this);
}

void ZEBSliderComponent::setDeviceValue (juce::uint16, juce::uint16 midiValue, const juce::String& valueText)
{
    // The position comes from midiValue alone, with 127 as the top and larger values limited to
    // it; 64 gives about 0.504.
    setValue ((float) juce::jmin<int> (midiValue, 127) / 127.0f, valueText);
}

// Only the name box counts as the slider's own area; the event may come from another component, so
// it is converted first.
bool ZEBSliderComponent::isOwnMouseEvent (const juce::MouseEvent& event)
{
    return nameBox.contains (event.getEventRelativeTo (this).getPosition());
}

void ZEBSliderComponent::unitChanged()
{
    const auto& size = unitId != 0 ? sizeWithUnit : sizeWithoutUnit;
    setSize (size.getWidth(), size.getHeight());

    if (readout != nullptr)
    {
        readout->setUnit (unitText);
        readout->setHasUnit (unitText.isNotEmpty());
    }
    repaint();
}

void ZEBSliderComponent::rangeChanged()
{
    if (readout != nullptr)
        readout->setInputChecks (hasRange, rangeMin, rangeMax);
}

void ZEBSliderComponent::applyScale (bool apply)
{
    applyScaleTo (*this, apply);

    // The casts give both pointers one type for the list, and a missing part stays null.
    for (auto* part : { static_cast<ZEBResizableComponent*> (readout.get()), static_cast<ZEBResizableComponent*> (thumbButton.get()) })
    {
        if (part != nullptr)
        {
            // The factor is copied first, so that the part already has the slider's factor when
            // its own applyScale() runs.
            part->scaleFactor = scaleFactor;
            part->applyScale (apply);
        }
    }
}

void ZEBSliderComponent::mouseDown (const juce::MouseEvent& event)
{
    handleMouseDownAt (event.getEventRelativeTo (this));
}

void ZEBSliderComponent::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    sendWheelStep (wheel, isEnabled());

    // The base class passes the wheel event on to the parent, so an enclosing component can react
    // too.
    juce::Component::mouseWheelMove (event, wheel);
}

bool ZEBSliderComponent::keyPressed (const juce::KeyPress& key)
{
    // Returning false leaves the key for the parent components to handle.
    if (! isEnabled())
        return false;

    if (sendArrowKeyStep (key))
        return true;

    const auto code = key.getKeyCode();

    if (code == juce::KeyPress::returnKey)
    {
        if (readout == nullptr)
            return false;
        readout->showEditor();
        return true;
    }

    if (isKeyM (key) && ! key.getModifiers().isCtrlDown() && togglable)
    {
        sendEvent (toggleRequest, false, 0);
        return true;
    }

    return false;
}

void ZEBSliderComponent::focusGained (FocusChangeType cause)
{
    // Focus set directly by code is not reported, as it is no user action.
    if (cause == focusChangedByMouseClick || cause == focusChangedByTabKey)
        sendEvent (pressed, false, 0);
}

void ZEBSliderComponent::enablementChanged()
{
    if (readout != nullptr)
        readout->setEnabled (isEnabled());

    setAlpha (isEnabled() ? enabledAlpha : disabledAlpha);
}

void ZEBSliderComponent::resized()
{
    // An empty size takes the current one, so that unitChanged() does not shrink the slider to
    // nothing.
    for (auto* size : { &sizeWithoutUnit, &sizeWithUnit })
        if (size->getWidth() < 1 || size->getHeight() < 1)
            size->setSize (getWidth(), getHeight());
}

void ZEBSliderComponent::drawPicture (juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area) const
{
    if (image.isValid())
        g.drawImage (image, area.toFloat());
}

void ZEBSliderComponent::paint (juce::Graphics& g)
{
    if (togglable)
    {
        // The toggle picture uses toggleRect if it has an area, else the background's place. A
        // missing state picture is replaced by the background image.
        const auto area = (toggleRect.getWidth() != 0 && toggleRect.getHeight() != 0) ? toggleRect : background.area;
        const auto& picture = toggleState ? toggledOn.image : toggledOff.image;
        drawPicture (g, picture.isValid() ? picture : background.image, area);
    }
    else
    {
        drawPicture (g, background.image, background.area);
    }

    drawPicture (g, overlay.image, overlay.area);

    // The box is drawn one pixel inside nameBox, and jmax keeps tiny boxes from getting a negative
    // size.
    const juce::Rectangle<float> box ((float) nameBox.getX() + 1.0f,
                                      (float) nameBox.getY() + 1.0f,
                                      (float) juce::jmax (0, nameBox.getWidth() - 2),
                                      (float) juce::jmax (0, nameBox.getHeight() - 2));
    g.setColour (nameBoxColour);
    g.fillRoundedRectangle (box, 4.0f);

    g.setColour (nameTextColour);
    g.setFont (nameFont.withHeight (clampFontHeight (nameFontSize)));
    g.drawFittedText (displayText, nameBox, juce::Justification (nameJustification), 2, 1.0f);
}

void ZEBSliderComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (readout == nullptr || source != static_cast<juce::ChangeBroadcaster*> (readout.get()))
        return;

    const auto code = readout->getEventCode();

    // Stored before the event goes out, so that a receiver calling getFloatValue() gets the typed
    // number. The thumb does not move here; it follows when the owner writes the value back.
    if (code == valueTyped)
        value = readout->getFloatValue();

    if (code == pressed || code == valueTyped)
        sendEvent (code, false, 0);
}
