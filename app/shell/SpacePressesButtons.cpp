/*
 * Follows the keyboard focus and turns a plain Space on the focused button into a click. One key
 * listener moves from button to button, and the safe pointer remembers which button holds it.
 */
#include "app/shell/SpacePressesButtons.h"

SpacePressesButtons::SpacePressesButtons()
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

SpacePressesButtons::~SpacePressesButtons()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    stopListening();
}

void SpacePressesButtons::globalFocusChanged (juce::Component* focused)
{
    auto* button = dynamic_cast<juce::Button*> (focused);
    if (button == focusedButton.getComponent())
        return;

    // The old button must be released before the new one is stored, since stopListening() works on
    // focusedButton and clears it.
    stopListening();
    focusedButton = button;
    if (button != nullptr)
        button->addKeyListener (this);
}

void SpacePressesButtons::stopListening()
{
    if (auto* button = focusedButton.getComponent())
        button->removeKeyListener (this);
    focusedButton = nullptr;
}

bool SpacePressesButtons::keyPressed (const juce::KeyPress& key, juce::Component* origin)
{
    auto* button = focusedButton.getComponent();
    // The comparison includes modifiers, so Shift+Space does not match; returning false leaves the
    // key to other handlers.
    if (button == nullptr || origin != button || key != juce::KeyPress (juce::KeyPress::spaceKey) || ! button->isEnabled())
        return false;

    button->triggerClick();
    return true;
}
