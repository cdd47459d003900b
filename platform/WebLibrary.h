#pragma once

/** Keeps the library through which JUCE makes web requests loaded until the
    process ends. JUCE opens it on the first request and closes it as the
    process ends; a name lookup the library left running on a thread of its
    own would then run on unloaded code, and the library's global state,
    never freed, would read as leaked. Call before the first request; cheap
    after the first call. */
void keepWebLibraryLoaded();
