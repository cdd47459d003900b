#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Periodic work that rides on the display frames of the window a component is
    in: the window system wakes the program for every frame anyway, so a tick
    taken on a frame costs no wake of its own. The ticks come about every
    periodMs, each at most one frame late, and average periodMs over time.
    None come while the component is on no window, or while paused.

    Message thread only. */
class FrameTicker
{
public:
    FrameTicker (juce::Component& component, int periodMs, std::function<void()> onTick);

    /** A paused ticker skips every frame; resumed, it ticks one period later. */
    void setPaused (bool paused);

private:
    void onFrame();

    const double periodMs;
    const std::function<void()> onTick;
    double nextTickMs = 0.0;
    bool paused = false;
    juce::VBlankAttachment frames;

    JUCE_DECLARE_NON_COPYABLE (FrameTicker)
};
