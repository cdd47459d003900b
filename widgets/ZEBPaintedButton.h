#pragma once

#include "widgets/ZEBEffectParam.h"
#include "widgets/ZEBResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A push button drawn by code: a rounded rectangle with a border, a solid or
    gradient fill per state and a caption (the binding's display text). It can
    latch as a toggle, reports a click as event 2 with its toggle state as
    detail, and keeps its pressed look for 100 ms after a click.

    In toggle mode the latch state 0 is the button's "on" look (the down look)
    and 1 its resting look; the device's raw value 1 means on, so
    setDeviceValue stores the inverse and getRawValue reads it back as the
    device sees it. Message thread only. */
class ZEBPaintedButton : public juce::Component,
                         private juce::Timer,
                         public juce::SettableTooltipClient,
                         public ZEBEffectParam_Impl,
                         public ZEBResizableComponent
{
public:
    /** How long a click keeps the pressed look. */
    static constexpr int pressedLookMs = 100;

    ZEBPaintedButton (int x, int y, int width, int height);

    void setCornerSize (float size);
    void setBorderThickness (float thickness);
    void setBorderColours (juce::Colour normal, juce::Colour down);
    void setFillColours (juce::Colour normal, juce::Colour down);
    void setLabelColours (juce::Colour normal, juce::Colour down);
    void setOverLook (juce::Colour border, juce::Colour fill, juce::Colour label);
    void setNormalGradient (juce::Colour colour1, juce::Colour colour2);
    void setOverGradient (juce::Colour colour1, juce::Colour colour2);
    void setDownGradient (juce::Colour colour1, juce::Colour colour2);
    void setOpacities (bool use, float normal, float down, float over);
    void setLabelFont (float size, const juce::Font& font, int justification);
    void setToggleMode (bool toggles) noexcept { toggleMode = toggles; }
    void setAlphaRule (bool use, float whenEnabled, float whenDisabled);
    /** Its own focus rectangle in place of the look-and-feel's focus ring. */
    void setDrawFocusRect (bool draw) noexcept
    {
        drawFocusRect = draw;
        setHasFocusOutline (! draw);
    }
    void setLabelRect (juce::Rectangle<int> area);

    void setToggleState (int state);
    int getToggleState() const noexcept { return toggleState; }
    bool isToggleMode() const noexcept { return toggleMode; }
    bool isPressed() const noexcept { return buttonPressed; }
    bool isPointerOver() const noexcept { return pointerOver; }
    float getCornerSize() const noexcept { return cornerSize; }
    float getBorderThickness() const noexcept { return borderThickness; }

    /** The border, fill and caption colours and the fill's opacity the next paint uses. */
    struct Look
    {
        juce::Colour border, fill, label;
        bool gradient = false;
        juce::Colour fill2;
        float opacity = 1.0f;
    };
    Look getCurrentLook() const;

    juce::int32 getRawValue() override;
    float getFloatValue() override { return (float) toggleState; }
    void setDeviceValue (juce::uint16 raw, juce::uint16 midiValue, const juce::String& valueText) override;
    void stateChanged() override { repaint(); }
    void appearanceChanged() override { repaint(); }
    void displayTextChanged() override { repaint(); }
    void applyScale (bool apply) override;

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;
    void enablementChanged() override;

private:
    struct StateLook
    {
        juce::Colour border { 0xFF00674C };
        bool gradient = false;
        juce::Colour fill1 { 0xFF113A2F }, fill2 { 0xFF113A2F };
        juce::Colour label { 0xFFF5F5F5 };
    };

    void click();
    void timerCallback() override;
    Look lookOf (const StateLook& state, float opacity) const;
    /** Gives the state a gradient fill; true when that changed anything. */
    static bool setGradient (StateLook& look, juce::Colour colour1, juce::Colour colour2);

    float cornerSize = 6.0f;
    float borderThickness = 2.0f;
    StateLook normalLook, overLook, downLook;
    bool hasOverLook = false;
    int justification = juce::Justification::centred;
    juce::Font labelFont;
    float labelFontSize = 12.0f;
    int maximumCaptionLines = 1;
    juce::Rectangle<int> labelRect;
    bool pointerOver = false;
    bool buttonPressed = false;
    bool toggleMode = false;
    int toggleState = 0;
    bool useOpacity = false;
    float opacityNormal = 1.0f, opacityDown = 1.0f, opacityOver = 1.0f;
    bool useAlpha = false;
    float alphaEnabled = 1.0f, alphaDisabled = 1.0f;
    bool drawFocusRect = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEBPaintedButton)
};
