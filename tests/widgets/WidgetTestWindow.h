#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A real top-level window for one widget test, and the user at it: mouse,
    wheel and key events go in through the window's peer, as the window system
    delivers them, so the framework's own hit testing, click counting, focus
    and modal handling all take part. Positions are in window coordinates. */
class WidgetTestWindow
{
public:
    static constexpr int left = juce::ModifierKeys::leftButtonModifier;
    static constexpr int right = juce::ModifierKeys::rightButtonModifier;
    static constexpr int shift = juce::ModifierKeys::shiftModifier;
    static constexpr int ctrl = juce::ModifierKeys::commandModifier;
    static constexpr int alt = juce::ModifierKeys::altModifier;

    explicit WidgetTestWindow (int width = 480, int height = 320);
    ~WidgetTestWindow();

    /** Adds the widget at its bounds and shows it. */
    void add (juce::Component& widget);
    juce::Component& getContent() noexcept { return content; }

    /** The centre of a widget (or of an area in its coordinates), in window coordinates. */
    juce::Point<int> centreOf (juce::Component& widget) const;
    juce::Point<int> toWindow (juce::Component& widget, juce::Point<int> local) const;

    void moveTo (juce::Point<int> position, int modifierKeys = 0);
    /** A fresh press: never counted as part of an earlier click. */
    void press (juce::Point<int> position, int buttonsAndKeys = left);
    /** A press that follows the last click closely enough to count as its next click. */
    void pressAgain (juce::Point<int> position, int buttonsAndKeys = left);
    void dragTo (juce::Point<int> position);
    void release (juce::Point<int> position);
    void click (juce::Point<int> position, int buttonsAndKeys = left);
    void doubleClick (juce::Point<int> position, int buttonsAndKeys = left);
    void wheel (juce::Point<int> position, float deltaX, float deltaY);

    /** A key press to the focused component; true when a component used it. */
    bool key (const juce::KeyPress& keyPress);
    void type (const juce::String& text);

    /** Gives a component keyboard focus directly, as code would. */
    bool focus (juce::Component& component);

    /** Runs the message loop until the condition holds; false on time-out. */
    static bool runUntil (const std::function<bool()>& condition, int timeoutMs = 2000);
    /** runUntil for a condition that asks the window server (whether a window
        has the focus, where the pointer is), which then hands on the events
        the server sent ahead of its answer. */
    static bool runUntilTheServerSays (const std::function<bool()>& askServer, int timeoutMs = 2000);
    static void runFor (int milliseconds);

    /** What the window shows now, as the screen would. */
    juce::Image snapshot();

private:
    struct Content : public juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xFF1E1F22)); }
    };

    void send (juce::Point<int> position, int buttonsAndKeys);
    void parkPointer();
    void takeWindowFocus();
    void nextTime (int step);

    Content content;
    juce::int64 time = 0;
    int heldButtons = 0;
    int heldKeys = 0;
    juce::Point<int> lastPosition;
};
