/*
 * Flushes the X library's output buffer, and does nothing when there is no window system or
 * display, as it never creates one.
 */
#include "app/WindowSystemOutput.h"

// Must stand before the include, since JUCE exposes its X11 declarations only when this is set.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

void flushWindowSystemOutput()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr)
        return;

    juce::XWindowSystemUtilities::ScopedXLock lock;
    juce::X11Symbols::getInstance()->xFlush (display);
}
