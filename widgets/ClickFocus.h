#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Keeps the keyboard focus inside one component (a window's content) where
    the user put it and can see it. The framework hands the focus of a click on
    something that takes none (a label, a picture, a disabled knob) to the
    first control of the clicked thing's parent, or leaves it on a control
    there, and Return or Space would then press a button nobody chose. Here a
    click gives the focus to what was clicked, or to nothing; a control that
    hides passes it to nothing either.

    When the window gets the system's focus back, the framework puts the
    focus on what the window held when it was last told it lost it, or on the
    window itself. Without a window manager the click that brings the window
    back is handled before the window hears that it has the focus, so that
    moves the focus off what was just clicked; and the memory is stale when a
    box of ours took the focus before the window was told. Here the focus
    goes back to where the user last left it in the content, the click
    included.

    The content's Tab order (ReadingFocusOrder) lets no container pick a
    control on its own either. Message thread only. */
class ClickFocus : private juce::MouseListener,
                   private juce::FocusChangeListener
{
public:
    explicit ClickFocus (juce::Component& content);
    ~ClickFocus() override;

private:
    void mouseDown (const juce::MouseEvent& event) override;
    void globalFocusChanged (juce::Component* focused) override;
    bool isInWindow (const juce::Component& component) const;
    void returnToChoice (juce::Component& restored);

    juce::Component& content;
    // The focus as it was before the click: focus changes are told later.
    juce::Component::SafePointer<juce::Component> focusBefore;
    // Where the user last left the focus in the content (nothing when null).
    juce::Component::SafePointer<juce::Component> chosen;
    // The window has not had the focus since it was last told it lost it.
    bool windowAway = true;

    JUCE_DECLARE_NON_COPYABLE (ClickFocus)
};
