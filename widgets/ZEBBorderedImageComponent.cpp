/*
 * Paints an optional fill, then the image, then a frame on top, with each setter storing its
 * values and asking for a repaint.
 */
#include "widgets/ZEBBorderedImageComponent.h"

ZEBBorderedImageComponent::ZEBBorderedImageComponent (const juce::String& componentName)
    : juce::ImageComponent (componentName)
{
}

void ZEBBorderedImageComponent::setBorder (float thickness, juce::Colour colour)
{
    borderThickness = thickness;
    borderColour = colour;
    repaint();
}

void ZEBBorderedImageComponent::setFill (bool fill, juce::Colour colour)
{
    fills = fill;
    fillColour = colour;
    repaint();
}

void ZEBBorderedImageComponent::paint (juce::Graphics& g)
{
    if (fills)
        g.fillAll (fillColour);

    const auto bounds = getLocalBounds().toFloat();
    const auto& image = getImage();

    // The image is inset by the frame on each side: 100 by 60 with a thickness of 2 leaves 96 by
    // 56.
    if (image.isValid())
        g.drawImage (image, bounds.reduced (borderThickness));

    g.setColour (borderColour);
    g.drawRect (bounds, borderThickness);
}

void ZEBBorderedImageComponent::applyScale (bool apply)
{
    applyScaleTo (*this, apply);
}
