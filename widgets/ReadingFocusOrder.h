#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** The Tab order of a window's content: every control a click can use, in
    reading order, the same forwards and backwards. Each container's children
    are read top to bottom and, on one line, left to right, a child's own
    controls before the next child's, so a panel is read whole before the
    panel beside it.

    The framework's own order stops short at every knob and slider (each is a
    focus container for its readout), so Tab from one of them stays inside it
    or jumps elsewhere, and it stops at pieces that only decorate. Here a stop
    is a component that wants the focus, is showing and enabled, has some area
    inside its parents and takes a click at its middle (nothing lies over it,
    as a dimmed strip's cover or the slot below a closed drawer does); one
    scrolled out of a viewport is scrolled into view when Tab reaches it.

    The content returns createTraverser() from its createKeyboardFocusTraverser
    and hands Tab and Shift+Tab to move(). No container picks a control on its
    own when it is given the focus. Message thread only. */
class ReadingFocusOrder
{
public:
    explicit ReadingFocusOrder (juce::Component& content);

    /** Every stop, first to last. */
    std::vector<juce::Component*> getStops() const;

    /** Moves the focus, as the Tab key does, to the stop after the focused one
        (or before it), round from the last to the first; from nothing focused
        inside, to the first (or the last). False when there is no stop. */
    bool move (bool forwards);

    std::unique_ptr<juce::ComponentTraverser> createTraverser();

private:
    class Traverser;

    void collect (juce::Component& parent, std::vector<juce::Component*>& stops) const;
    bool isStop (juce::Component& component) const;
    bool takesClicks (const juce::Component& component) const;
    bool hasAreaInsideParents (const juce::Component& component) const;
    juce::Component* stopAfterFocus (bool forwards) const;
    static void scrollIntoView (juce::Component& component);

    juce::Component& content;

    JUCE_DECLARE_NON_COPYABLE (ReadingFocusOrder)
};
