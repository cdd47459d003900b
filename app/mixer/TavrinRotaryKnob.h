#pragma once

#include "widgets/ZEBRotaryKnob.h"

/** The knob of the mixer strips (delay, low cut, high cut) and of the IR slots
    (dephase): the kit's knob with the mixer's wheel rule (see MixerWheel.h),
    outside the Tab order.
    Message thread only. */
class TavrinRotaryKnob : public ZEBRotaryKnob
{
public:
    TavrinRotaryKnob (juce::Rectangle<int> bounds, const juce::Image& background, const juce::Image& knobTop, int knobPlacementX, int knobPlacementY, int knobTopOffsetX, int knobTopOffsetY);

    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    /** It takes no focus from a click, so a click reports itself as pressed:
        its strip or slot then selects it and gives it the focus. */
    void mouseDown (const juce::MouseEvent& event) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TavrinRotaryKnob)
};
