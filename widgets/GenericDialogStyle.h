#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** How the generic message dialog's content is drawn: its icons, logo,
    background, text and OK button, as the skin's "GenericDialog" section gives
    them. Not valid until a skin filled it. */
struct GenericDialogStyle
{
    bool valid = false;
    juce::Image stopIcon, stopSmallIcon, questionIcon, questionSmallIcon, warningIcon, warningSmallIcon;
    juce::Image logo;
    juce::Rectangle<int> logoBounds;
    juce::Colour backgroundColour;
    int imageYOffset = 0;
    juce::Font textFont;
    float textFontSize = 0.0f;
    juce::Colour textColour;
    juce::Image okButtonUp, okButtonDown;
    juce::Font okLabelFont;
    float okLabelFontSize = 0.0f;
    juce::Colour okLabelColour, okLabelColourOver, okLabelColourDown, okLabelColourActive;
    juce::Rectangle<int> okLabelRect;
    int okLabelJustification = 0;
};
