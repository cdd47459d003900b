#pragma once

#include <memory>

/** Keeps the windows drawn where the display reports no frames.

    On Windows the framework sends a window's repaints, and calls what rides on
    the window's frames (the main window's idle ticks among them), at each
    vertical blank that the display's output reports. An output that reports
    none (Wine's has none; a remote or a headless session may have none)
    leaves every window as it was first painted, its clicks taken but never
    shown. Where no frame has come for a while, this stands in for the
    display: it calls the windows' frame listeners and sends their repaints
    at about the display's rate, and it steps back as soon as real frames
    come. On Linux the framework's frames come from a timer of its own, so
    there is nothing to stand in for.

    Made and destroyed on the message thread, after the message manager, and
    used there only. */
class DisplayFrameStandIn
{
public:
    DisplayFrameStandIn();
    ~DisplayFrameStandIn();

private:
    struct Frames;
    std::unique_ptr<Frames> frames;
};
