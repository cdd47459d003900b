#include "app/StrandedWindowEvents.h"

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

// Not part of the module's own header: it needs the module included first.
#include <juce_events/native/juce_linux_EventLoopInternal.h>

void dispatchStrandedWindowEvents()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr)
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
