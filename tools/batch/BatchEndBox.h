#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The box a batch run ends with: its title, its text in a read-only field
    that wraps long paths (inside a word too) and scrolls a long list, and
    "OK". It is laid out to fit the screen it opens on, however long the
    text; the text as a whole is the box's description, for screen readers.
    Shown without blocking; it deletes itself when closed. Message thread
    only. */
class BatchEndBox : public juce::AlertWindow
{
public:
    BatchEndBox (const juce::String& title, const juce::String& text, juce::MessageBoxIconType icon, juce::Rectangle<int> screenArea);

    /** Shows a box centred on the screen area the dialog is on. */
    static void show (const juce::String& title, const juce::String& text, bool isError, const juce::Component* dialog);

    juce::Button* getOkButton() const;

    /** The widest the text runs, and the room kept on the screen around it. */
    static constexpr int maxTextWidth = 640;
    static constexpr int screenMargin = 40;

private:
    void keepButtonBelowText();

    juce::TextEditor textField;
};
