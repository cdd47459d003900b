#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Runs the message loop on the test's thread until the condition holds or
    the time has passed; true when it held. */
bool runMessagesUntil (const std::function<bool()>& condition, int timeoutMs);

/** Sets the modifier keys the widgets see as held, for the life of the object. */
class HeldModifierKeys
{
public:
    explicit HeldModifierKeys (int flags);
    ~HeldModifierKeys();

private:
    juce::ModifierKeys previous;
};
