/*
 * Checks on each display frame whether a tick is due and then runs the callback.
 */
#include "app/ground/FrameTicker.h"

FrameTicker::FrameTicker (juce::Component& component, int period, std::function<void()> tick)
    : periodMs (period),
      onTick (std::move (tick)),
      frames (&component, [this]
              { onFrame(); })
{
}

void FrameTicker::setPaused (bool pause)
{
    if (paused == pause)
        return;
    paused = pause;
    if (! paused)
        nextTickMs = juce::Time::getMillisecondCounterHiRes() + periodMs;
}

void FrameTicker::onFrame()
{
    if (paused)
        return;
    // With a 100 ms period and a tick due at 1000, a frame at 1010 sets the next to 1100, one at
    // 1150 to 1250.
    const auto now = juce::Time::getMillisecondCounterHiRes();
    if (now < nextTickMs)
        return;
    // Frames that came late shift the schedule rather than bunching ticks up.
    nextTickMs = now - nextTickMs < periodMs ? nextTickMs + periodMs : now + periodMs;
    onTick();
}
