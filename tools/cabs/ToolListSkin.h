#pragma once

#include "widgets/VortanReadout.h"
#include "widgets/list/ZebScrollableListCtrl.h"

#include <functional>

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

/** The search field above a tool's list, built from its skin element: it
    takes at most 31 of the printable ASCII characters and reports to the
    listener. */
std::unique_ptr<VortanReadout> createToolSearchField (const SkinManager& skin, const juce::XmlElement& element, juce::ChangeListener* listener);

/** How a tool's list follows its search field's change message: a confirmed
    text goes to the filter; a click into the field hides the clear button and
    leaves the keyboard focus there, anything else shows the button and gives
    the list the focus. */
void followToolSearchField (VortanReadout& field, juce::Component* clearButton, ZebScrollableListCtrl* list, const std::function<void (const juce::String&)>& filter);

/** Gives the list the keyboard focus when it is on screen. */
void focusToolList (ZebScrollableListCtrl* list);
