#pragma once

#include <juce_core/juce_core.h>

/** Hands the address to the desktop's web browser and waits up to waitMs for
    the opener to answer: true when a browser took the address (or the opener
    still runs, as it does while some browsers stay open), false when none
    could. Blocks: call it off the message thread. */
bool openInWebBrowser (const juce::String& address, int waitMs);
