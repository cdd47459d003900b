#pragma once

#include "widgets/ZEBEffectParam.h"
#include "widgets/ZEBResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The framework's drawable button drawn from skin images, with an optional
    caption. Its clicks reach its owner as framework button clicks; the binding
    carries its caption (the display text) and its device state. It can be told
    to ignore a mouse button; the caption still follows every press.
    Message thread only. */
class ZEBDrawableButton : public juce::DrawableButton,
                          public ZEBResizableComponent,
                          public ZEBEffectParam_Impl
{
public:
    /** Alpha of a button dimmed by setEnabledAndDim: its caption still reads
        at better than 3 : 1 on the skin's panels. */
    static constexpr float dimmedAlpha = 128.0f / 255.0f;

    ZEBDrawableButton (const juce::String& componentName, ButtonStyle style);
    ~ZEBDrawableButton() override;

    void setLabel (juce::Rectangle<int> area, int justification, const juce::Font* font, juce::Colour colour, float fontSize);
    void setLabelColours (juce::Colour normal, juce::Colour over, juce::Colour down);
    void setLeftClickOnly();
    void setEnabledAndDim (bool enabled, bool dim);

    juce::Label* getCaptionLabel() const noexcept { return label.get(); }

    juce::int32 getRawValue() override;
    void setDeviceValue (juce::uint16 raw, juce::uint16 midiValue, const juce::String& valueText) override;
    void displayTextChanged() override;
    void applyScale (bool apply) override;

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void focusGained (FocusChangeType cause) override;

private:
    bool accepts (juce::ModifierKeys mods) const;
    void showCaptionColour (juce::Colour colour);

    bool leftButtonAccepted = true;
    bool rightButtonAccepted = true;
    std::unique_ptr<juce::Label> label;
    juce::Rectangle<int> labelRect;
    float labelFontSize = 10.0f;
    juce::Colour labelNormal { 0xFF000000 }, labelOver { 0xFF000000 }, labelDown { 0xFF000000 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEBDrawableButton)
};
