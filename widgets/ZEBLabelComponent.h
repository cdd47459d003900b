#pragma once

#include "widgets/ZEBEffectParam.h"
#include "widgets/ZEBResizableComponent.h"
#include "widgets/skin/LabelSkinProperties.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The kit's text label: a framework label that takes its look from the skin,
    dims itself when disabled, can show a placeholder, a background picture,
    group lines beside its text and colours that follow the mouse.
    Its text is also its binding's display text. Message thread only. */
class ZEBLabelComponent : public juce::Label,
                          public ZEBResizableComponent,
                          public ZEBEffectParam_Impl
{
public:
    enum GroupLinesStyle
    {
        groupLinesDown = 0,
        groupLinesUp = 1,
        groupLinesNone = 2
    };

    ZEBLabelComponent();
    ZEBLabelComponent (int x, int y, int width, int height, const juce::String& name, const juce::String& text, const juce::Font& font, float fontSize, juce::Colour textColour, int justification);
    ~ZEBLabelComponent() override;

    /** Fills the record from a label element (readLabelSkinProperties). */
    static void readSkinProperties (const SkinManager* skinManager, const juce::XmlElement* element, LabelSkinProperties& record);
    void applySkinProperties (const LabelSkinProperties& record);

    void setInputRestrictions (int maxLength, const juce::String& allowedCharacters);
    /** Every editor the label opens from now on takes its typed text through
        the filter, in place of the input restrictions. */
    void setInputFilter (std::unique_ptr<juce::TextEditor::InputFilter> filter);
    void setMaxLineCount (int count);
    void setDisabledAlpha (float alpha);
    void setUseDisabledAlpha (bool use);
    void setEmptyText (const juce::String& text, float alpha);
    void setCharMask (bool use, int index, float alpha);
    void setStateColours (juce::Colour normalText, juce::Colour normalBackground, juce::Colour selectedText, juce::Colour selectedBackground, juce::Colour mouseOverText, juce::Colour mouseOverBackground);
    void setGroupLines (bool enabled, int style, juce::Colour colour, float width);
    void setBackgroundImage (const juce::Image& image, juce::Rectangle<int> placement);
    void setBackgroundDrawable (const juce::Drawable* drawable, juce::Rectangle<int> placement);
    /** Presses on the label are sent as events: it becomes a control, so it
        takes the keyboard focus, shows the focus ring, and Space or Return
        press it as a click does. */
    void enableMouseDownEvents();
    void fitWidthToText();

    int getMaxLineCount() const noexcept { return maxLineCount; }
    bool isHighlighted() const noexcept { return highlighted; }
    bool getUseDisabledAlpha() const noexcept { return useDisabledAlpha; }
    float getDisabledAlpha() const noexcept { return disabledAlpha; }
    int getGroupLinesStyle() const noexcept { return groupLinesStyle; }
    float getGroupLinesWidth() const noexcept { return groupLinesWidth; }
    bool hasGroupLines() const noexcept { return groupLinesEnabled; }
    const juce::Drawable* getBackgroundDrawable() const noexcept { return backgroundDrawable.get(); }
    juce::Rectangle<int> getBackgroundPlacement() const noexcept { return backgroundPlacement; }

    /** Lines the text is fitted into: the maximum line count when set, else as
        many as the text area holds, at least one. */
    int getLinesForText();

    using juce::Label::getText;
    using ZEBEffectParam_Impl::getText;

    void displayTextChanged() override {}
    void applyScale (bool apply) override;

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    /** Return or F2 opens the editor of a label the mouse edits; on a label
        a click edits, a typed character opens it with that character. Tab
        only gives the label the focus and its ring. */
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;
    void visibilityChanged() override;
    void enablementChanged() override;

protected:
    juce::TextEditor* createEditorComponent() override;
    void textWasChanged() override;

private:
    struct ColourPair
    {
        juce::Colour text, background;
    };

    void takeNormalColoursFromLabel();
    void updateHighlight();
    void applyStateColours();
    void paintText (juce::Graphics& g);
    void paintGroupLines (juce::Graphics& g);

    int maxLineCount = -1;
    bool hasInputRestrictions = false;
    int maxLength = 0;
    juce::String allowedCharacters;
    std::unique_ptr<juce::TextEditor::InputFilter> inputFilter;
    bool highlighted = false;
    bool selected = false;
    bool useDisabledAlpha = true;
    float disabledAlpha = 0.5f;
    bool useCharMask = false;
    int charMaskIndex = 0;
    float charMaskAlpha = 1.0f;
    ColourPair normalColours, selectedColours, mouseOverColours;
    bool stateColours = false;
    bool groupLinesEnabled = false;
    int groupLinesStyle = groupLinesNone;
    juce::Colour groupLinesColour;
    float groupLinesWidth = 0.0f;
    std::unique_ptr<juce::Drawable> backgroundDrawable;
    juce::Rectangle<int> backgroundPlacement;
    float emptyTextAlpha = 1.0f;
    juce::String emptyText;
    bool sendsMouseDownEvents = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEBLabelComponent)
};
