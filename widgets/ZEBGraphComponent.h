#pragma once

#include "widgets/ZEBResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** Draws one curve of float samples as a polyline scaled to its own size.
    Unipolar: 0 at the bottom edge, 1 at the top; bipolar: -1 at the bottom,
    0 on the centre line, +1 at the top. Samples are copied in; values that are
    not finite are kept as 0.

    It can lie on a picture that it draws under its curves: where the picture
    covers all of the display with opaque pixels, the display is opaque from
    the first change of its curves on, so a new curve redraws the display
    alone and nothing behind it. Message thread only. */
class ZEBGraphDisplay : public juce::Component
{
public:
    ZEBGraphDisplay (juce::Colour defaultColour, float lineThickness, bool bipolar);

    void clearCurves();
    void setCurve (const float* samples, int count, juce::Colour colour);
    void setCurve (const float* samples, int count);

    int getNumCurves() const noexcept { return static_cast<int> (curves.size()); }

    /** The picture under the display, its top left corner at origin in the
        display's coordinates; a null image for none. The display is opaque
        from the next change of its curves on when the picture's pixels under
        it all are. */
    void setBackdrop (const juce::Image& picture, juce::Point<int> origin);

    void paint (juce::Graphics& g) override;

private:
    struct Curve
    {
        std::vector<float> samples;
        juce::Colour colour { 0xFFF5F5F5 };
    };

    float toY (float value) const;
    void repaintCurves();

    std::vector<Curve> curves;
    juce::Image backdrop;
    juce::Point<int> backdropOrigin;
    bool opacityKnown = false;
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
