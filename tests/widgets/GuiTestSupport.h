#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Runs the message loop on the test's thread until the condition holds or
    the time has passed; true when it held. */
bool runMessagesUntil (const std::function<bool()>& condition, int timeoutMs);

/** A left click at the component's centre, delivered through its window's
    peer as the user's would be; false when it is on no window. */
bool clickThroughPeer (juce::Component& target);

/** The share of a progress bar's middle row drawn in a light fill colour
    (red above 0xC0), read from the component's picture. */
double filledShare (juce::Component& bar);

/** The first component of the type under the parent, depth first, with the
    given name (any name when empty); null when there is none. Tests reach a
    window's widgets as its user does, by what it shows. */
template <typename Type>
Type* findChildComponent (juce::Component& parent, const juce::String& name = {})
{
    for (auto* child : parent.getChildren())
    {
        if (auto* typed = dynamic_cast<Type*> (child); typed != nullptr && (name.isEmpty() || child->getName() == name))
            return typed;
        if (auto* inside = findChildComponent<Type> (*child, name))
            return inside;
    }
    return nullptr;
}

/** The window's content as the type the window made it; null when it is another. */
template <typename Content>
Content* contentOf (juce::ResizableWindow& window)
{
    return dynamic_cast<Content*> (window.getContentComponent());
}

/** Sets the modifier keys the widgets see as held, for the life of the object. */
class HeldModifierKeys
{
public:
    explicit HeldModifierKeys (int flags);
    ~HeldModifierKeys();

private:
    juce::ModifierKeys previous;
};
