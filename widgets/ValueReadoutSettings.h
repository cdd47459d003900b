#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** How a knob or slider builds its value readout. */
struct ValueReadoutSettings
{
    juce::Rectangle<int> bounds;
    juce::Image backgroundImage;
    juce::Colour backgroundColour { 0x00000000 };
    juce::Font font;
    float fontSize = 0.0f;
    juce::Colour textColour;
    int justification = 0;
    float minimumHorizontalScale = 1.0f;
    juce::Rectangle<int> textRect;
    bool hiddenUntilEdited = false;
};
