#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** Answers the message boxes of the program under test from a timer, as a
    user would, and keeps what each one said. A box is answered with the button
    the test chose for its text, or its first button, while the test runs the
    message loop. Message thread only. */
class BoxAnswerer : private juce::Timer
{
public:
    struct Box
    {
        juce::String title, text;
    };

    BoxAnswerer();
    ~BoxAnswerer() override;

    /** The button to press on the next box that shows this text. */
    void answer (const juce::String& text, const juce::String& button);

    /** Runs when a box shows, before it is answered. */
    std::function<void (const Box&)> onBox;

    const std::vector<Box>& getBoxes() const { return boxes; }
    bool sawText (const juce::String& text) const;
    int countText (const juce::String& text) const;
    /** Runs the message loop until a box with this text has shown. */
    bool waitForText (const juce::String& text, int timeoutMs = 5000) const;

    /** Closes every box still open, so none outlives the look-and-feel it was drawn with. */
    static void closeAll();

private:
    void timerCallback() override;

    std::vector<Box> boxes;
    std::vector<std::pair<juce::String, juce::String>> answers;
    juce::Component::SafePointer<juce::Component> lastAnswered;
};
