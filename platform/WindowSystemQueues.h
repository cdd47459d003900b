#pragma once

// On Linux the X library keeps two queues of its own beside the display
// connection: the events it has read and the requests it has not sent yet.
// The message loop looks at neither, so these two hand them on. On Windows
// the thread's message queue holds every event and drawing reaches the screen
// as it is done: there is nothing to hand on.

/** Hands the window system's events that wait in the X library's own queue to
    the windows.

    The message loop reads X events only when the display connection's socket
    has data. The X library, though, reads every event waiting on the socket
    whenever it waits for a reply, and JUCE asks for replies outside that loop
    too (while painting, say). An event read that way while the message thread
    is busy, such as a key pressed while the window's first paint runs, then
    sits in the library's queue until the next event arrives: with the mouse
    still, the program never sees it.

    Message thread only, the one thread that talks to the server; cheap when
    nothing waits (no lock, no round trip to the server). */
void dispatchStrandedWindowEvents();

/** Sends the drawing the X library still holds in its output buffer to the
    server now.

    JUCE hands a painted window to the server without flushing the buffer; the
    message loop flushes it when it next waits for events. Work that runs on
    the message thread straight after a paint (opening the audio device, say)
    would otherwise keep the painted window from the screen until it ends.

    Message thread only; no round trip to the server. */
void flushWindowSystemOutput();
