/*
 * Keeps the fader's thumb, readout text, unit and number in step while the readout may show a word
 * instead of a level. Levels arrive through setLevel, which hands the floor's text on to
 * setValueText; setSliderEnabled puts the inactive text in. The word goes straight into the
 * readout field, so the number behind it has to be set separately.
 */
#include "app/mixer/TavrinSliderComponent.h"

#include "app/mixer/MixerWheel.h"
#include "ir/engine/SlotParameters.h"
#include "widgets/VortanReadout.h"
#include "widgets/ZEBSliderButton.h"

TavrinSliderComponent::TavrinSliderComponent (juce::Rectangle<int> boundsWithUnit,
                                              juce::Rectangle<int> boundsWithoutUnit,
                                              int backgroundX,
                                              int backgroundY,
                                              int thumbX,
                                              int thumbY,
                                              int travelStart,
                                              int travelEnd,
                                              const juce::String& thumbTooltip,
                                              const juce::Image& background,
                                              const juce::Image& thumb,
                                              const juce::Image& pressedThumb)
    : ZEBSliderComponent (boundsWithUnit, boundsWithoutUnit, backgroundX, backgroundY, thumbX, thumbY, travelStart, travelEnd, thumbTooltip, background, thumb, pressedThumb)
{
    // The overlay of an inactive strip already dims the fader as it dims the
    // strip's buttons; fading it as well would leave "----" unreadable.
    disabledAlpha = enabledAlpha;
}

juce::String TavrinSliderComponent::floorText()
{
    return juce::String::formatted ("%.2f", SlotParameters::offLevelDb);
}

void TavrinSliderComponent::setValueText (const juce::String& levelText)
{
    // The comparison is on text, so the level must come formatted with two decimals: "-68.00"
    // matches, "-68" would be shown as a number.
    if (levelText != floorText())
    {
        setUnit (decibelUnit);
        ZEBSliderComponent::setValueText (levelText);
        return;
    }

    setUnit (noUnit);
    if (auto* field = getReadout())
        field->setValueText (offText);
    // The field now holds a word that cannot be read back as a level, so the number is stored by
    // hand.
    setFloatValue ((float) SlotParameters::offLevelDb);
}

void TavrinSliderComponent::setLevel (float position, const juce::String& levelText)
{
    // While the user holds the thumb the drag owns the readout.
    if (auto* thumb = getThumb(); thumb != nullptr && thumb->isDragging())
        return;
    // The unit is put back first, because "OFF" or "----" may have removed it.
    setUnit (decibelUnit);
    setValue (position, levelText);
    // The floor reads "OFF" however the level got there.
    if (levelText == floorText())
        setValueText (levelText);
}

void TavrinSliderComponent::setSliderEnabled (bool enabled)
{
    if (! enabled)
    {
        setUnit (noUnit);
        if (auto* field = getReadout())
            field->setValueText (inactiveText);
    }
    setEnabled (enabled);
}

void TavrinSliderComponent::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    handleMixerWheel (*this, *this, event, wheel);
}
