#pragma once

#include "widgets/list/ZebScrollableListCtrl.h"

class SkinManager;

/** Builds a tool's scrollable list from the list attributes of a skin
    element: its bounds ("viewportRect"), cell size and column gap, fonts, and
    highlight colours (defaults given by the caller), in columns of the given
    number of rows. Names are drawn in "namesColor" and the list filled with
    "backgroundColor" when the skin gives them; without them names are black
    on no fill. */
struct ToolListColours
{
    juce::Colour mouseOver { 0xFF0000FF };
    juce::Colour selection { 0xFF0000FF };
    juce::Colour overlapping { 0xFF0000FF };
    juce::Colour numbers { 0xFF808080 };
};

std::unique_ptr<ZebScrollableListCtrl> createToolList (const SkinManager& skin, const juce::XmlElement& element, int rowsPerColumn, const ToolListColours& defaults);
