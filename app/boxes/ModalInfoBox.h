#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the about and Lumaspan boxes share: each binds one skin section, runs
// its modal loop in its constructor and closes from its OK button.

/** Shows the content modally on the dialog background, centred on the screen, with
    the program's own title bar, not resizable, closed by Escape; the window
    does not own the content. Returns the box's modal result once it closes. */
int runInfoBox (juce::Component& content, const juce::String& title);

/** Ends the modal state of the dialog window around the content. */
void closeInfoBox (juce::Component& content);
