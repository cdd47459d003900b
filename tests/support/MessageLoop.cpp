/*
 * Provides two bounded waits on a condition, one that delivers posted messages meanwhile and one
 * that only sleeps. The fixed-length pump is the first with a condition that never holds.
 */
#include "tests/support/MessageLoop.h"
#include "tests/support/DispatchMessages.h"

#include <juce_events/juce_events.h>

namespace
{
constexpr int sliceMs = 2;
}

bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto start = juce::Time::getMillisecondCounter();
    while (! condition())
    {
        // Unsigned subtraction survives the counter's wrap: from 4294967290 to 4 is 10 ms. The
        // condition gets one last look at the timeout.
        if (juce::Time::getMillisecondCounter() - start > static_cast<juce::uint32> (timeoutMs))
            return condition();
        dispatchMessagesFor (sliceMs);
    }
    return true;
}

void pumpMessagesFor (int milliseconds)
{
    pumpMessagesUntil ([]
                       { return false; },
                       milliseconds);
}

bool waitUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto start = juce::Time::getMillisecondCounter();
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() - start > static_cast<juce::uint32> (timeoutMs))
            return condition();
        juce::Thread::sleep (1);
    }
    return true;
}
