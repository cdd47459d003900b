#include "platform/WindowSystemQueues.h"

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

// Not part of the module's own header: it needs the module included first.
#include <juce_events/native/juce_linux_EventLoopInternal.h>

namespace
{
// The program's display connection, or none before the first window.
::Display* openDisplay()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
}
} // namespace

void dispatchStrandedWindowEvents()
{
    auto* display = openDisplay();
    // A look without the lock first, as the queue is nearly always empty: only
    // this thread talks to the server, so a queue seen empty stays so until it
    // does again.
    if (display == nullptr || QLength (display) == 0)
        return;

    auto* x = juce::X11Symbols::getInstance();
    int connection = -1;
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        if (x->xEventsQueued (display, QueuedAlready) == 0)
            return;
        connection = x->xConnectionNumber (display);
    }
    // The loop's own handler for the connection reads the queue to its end.
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (connection);
}

void flushWindowSystemOutput()
{
    auto* display = openDisplay();
    if (display == nullptr)
        return;

    juce::XWindowSystemUtilities::ScopedXLock lock;
    juce::X11Symbols::getInstance()->xFlush (display);
}
