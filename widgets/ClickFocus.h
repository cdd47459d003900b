#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Keeps the keyboard focus inside one component (a window's content) where
    the user put it and can see it. The framework hands the focus of a click on
    something that takes none (a label, a picture, a disabled knob) to the
    first control of the clicked thing's parent, or leaves it on a control
    there, and Return or Space would then press a button nobody chose. Here a
    click gives the focus to what was clicked, or to nothing; a control that
    hides passes it to nothing either.

    The content returns createTraverser() from its createKeyboardFocusTraverser,
    so Tab moves as ever but no container picks a control on its own. Message
    thread only. */
class ClickFocus : private juce::MouseListener,
                   private juce::FocusChangeListener
{
public:
    explicit ClickFocus (juce::Component& content);
    ~ClickFocus() override;

    static std::unique_ptr<juce::ComponentTraverser> createTraverser();

    /** With nothing inside the content focused, focuses its first control
        (forwards) or its last one; false when something inside had the focus
        already or there is no control to take it. */
    bool enter (bool forwards);

private:
    void mouseDown (const juce::MouseEvent& event) override;
    void globalFocusChanged (juce::Component* focused) override;

    juce::Component& content;
    // The focus as it was before the click: focus changes are told later.
    juce::Component::SafePointer<juce::Component> focusBefore;

    JUCE_DECLARE_NON_COPYABLE (ClickFocus)
};
