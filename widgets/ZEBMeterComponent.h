#pragma once

#include "widgets/ZEBEffectParam.h"
#include "widgets/ZEBResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** An image meter bound to a parameter: the device's raw value, placed within
    the binding's range, cuts the fill image in one of four orientations.
    Message thread only. */
class ZEBMeterComponent : public juce::Component,
                          public ZEBEffectParam_Impl,
                          public ZEBResizableComponent
{
public:
    enum class Orientation
    {
        leftToRight = 0,
        rightToLeft = 1,
        topDown = 2,
        bottomUp = 3
    };

    ZEBMeterComponent (juce::Rectangle<int> bounds,
                       const juce::Image& background,
                       juce::Point<int> backgroundPosition,
                       const juce::Image& fill,
                       juce::Point<int> fillOrigin,
                       Orientation orientation);

    /** Shows a line of text over the meter. */
    void setText (const juce::String& text, const juce::Font& font, juce::Colour colour, juce::Rectangle<int> area, int justification);

    float getFraction() const noexcept { return fraction; }

    juce::int32 getRawValue() override { return rawValue; }
    void setDeviceValue (juce::uint16 raw, juce::uint16 midiValue, const juce::String& valueText) override;
    void rangeChanged() override;
    void displayTextChanged() override {}

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void applyScale (bool apply) override;

private:
    void updateFraction();

    juce::Image backgroundImage, fillImage;
    juce::Point<int> backgroundPosition, fillOrigin;
    Orientation orientation;
    juce::uint16 rawValue = 0;
    float fraction = 0.0f;

    bool showsText = false;
    juce::String text;
    juce::Font font;
    juce::Colour textColour;
    juce::Rectangle<int> textRect;
    int justification = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEBMeterComponent)
};
