#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Runs the message loop on the test's thread until the condition holds or
    the time has passed; true when it held. */
bool runMessagesUntil (const std::function<bool()>& condition, int timeoutMs);

/** The share of a progress bar's middle row drawn in a light fill colour
    (red above 0xC0), read from the component's picture. */
double filledShare (juce::Component& bar);

/** Sets the modifier keys the widgets see as held, for the life of the object. */
class HeldModifierKeys
{
public:
    explicit HeldModifierKeys (int flags);
    ~HeldModifierKeys();

private:
    juce::ModifierKeys previous;
};
