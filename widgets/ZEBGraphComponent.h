#pragma once

#include "widgets/ZEBResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** Draws one curve of float samples as a polyline scaled to its own size.
    Unipolar: 0 at the bottom edge, 1 at the top; bipolar: -1 at the bottom,
    0 on the centre line, +1 at the top. Samples are copied in; values that are
    not finite are kept as 0. Message thread only. */
class ZEBGraphDisplay : public juce::Component
{
public:
    ZEBGraphDisplay (juce::Colour defaultColour, float lineThickness, bool bipolar);

    void clearCurves();
    void setCurve (const float* samples, int count, juce::Colour colour);
    void setCurve (const float* samples, int count);

    int getNumCurves() const noexcept { return static_cast<int> (curves.size()); }

    void paint (juce::Graphics& g) override;

private:
    struct Curve
    {
        std::vector<float> samples;
        juce::Colour colour { 0xFFF5F5F5 };
    };

    float toY (float value) const;

    std::vector<Curve> curves;
    juce::Colour defaultCurveColour;
    float lineThickness;
    bool bipolar;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEBGraphDisplay)
};

/** A framed plot: the skin's background picture with a display over its plot
    area. Without a valid picture it takes the size of the plot area. */
class ZEBGraphComponent : public juce::Component,
                          public ZEBResizableComponent
{
public:
    ZEBGraphComponent (const juce::Image& backgroundImage,
                       juce::Rectangle<int> graphArea,
                       juce::Colour curveColour,
                       float lineThickness,
                       bool bipolar);

    void setBackgroundImage (const juce::Image& image);
    void clearCurves();
    void setCurve (const float* samples, int count);

    ZEBGraphDisplay& getDisplay() noexcept { return display; }

    void paint (juce::Graphics& g) override;
    void applyScale (bool apply) override;

private:
    juce::Image backgroundImage;
    juce::Rectangle<int> backgroundRect;
    juce::Rectangle<int> graphArea;
    ZEBGraphDisplay display;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEBGraphComponent)
};
