#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The main window's key listener for the commands' keys: the command
    manager's mappings, given each key as its user typed it. The X server
    spells Ctrl+8 as the DEL character (0x7F, as a terminal sends it), which
    no mapping knows, so Ctrl+8 would never reach slot 8's "IR Import".
    Message thread only. */
class CommandKeys : public juce::KeyListener
{
public:
    explicit CommandKeys (juce::KeyPressMappingSet& mappings);

    /** The key the user typed for the one the system reported. */
    static juce::KeyPress typedKey (const juce::KeyPress& reported);

    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    bool keyStateChanged (bool isKeyDown, juce::Component* origin) override;

private:
    juce::KeyPressMappingSet& mappings;

    JUCE_DECLARE_NON_COPYABLE (CommandKeys)
};
