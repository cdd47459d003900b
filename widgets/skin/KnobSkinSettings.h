#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What a knob `Widget` element of the skin says, for the knob factory
    (makeSkinnedKnob): where the knob stands and the name it shows, its
    pictures and their places, its value field ("field") and its name label
    ("label"). */
struct KnobSkinSettings
{
    bool valid = false;
    juce::Point<int> position;
    juce::String labelText;
    juce::Rectangle<int> controlBounds;
    juce::Image background;
    juce::Image knobTop;
    int knobPlacementX = 0, knobPlacementY = 0;
    int knobTopOffsetX = 0, knobTopOffsetY = 0;
    juce::Image fieldBackground;
    juce::Rectangle<int> fieldPosition;
    juce::String fieldFont;
    juce::Typeface::Ptr fieldTypeface; // the skin's typeface of fieldFont, if it has one
    juce::Colour fieldFontColour;
    float fieldFontSize = 0.0f;
    int fieldTextJustify = 0;
    juce::Rectangle<int> fieldTextRect;
    juce::String labelFont;
    juce::Typeface::Ptr labelTypeface; // the skin's typeface of labelFont, if it has one
    juce::Colour labelFontColour;
    float labelFontSize = 0.0f;
    int labelTextJustify = 0;
    juce::Rectangle<int> labelTextRect;
};
