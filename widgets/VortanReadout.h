#pragma once

#include "widgets/ZEBEffectParam.h"
#include "widgets/ZEBResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** A numeric value field: shows its binding's display text and lets the user
    type a new value into an inner label's editor. What was typed is checked
    (digits, sign, decimal mark, range) and reported as event 10; Escape
    reports event 0; a press that opens the editor reports event 1. The owner
    reads the value and writes back the text to show.

    While the editor is open, values written by the owner are held back so they
    do not overwrite what the user types; the last of them is shown when the
    editor closes without a commit. Message thread only. */
class VortanReadout : public juce::Component,
                      public juce::SettableTooltipClient,
                      private juce::Label::Listener,
                      private juce::TextEditor::Listener,
                      public ZEBResizableComponent,
                      public ZEBEffectParam_Impl
{
public:
    VortanReadout (int x, int y, int width, int height, const juce::String& componentName, const juce::Image& background, const juce::Font& font, float fontSize, juce::Colour textColour, int justification, juce::Rectangle<int> textRect);
    ~VortanReadout() override;

    void setValueText (const juce::String& text);
    void showEditor();
    void setInputRestrictions (int maxLength, const juce::String& allowedCharacters);
    void updateLabelBounds();

    /** The text on display. */
    juce::String getText() const { return displayText; }
    using ZEBEffectParam::setUnit;
    void setUnit (const juce::String& text);

    void setBackgroundColour (juce::Colour colour);
    void setMinimumHorizontalScale (float scale);
    void setOverlay (const juce::Image& image, juce::Rectangle<int> area);
    void setHiddenUntilEdited (bool hidden) noexcept { hiddenUntilEdited = hidden; }
    void setEditable (bool canEdit) noexcept { editable = canEdit; }
    void setHasUnit (bool has) noexcept { hasUnit = has; }
    /** Numbers only, with a decimal mark (a point or a comma) and a sign,
        clamped to the limits when asked; the editor takes no other characters. */
    void setInputChecks (bool clampToRange, float minimum, float maximum);
    void setSignAllowed (bool allowed) noexcept { signAllowed = allowed; }
    /** Makes the field a stop of the Tab key that shows the focus ring; there
        Return, F2 or a typed character opens the editor, with the character
        typed into it, as a press does. */
    void setTabStop (bool isStop);

    bool isEditable() const noexcept { return editable; }
    bool isHiddenUntilEdited() const noexcept { return hiddenUntilEdited; }
    bool getHasUnit() const noexcept { return hasUnit; }
    float getMinimumHorizontalScale() const noexcept { return minHorzScale; }
    juce::Colour getBackgroundColour() const noexcept { return backgroundColour; }
    const juce::Font& getFont() const noexcept { return font; }
    juce::Rectangle<int> getTextRect() const noexcept { return textRect; }
    juce::Label& getInnerLabel() noexcept { return *label; }

    void cancelTextEntry() override;
    bool isTextEntryActive() override;
    void getText (juce::String& out) override { out = lastTypedText; }
    float getFloatValue() override;
    void setDeviceValue (juce::uint16 raw, juce::uint16 midiValue, const juce::String& valueText) override;
    void unitChanged() override;
    void displayTextChanged() override { repaint(); }
    void applyScale (bool apply) override;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

private:
    void labelTextChanged (juce::Label* source) override;
    void editorShown (juce::Label* source, juce::TextEditor& editor) override;
    void editorHidden (juce::Label* source, juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;

    /** Checks a typed text and, when it passes, takes it as the value. */
    void commitTypedText (const juce::String& text);
    bool passesInputChecks (const juce::String& text) const;
    void showHeldBackValue();

    juce::String lastTypedText;
    juce::Font font;
    juce::Colour textColour;
    juce::Image backgroundImage;
    juce::Colour backgroundColour;
    juce::Image overlayImage;
    juce::Rectangle<int> overlayRect;
    int maxInputLength = 0;
    juce::String allowedCharacters;
    std::unique_ptr<juce::Label> label;
    juce::String textAtEditorOpen;
    bool escapePressed = false;
    bool cancelling = false;
    bool recommitUnchangedText = true;
    bool editable = true;
    int justification;
    juce::Rectangle<int> textRect;
    juce::Rectangle<int> editorRect;
    bool hasUnit = false;
    bool numbersOnly = false;
    bool decimalPointAllowed = true;
    bool signAllowed = false;
    bool clampToRange = false;
    float minimum = 0.0f, maximum = 0.0f;
    bool hiddenUntilEdited = false;
    float minHorzScale = 1.0f;
    bool hasHeldBackValue = false;
    juce::String heldBackValue;
    /** The last value text given, with the unit it was given with, and what it showed as. */
    juce::String valueText, valueUnit, shownText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VortanReadout)
};
