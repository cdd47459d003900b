#pragma once

#include "widgets/ZEBResizableComponent.h"

/** A divider bar the user drags along one axis, inside fixed limits, to divide
    a window. Moves are reported as event codes through a change message:
    `moved` at each drag step, `placed` when a drag ends or the bar is placed by
    `setProportion`. Whoever creates one sets its orientation, travel, default
    proportion, colours and grip. Message thread only. */
class ZEBWindowSplitter : public juce::Component,
                          public ZEBResizableComponent,
                          public juce::ChangeBroadcaster
{
public:
    enum Event
    {
        moved = 1,
        placed = 2
    };

    ZEBWindowSplitter() = default;

    /** Places the bar at a proportion of its travel; a proportion outside 0..1
        places it at the default proportion. */
    void setProportion (double proportion);

    void setEventCode (int code);
    int getEventCode() const;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent&) override;
    juce::MouseCursor getMouseCursor() override;
    void paint (juce::Graphics& g) override;
    void applyScale (bool apply) override;

    bool movesHorizontally = true;
    juce::Rectangle<int> travel;
    double defaultProportion = 0.5;
    juce::Colour backgroundColour, lineColour, gripColour;
    int lineThickness = 1;
    int gripWidth = 0;
    int gripHeight = 0;
    bool dragEnabled = true;

private:
    juce::Rectangle<int> keptInTravel (juce::Rectangle<int> bounds) const;

    bool mouseOver = false;
    bool dragging = false;
    juce::ComponentDragger dragger;
    mutable juce::CriticalSection eventLock;
    juce::int32 eventCode = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEBWindowSplitter)
};
