#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Space presses the focused button, as Return does, in every window of the
    program: the framework's buttons (a box's OK and Cancel, an icon button,
    a chooser's Open) take only Return. While it exists it watches the
    keyboard focus and listens to the keys of the focused button alone.
    Message thread only. */
class SpacePressesButtons : private juce::FocusChangeListener,
                            private juce::KeyListener
{
public:
    SpacePressesButtons();
    ~SpacePressesButtons() override;

private:
    void globalFocusChanged (juce::Component* focused) override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    void stopListening();

    juce::Component::SafePointer<juce::Button> focusedButton;

    JUCE_DECLARE_NON_COPYABLE (SpacePressesButtons)
};
