#pragma once

/** Sends the drawing the X library still holds in its output buffer to the
    server now.

    JUCE hands a painted window to the server without flushing the buffer; the
    message loop flushes it when it next waits for events. Work that runs on
    the message thread straight after a paint (opening the audio device, say)
    would otherwise keep the painted window from the screen until it ends.

    Message thread only; no round trip to the server. */
void flushWindowSystemOutput();
