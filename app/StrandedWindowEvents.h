#pragma once

/** Hands the window system's events that wait in the X library's own queue to
    the windows.

    The message loop reads X events only when the display connection's socket
    has data. The X library, though, reads every event waiting on the socket
    whenever it waits for a reply, and JUCE asks for replies outside that loop
    too (while painting, say). An event read that way while the message thread
    is busy, such as a key pressed while the window's first paint runs, then
    sits in the library's queue until the next event arrives: with the mouse
    still, the program never sees it.

    Message thread only; cheap when nothing waits (no round trip to the server). */
void dispatchStrandedWindowEvents();
