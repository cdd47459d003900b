#pragma once

#include "app/connection/DeviceConnectionFlow.h"

/** What the main content component asks of the window that holds it: what the
    device connection flow asks, and showing the session's name in the title
    bar. Message thread only. */
class ContentWindow : public DeviceConnectionFlow::Window
{
public:
    /** The session's name, with "*" while it has unsaved changes. */
    virtual void showTitle (const juce::String& title) = 0;
};
