#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The dashed frame that marks a slot's or a strip's selected parameter. */
namespace SelectionFrame
{
/** White dashes of 3 with gaps of 3, a quarter pixel wide, just inside the
    widget's bounds: the focus ring around the widget leaves them clear, and
    no component beside the widget covers them. */
void draw (juce::Graphics& g, juce::Rectangle<int> widgetBounds);
} // namespace SelectionFrame
