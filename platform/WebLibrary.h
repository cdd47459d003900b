#pragma once

/** Opens the library through which JUCE makes web requests and keeps it
    loaded until the process ends; false when the system has none, and then
    no request may be made (JUCE would use the missing library). JUCE opens it
    on the first request and closes it as the process ends: a name lookup the
    library left running on a thread of its own would then run on unloaded
    code, and the library's global state, never freed, would read as leaked.
    Call before every request; cheap after the first call. */
bool keepWebLibraryLoaded();
