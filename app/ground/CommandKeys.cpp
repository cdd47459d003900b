/*
 * Forwards key presses and key state changes to a mapping set, rewriting one reported key code on
 * the way.
 */
#include "app/ground/CommandKeys.h"

namespace
{
constexpr int deleteCharacter = 0x7F;
}

CommandKeys::CommandKeys (juce::KeyPressMappingSet& mappingsToUse)
    : mappings (mappingsToUse)
{
}

juce::KeyPress CommandKeys::typedKey (const juce::KeyPress& reported)
{
    const auto modifiers = reported.getModifiers();
    // The modifiers are kept, so 0x7F with Ctrl+Shift becomes Ctrl+Shift+8; without Ctrl it passes
    // unchanged.
    if (modifiers.isCtrlDown() && reported.getKeyCode() == deleteCharacter)
        return juce::KeyPress ('8', modifiers, 0);
    return reported;
}

bool CommandKeys::keyPressed (const juce::KeyPress& key, juce::Component* origin)
{
    return mappings.keyPressed (typedKey (key), origin);
}

bool CommandKeys::keyStateChanged (bool isKeyDown, juce::Component* origin)
{
    return mappings.keyStateChanged (isKeyDown, origin);
}
