#pragma once

#include "widgets/TipPopup.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Shows the tooltip of the component under the pointer in the windows it
    watches, driven by those windows' mouse events alone: no global mouse
    listener, and no timer while the pointer rests with no tip to wait for.

    A tip appears once the pointer has rested on its component for the delay
    (a one-shot timer, started again by a move onto another component or of
    more than restTolerance pixels). While a tip shows, or just after it hid,
    moving onto another component with a tip shows that one at once. A mouse
    down, a wheel move, a key press, a change of keyboard focus or the pointer
    leaving the component hides it; after a mouse down the tip stays hidden
    until the pointer moves onto another component. No tip shows while a modal
    component blocks its component or a mouse button is held.

    Watched windows may go away at any time: they are forgotten as they are
    deleted. Message thread only. */
class HoverTooltips : private juce::MouseListener,
                      private juce::KeyListener,
                      private juce::ComponentListener,
                      private juce::FocusChangeListener,
                      private juce::Timer
{
public:
    static constexpr int defaultDelayMs = 700;
    // A tip hidden at most this long ago gives way to the next one at once.
    static constexpr int followOnMs = 500;
    // A move further than this from where the pointer came to rest is not resting.
    static constexpr int restTolerance = 12;

    explicit HoverTooltips (int delayMs = defaultDelayMs);
    ~HoverTooltips() override;

    /** Shows tips for the window's components from now on. */
    void watch (juce::Component& window);

    bool isTipShowing() const { return popup.isVisible(); }
    const juce::String& getTipShowing() const noexcept { return popup.getText(); }
    /** True while a tip waits for the pointer to rest long enough. */
    bool isWaiting() const { return isTimerRunning(); }
    TipPopup& getPopup() noexcept { return popup; }

    /** The text the component would show as its tip now; empty when none may show. */
    static juce::String tipFor (juce::Component& component);

private:
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails&) override;
    bool keyPressed (const juce::KeyPress&, juce::Component*) override;
    void componentVisibilityChanged (juce::Component& component) override;
    void componentParentHierarchyChanged (juce::Component& component) override;
    void componentBeingDeleted (juce::Component& component) override;
    void globalFocusChanged (juce::Component*) override;
    void timerCallback() override;

    void pointerOver (juce::Component& component, juce::Point<int> screenPosition);
    void waitFrom (juce::Point<int> screenPosition);
    void show (juce::Component& owner, const juce::String& tip);
    void hide();
    void hideIfOwnerHidden();
    bool hidJustNow() const;
    void stopWatching (juce::Component& window);

    using WatchedComponent = juce::Component::SafePointer<juce::Component>;

    const int delayMs;
    TipPopup popup;
    juce::Array<WatchedComponent> windows;
    WatchedComponent hovered, shownOwner, keyTarget;
    juce::String hoveredTip;
    juce::Point<int> pointer, restPosition;
    bool dismissed = false;
    juce::uint32 lastHideTime = 0;
    bool hiddenOnce = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HoverTooltips)
};
