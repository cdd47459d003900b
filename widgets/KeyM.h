#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The M key, by its code or its character, in either case: it toggles a
    focused button or slider button. */
inline bool isKeyM (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();
    const auto character = key.getTextCharacter();
    return code == 'M' || code == 'm' || character == 'M' || character == 'm';
}
