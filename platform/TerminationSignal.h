#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

// Turns the system's request to end the process into a call on the message
// thread, so that the program ends as a quit does instead of losing what it
// keeps until then. One at a time; while none exists the request ends the
// process as it would by default.
//
// On POSIX systems the request is SIGTERM (a logout, a shutdown, `kill`): its
// handler only writes a byte to a pipe that the message loop watches.
// On Windows it is the end of the user's session (a log-off or a shutdown):
// the callback runs when the session asks whether it may end, before any
// window of the program is asked, and since the process may be ended as soon
// as the session's end has been announced, the application is shut down
// there and then, inside that announcement.
class TerminationSignal
{
public:
    using Callback = std::function<void()>;

    explicit TerminationSignal (Callback onTermination);
    ~TerminationSignal();

    bool isWatching() const { return watch != nullptr; }

private:
    // What the system's request arrives by; it calls onTermination.
    class Watch;

    Callback onTermination;
    std::unique_ptr<Watch> watch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TerminationSignal)
};
