#include "widgets/ZEBGraphComponent.h"

#include "widgets/skin/DeferredSkinImage.h"

#include <cmath>

namespace
{
// Whether the picture's pixels can be read without decoding them: a skin
// picture is decoded when first drawn, or ahead of that on the skin's worker.
bool hasPixels (const juce::Image& picture)
{
    const auto* deferred = dynamic_cast<const DeferredSkinImage*> (picture.getPixelData());
    return deferred == nullptr || deferred->isDecoded();
}

// Whether every pixel of the picture inside area is opaque. It reads the
// pixels, so a picture decoded on first use is decoded here.
bool coversOpaquely (const juce::Image& picture, juce::Rectangle<int> area)
{
    if (! picture.isValid() || area.isEmpty() || ! picture.getBounds().contains (area))
        return false;
    if (! picture.hasAlphaChannel())
        return true;
    // The alpha bytes are read in place: a colour made for each pixel took
    // most of the time a plot's first change of curves costs.
    const juce::Image::BitmapData pixels (picture, area.getX(), area.getY(), area.getWidth(), area.getHeight());
    const auto alphaOffset = picture.getFormat() == juce::Image::ARGB ? (int) juce::PixelARGB::indexA : 0;
    for (int y = 0; y < pixels.height; ++y)
    {
        const auto* alpha = pixels.getLinePointer (y) + alphaOffset;
        for (int x = 0; x < pixels.width; ++x, alpha += pixels.pixelStride)
            if (*alpha != 0xFF)
                return false;
    }
    return true;
}
} // namespace

ZEBGraphDisplay::ZEBGraphDisplay (juce::Colour defaultColour, float thickness, bool isBipolar)
    : defaultCurveColour (defaultColour),
      lineThickness (thickness),
      bipolar (isBipolar)
{
}

void ZEBGraphDisplay::clearCurves()
{
    curves.clear();
    repaintCurves();
}

void ZEBGraphDisplay::setCurve (const float* samples, int count)
{
    setCurve (samples, count, defaultCurveColour);
}

void ZEBGraphDisplay::setCurve (const float* samples, int count, juce::Colour colour)
{
    if (curves.empty())
        curves.emplace_back();

    auto& curve = curves.front();
    curve.colour = colour;

    if (samples == nullptr || count < 1)
        return;

    curve.samples.assign (samples, samples + count);

    for (auto& value : curve.samples)
        if (! std::isfinite (value))
            value = 0.0f;

    repaintCurves();
}

void ZEBGraphDisplay::setBackdrop (const juce::Image& picture, juce::Point<int> origin)
{
    backdrop = picture;
    backdropOrigin = origin;
    // Whether the picture covers the display is asked at the first change of
    // the curves once the picture has been drawn (and so decoded): a picture
    // that is never shown is never decoded for the question, and the curves
    // the window sets before its first paint do not decode it ahead of that
    // paint. Until then the display is drawn over the picture, as it looks.
    opacityKnown = false;
    setOpaque (false);
    repaint();
}

void ZEBGraphDisplay::repaintCurves()
{
    if (! opacityKnown && hasPixels (backdrop))
    {
        opacityKnown = true;
        setOpaque (coversOpaquely (backdrop, getLocalBounds() - backdropOrigin));
    }
    repaint();
}

float ZEBGraphDisplay::toY (float value) const
{
    const auto height = static_cast<float> (getHeight());
    const auto y = bipolar ? height * 0.5f - height * 0.5f * value
                           : height - height * value;
    return juce::jlimit (0.0f, height, y);
}

void ZEBGraphDisplay::paint (juce::Graphics& g)
{
    // Opaque, nothing behind the display is drawn: its part of the picture is drawn here.
    if (isOpaque())
        g.drawImageAt (backdrop, backdropOrigin.x, backdropOrigin.y);

    for (const auto& curve : curves)
    {
        const auto count = curve.samples.size();

        // One point has no extent to draw, and would make the step a division by zero.
        if (count < 2)
            continue;

        // One stroked path: a line per segment would cost an outline each, and
        // a refresh of a 400-point plot would then take most of a millisecond.
        const auto step = static_cast<float> (getWidth()) / static_cast<float> (count - 1);
        juce::Path path;
        path.preallocateSpace (static_cast<int> (count) * 3 + 1);
        path.startNewSubPath (0.0f, toY (curve.samples[0]));
        for (size_t i = 1; i < count; ++i)
            path.lineTo (step * static_cast<float> (i), toY (curve.samples[i]));

        g.setColour (curve.colour);
        g.strokePath (path, juce::PathStrokeType (lineThickness, juce::PathStrokeType::beveled, juce::PathStrokeType::butt));
    }
}

ZEBGraphComponent::ZEBGraphComponent (const juce::Image& image,
                                      juce::Rectangle<int> area,
                                      juce::Colour curveColour,
                                      float lineThickness,
                                      bool bipolar)
    : graphArea (area),
      display (curveColour, lineThickness, bipolar)
{
    setBounds (image.isValid() ? image.getBounds() : graphArea.withZeroOrigin());
    display.setBounds (graphArea);
    addAndMakeVisible (display);
    setBackgroundImage (image);
}

void ZEBGraphComponent::setBackgroundImage (const juce::Image& image)
{
    backgroundImage = image;
    backgroundRect = image.isValid() ? image.getBounds() : juce::Rectangle<int>();
    display.setBackdrop (image, backgroundRect.getPosition() - graphArea.getPosition());
    repaint();
}

void ZEBGraphComponent::clearCurves()
{
    display.clearCurves();
}

void ZEBGraphComponent::setCurve (const float* samples, int count)
{
    display.setCurve (samples, count);
}

void ZEBGraphComponent::paint (juce::Graphics& g)
{
    if (backgroundImage.isValid())
        g.drawImage (backgroundImage, backgroundRect.toFloat());
}

void ZEBGraphComponent::applyScale (bool apply)
{
    applyScaleTo (*this, apply);
}
