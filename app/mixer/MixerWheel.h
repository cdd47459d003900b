#pragma once

#include "widgets/ZEBEffectParam.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The wheel over the mixer's fader and knobs: an enabled widget takes each
    wheel event as exactly one step, whatever its size, and keeps it; a disabled
    one hands it to its parent, so the selector-and-mixer area scrolls on over
    an inactive strip. A vertical delta of 0 (a sideways scroll) steps down.
    Message thread only. */
void handleMixerWheel (juce::Component& widget, ZEBEffectParam& binding, const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel);
