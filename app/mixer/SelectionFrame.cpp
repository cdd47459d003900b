/*
 * Strokes a thin dashed white rectangle along the inside of a widget's edge.
 */
#include "app/mixer/SelectionFrame.h"

void SelectionFrame::draw (juce::Graphics& g, juce::Rectangle<int> widgetBounds)
{
    if (widgetBounds.isEmpty())
        return;
    juce::Path frame;
    // Half a pixel inwards, the line runs through the middle of the edge pixels.
    frame.addRectangle (widgetBounds.toFloat().reduced (0.5f));

    const float dashes[] = { 3.0f, 3.0f };
    juce::Path dashed;
    juce::PathStrokeType (0.25f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createDashedStroke (dashed, frame, dashes, 2);
    g.setColour (juce::Colours::white);
    g.fillPath (dashed);
}
