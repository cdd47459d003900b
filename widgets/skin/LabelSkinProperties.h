#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class SkinManager;

/** Everything a skin `Widget` element says about a label, read once and then
    applied to a new label. */
struct LabelSkinProperties
{
    bool valid = false;
    juce::Rectangle<int> bounds;
    juce::String text;
    juce::String tooltip;
    juce::Font font;
    float fontSize = 0.0f;
    bool hasFontColour = false;
    juce::Colour fontColour;
    int justification = 0;
    double minHorzScale = 0.7;
    int maxLineCount = -1;
    int borderSize = -1;
    juce::Image backgroundImage;
    const juce::Drawable* backgroundDrawable = nullptr; // the skin manager's
    juce::Rectangle<int> backgroundPlacement;
    bool hasBackgroundColour = false;
    juce::Colour backgroundColour;
    bool groupLines = false;
    int groupLinesStyle = 0;
    juce::Colour groupLinesColour;
    float groupLinesWidth = 0.0f;
    bool stateColours = false;
    juce::Colour normalText, normalBackground;
    juce::Colour selectedText, selectedBackground;
    juce::Colour mouseOverText, mouseOverBackground;
    bool useAlpha = false;
    float alpha = 1.0f;
    bool useCharMask = false;
    int charMaskIndex = 0;
    float charMaskAlpha = 1.0f;
    float emptyTextAlpha = 1.0f;
    juce::String emptyText;
};

/** Reads a label `Widget` element: the record starts from its defaults and is
    valid once read; without a skin manager or element it stays invalid. */
LabelSkinProperties readLabelSkinProperties (const SkinManager* skinManager, const juce::XmlElement* element);
