/*
 * Keeps one scale factor and one set of skin bounds per widget; setScale() stores the factor first
 * because applyScaleTo() reads it from there.
 */
#include "widgets/ZEBResizableComponent.h"

void ZEBResizableComponent::setScale (double scale, bool apply)
{
    scaleFactor = scale;
    applyScale (apply);
}

void ZEBResizableComponent::setSkinBounds (int x, int y, int width, int height)
{
    skinBounds.setBounds (x, y, width, height);
}

void ZEBResizableComponent::rememberSkinBounds (juce::Rectangle<int> r)
{
    if (! hasSkinBounds())
        skinBounds = r;
}

juce::Rectangle<int> ZEBResizableComponent::scaleRectangle (juce::Rectangle<int> r, double scale)
{
    return { juce::roundToInt (r.getX() * scale),
             juce::roundToInt (r.getY() * scale),
             juce::roundToInt (r.getWidth() * scale),
             juce::roundToInt (r.getHeight() * scale) };
}

void ZEBResizableComponent::applyScaleTo (juce::Component& component, bool apply)
{
    // Runs whether or not the scale is applied; later calls keep the first non-empty bounds. With
    // apply false the current transform stays.
    rememberSkinBounds (component.getBounds());
    if (apply)
        component.setTransform (juce::AffineTransform::scale ((float) scaleFactor));
}
