/*
 * Passes presses and drags on a slider's thumb to the slider, which does the moving. Each pointer
 * position is first converted to slider coordinates, because the slider works out the new place
 * along its own track. The drag flag set here is read back by the slider to ignore outside
 * position updates while the user holds the thumb.
 */
#include "widgets/ZEBSliderButton.h"

#include "widgets/ZEBSliderComponent.h"

ZEBSliderButton::ZEBSliderButton (ZEBSliderComponent& owner, bool isVertical, const juce::Image& thumb, const juce::Image& pressedThumb)
    : juce::DrawableButton ("GridSlider", ImageStretched),
      slider (owner),
      vertical (isVertical)
{
    // A click on the thumb focuses the slider, which owns the keys.
    setWantsKeyboardFocus (false);
    setThumbImages (thumb, pressedThumb);
}

void ZEBSliderButton::setThumbImages (const juce::Image& thumb, const juce::Image& pressedThumb)
{
    juce::DrawableImage normal (thumb);
    juce::DrawableImage down (pressedThumb);
    setImages (&normal, nullptr, pressedThumb.isValid() ? &down : nullptr, &normal);
}

int ZEBSliderButton::getGrabOffset() const
{
    // An override of 0 counts as set; a negative one selects the middle, so a thumb 20 pixels high
    // is held at 10.
    if (vertical)
        return grabOverrideY >= 0 ? grabOverrideY : getHeight() / 2;
    return grabOverrideX >= 0 ? grabOverrideX : getWidth() / 2;
}

void ZEBSliderButton::setGrabOverride (int x, int y) noexcept
{
    grabOverrideX = x;
    grabOverrideY = y;
}

void ZEBSliderButton::mouseDown (const juce::MouseEvent& event)
{
    juce::DrawableButton::mouseDown (event);
    slider.handleMouseDownAt (event.getEventRelativeTo (&slider));
}

void ZEBSliderButton::mouseDrag (const juce::MouseEvent& event)
{
    juce::DrawableButton::mouseDrag (event);

    if (! slider.isEnabled() || ! isEnabled())
        return;

    // Set before the slider is told, so that a value written back during the call cannot move the
    // thumb.
    dragging = true;
    slider.thumbDragged (event.getEventRelativeTo (&slider).getPosition());
}

void ZEBSliderButton::mouseUp (const juce::MouseEvent& event)
{
    juce::DrawableButton::mouseUp (event);

    if (dragging)
    {
        // The release point is applied while the flag is still set; clearing it first would let a
        // write-back move the thumb.
        slider.thumbDragged (event.getEventRelativeTo (&slider).getPosition());
        dragging = false;
    }
}

void ZEBSliderButton::applyScale (bool apply)
{
    applyScaleTo (*this, apply);
}
