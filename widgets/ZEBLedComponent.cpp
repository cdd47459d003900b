/*
 * Draws a lamp whose only state is the component's enablement, either from two images or as a
 * filled, stroked ellipse. The constructor used fixes the kind, and paint picks the lit or unlit
 * look each time.
 */
#include "widgets/ZEBLedComponent.h"

ZEBLedComponent::ZEBLedComponent (int x, int y, int width, int height, float stroke, juce::Colour strokeCol, juce::Colour fillOn, juce::Colour fillOff)
    : kind (Kind::drawn),
      strokeWidth (stroke),
      strokeColour (strokeCol),
      fillColourOn (fillOn),
      fillColourOff (fillOff)
{
    setBounds (x, y, width, height);
}

ZEBLedComponent::ZEBLedComponent (int x, int y, const juce::String& componentName, const juce::Image& on, const juce::Image& off)
    : kind (Kind::images),
      onImage (on),
      offImage (off)
{
    setName (componentName);
    // The on image alone decides the size, and the off image is stretched to it. Without a valid
    // on image the lamp is 0 x 0.
    setBounds (x, y, onImage.isValid() ? onImage.getWidth() : 0, onImage.isValid() ? onImage.getHeight() : 0);
}

void ZEBLedComponent::paint (juce::Graphics& g)
{
    const auto lit = isEnabled();
    const auto box = getLocalBounds().toFloat();

    if (kind == Kind::images)
    {
        const auto& image = lit ? onImage : offImage;

        if (image.isValid())
            g.drawImage (image, box);

        return;
    }

    g.setColour (lit ? fillColourOn : fillColourOff);
    g.fillEllipse (box);
    g.setColour (strokeColour);
    g.drawEllipse (box, strokeWidth);
}

// paint reads isEnabled directly, so a repaint is all that a change needs.
void ZEBLedComponent::enablementChanged()
{
    repaint();
}

void ZEBLedComponent::applyScale (bool apply)
{
    applyScaleTo (*this, apply);
}
