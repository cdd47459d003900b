#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// Turns the system's request to end the process (the signal a logout, a
// shutdown or `kill` sends) into a call on the message thread, so that the
// program ends as a quit does instead of losing what it keeps until then.
// The signal handler only writes a byte to a pipe that the message loop
// watches; everything else runs on the message thread. One at a time; while
// none exists the signal ends the process as it would by default.
class TerminationSignal
{
public:
    using Callback = std::function<void()>;

    explicit TerminationSignal (Callback onTermination);
    ~TerminationSignal();

    bool isWatching() const { return pipeEnds[0] >= 0; }

private:
    void drainPipe();

    int pipeEnds[2] = { -1, -1 };
    Callback onTermination;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TerminationSignal)
};
