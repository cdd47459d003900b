#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What a fader `Widget` element of the skin says: where it stands, the
    control's sizes with and without a unit, the track picture and its place, the thumb picture with its
    start and travel, and the value readout ("field"). */
struct SliderSkinSettings
{
    bool valid = false;
    juce::Point<int> position;
    juce::Rectangle<int> controlBounds;
    juce::Rectangle<int> controlBoundsWithoutUnits;
    juce::Image background;
    juce::Point<int> backgroundPosition;
    juce::Image thumb;
    juce::Point<int> thumbPosition;
    int thumbMinPosition = 0, thumbMaxPosition = 0;
    juce::Image fieldBackground;
    juce::Point<int> fieldPosition;
    juce::String fieldFont;
    juce::Typeface::Ptr fieldTypeface; // the skin's typeface of fieldFont, if it has one
    juce::Colour fieldFontColour;
    float fieldFontSize = 0.0f;
    juce::Rectangle<int> fieldTextRect;
    int fieldTextJustify = 0;
};
