#pragma once

#include "widgets/ZEBSliderComponent.h"

/** The level fader of a mixer strip: the kit's slider that reads "OFF" at the
    level floor (SlotParameters::offLevelDb), however the level got there, "----"
    while its strip is inactive, and follows the mixer's wheel rule (see
    MixerWheel.h). It takes no keyboard focus from a click or Tab; its strip
    gives it the focus when it becomes the selected parameter. Its value is the number behind the readout.
    Message thread only. */
class TavrinSliderComponent : public ZEBSliderComponent
{
public:
    static constexpr const char* offText = "OFF";
    static constexpr const char* inactiveText = "----";
    /** The unit ids of the binding. */
    static constexpr int noUnit = 0;
    static constexpr int decibelUnit = 1;

    TavrinSliderComponent (juce::Rectangle<int> boundsWithUnit,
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
                           const juce::Image& pressedThumb);

    /** A level text: exactly the floor's "-68.00" reads "OFF" without a
        unit; any other text is shown as a number in dB. */
    void setValueText (const juce::String& levelText);

    /** A level with the thumb at its position: steps, typed values and the
        refresh come this way. Nothing changes while the user holds the thumb. */
    void setLevel (float position, const juce::String& levelText);

    /** Disabling shows "----" without a unit first; enabling leaves the readout as it is. */
    void setSliderEnabled (bool enabled);

    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

    /** The floor's text as the fader law formats it. */
    static juce::String floorText();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TavrinSliderComponent)
};
