#pragma once

#include "widgets/skin/WidgetSkinProperties.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A small integer entry: a text editor of up to four digits with an increment
    and a decrement image button beside it, kept between a minimum and a
    maximum. Every change is reported by a change message. It starts disabled
    under transparent overlays; a click on an overlay enables it and performs
    the action under the click. The value lives only in the editor's text, so a
    value may be typed digit by digit; it is brought into range on Return,
    Escape, loss of focus and each step. Every step is 1. Message thread only. */
class ZEBSpinControl : public juce::Component,
                       public juce::ChangeBroadcaster,
                       public juce::TextEditor::Listener,
                       public juce::Button::Listener
{
public:
    /** Buttons and overlays are built only when the record has step buttons.
        The skin gives each control an interval too, but the buttons always
        step by one. */
    explicit ZEBSpinControl (const SpinControlSkinProperties& properties);

    /** Buttons and overlays are built only with a skin manager, which gives the
        images "plus.png", "plus-down.png", "minus.png" and "minus-down.png". */
    ZEBSpinControl (SkinManager* skin, int width, int minimum, int maximum, int interval, const juce::String& initialText);
    ~ZEBSpinControl() override;

    /** The editor's leading digits as a number; an empty text reads 0. */
    int getValue() const;

    /** Enables or disables the editor and both buttons; the overlays show while disabled. */
    void setControlsEnabled (bool enabled);

    /** The range the steps keep to and typed text is brought into. */
    void setRange (int newMinimum, int newMaximum);

    /** With false, Return, Escape and loss of focus leave a typed number as
        typed, for an owner that checks it and tells the user what is wrong
        rather than changing it silently; the steps still keep to the range. */
    void setClampsTypedText (bool shouldClamp) noexcept { clampsTypedText = shouldClamp; }

    void mouseDown (const juce::MouseEvent& e) override;
    void focusOfChildComponentChanged (FocusChangeType) override;

    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;
    void buttonClicked (juce::Button* button) override;

    juce::TextEditor& getEditor() noexcept { return editor; }
    juce::ImageButton* getIncrementButton() noexcept { return incrementButton.get(); }
    juce::ImageButton* getDecrementButton() noexcept { return decrementButton.get(); }

private:
    void buildChildren (const SpinControlSkinProperties& properties);
    std::unique_ptr<juce::ImageButton> makeStepButton (const juce::String& name, const juce::Image& image, const juce::Image& downImage, juce::Rectangle<int> bounds);
    std::unique_ptr<juce::Label> makeOverlay (juce::Rectangle<int> bounds);

    void clampTypedText();
    void increment();
    void decrement();
    void writeValue (int value);
    void finishEditing();

    std::unique_ptr<juce::ImageButton> incrementButton, decrementButton;
    juce::TextEditor editor { "Spin Control Text Editor" };
    std::unique_ptr<juce::Label> editorOverlay, incrementOverlay, decrementOverlay;
    const int editorWidth;
    int minimum, maximum;
    bool clampsTypedText = true;
    const juce::String initialText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEBSpinControl)
};
