/*
 * Adapts the kit's knob to the mixer: the wheel goes to the shared mixer handler, and a plain
 * click is reported to listeners.
 */
#include "app/mixer/TavrinRotaryKnob.h"

#include "app/mixer/MixerWheel.h"

TavrinRotaryKnob::TavrinRotaryKnob (juce::Rectangle<int> bounds, const juce::Image& background, const juce::Image& knobTop, int knobPlacementX, int knobPlacementY, int knobTopOffsetX, int knobTopOffsetY)
    : ZEBRotaryKnob (bounds, background, knobTop, knobPlacementX, knobPlacementY, knobTopOffsetX, knobTopOffsetY)
{
}

void TavrinRotaryKnob::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    handleMixerWheel (*this, *this, event, wheel);
}

void TavrinRotaryKnob::mouseDown (const juce::MouseEvent& event)
{
    ZEBRotaryKnob::mouseDown (event);
    // The second press of a double-click, a popup-menu click and a press on a disabled knob send
    // nothing from here.
    if (isEnabled() && event.eventComponent == this && event.getNumberOfClicks() == 1 && ! event.mods.isPopupMenu())
        sendEvent (pressed, false, 0);
}
