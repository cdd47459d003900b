#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
// The framework's own step of its message loop: one pending message, or false
// at once when there is none. The program runs no loop of its own beside the
// framework's, so the tests, which must, reach the step it is made of.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

/** Delivers the messages posted to the calling thread (the test's message
    thread) for about the given time, sleeping while there are none. */
inline void dispatchMessagesFor (int milliseconds)
{
    const auto end = juce::Time::currentTimeMillis() + milliseconds;
    do
    {
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    } while (juce::Time::currentTimeMillis() < end);
}
