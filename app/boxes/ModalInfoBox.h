#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the about and Lumaspan boxes share: each binds one skin section, shows
// in a window that owns it and closes from its OK button.

/** Shows the content modally, without blocking, on the dialog background,
    centred on the screen, with the program's own title bar, not resizable,
    closed by Escape. The box opens with the keyboard focus on its OK button
    (when it has one), as every box of the program does, so Return, Space
    and Tab work at once. The window owns the content and goes with it once
    the box closes. */
void launchInfoBox (std::unique_ptr<juce::Component> content, const juce::String& title, juce::Component* okButton);

/** Ends the modal state of the dialog window around the content. */
void closeInfoBox (juce::Component& content);
