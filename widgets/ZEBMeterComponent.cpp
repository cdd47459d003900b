/*
 * Shows a value by drawing part of a fill image over a background. A new raw value or a new range
 * leads to updateFraction, which stores a share from 0 to 1 and repaints; paint then turns that
 * share into whole pixels of the fill image. A mouse press is sent on as an event.
 */
#include "widgets/ZEBMeterComponent.h"

ZEBMeterComponent::ZEBMeterComponent (juce::Rectangle<int> bounds,
                                      const juce::Image& background,
                                      juce::Point<int> backgroundAt,
                                      const juce::Image& fill,
                                      juce::Point<int> fillAt,
                                      Orientation fillOrientation)
    : backgroundImage (background),
      fillImage (fill),
      backgroundPosition (backgroundAt),
      fillOrigin (fillAt),
      orientation (fillOrientation)
{
    setBounds (bounds);
}

void ZEBMeterComponent::setText (const juce::String& newText, const juce::Font& newFont, juce::Colour colour, juce::Rectangle<int> area, int newJustification)
{
    showsText = true;
    text = newText;
    font = newFont;
    textColour = colour;
    textRect = area;
    justification = newJustification;
    repaint();
}

// The raw value is kept so that rangeChanged can place it again within a new range.
void ZEBMeterComponent::setDeviceValue (juce::uint16 raw, juce::uint16, const juce::String&)
{
    rawValue = raw;
    updateFraction();
}

void ZEBMeterComponent::rangeChanged()
{
    updateFraction();
}

void ZEBMeterComponent::updateFraction()
{
    const auto span = rangeMax - rangeMin;
    // In a range of 0 to 127, raw 64 gives about 0.504. Values outside the range stop at 0 or 1,
    // and an empty range gives 0 instead of a division by zero.
    fraction = span != 0.0f ? juce::jlimit (0.0f, 1.0f, (static_cast<float> (rawValue) - rangeMin) / span) : 0.0f;
    repaint();
}

void ZEBMeterComponent::mouseDown (const juce::MouseEvent&)
{
    sendEvent (pressed, false, 0);
}

void ZEBMeterComponent::paint (juce::Graphics& g)
{
    if (backgroundImage.isValid())
        g.drawImageAt (backgroundImage, backgroundPosition.x, backgroundPosition.y);

    if (fillImage.isValid())
    {
        const auto w = fillImage.getWidth();
        const auto h = fillImage.getHeight();
        const auto horizontal = orientation == Orientation::leftToRight || orientation == Orientation::rightToLeft;
        // Rounds down to whole pixels: a fill 100 wide at 0.504 shows 50.
        const auto n = static_cast<int> (static_cast<float> (horizontal ? w : h) * fraction);
        const auto x0 = fillOrigin.x;
        const auto y0 = fillOrigin.y;
        juce::Rectangle<int> source;

        // The cut starts at the edge the fill grows from. With w 100 and n 50, rightToLeft takes
        // columns 50 to 99.
        switch (orientation)
        {
            case Orientation::leftToRight:
                source = { 0, 0, n, h };
                break;
            case Orientation::rightToLeft:
                source = { w - n, 0, n, h };
                break;
            case Orientation::topDown:
                source = { 0, 0, w, n };
                break;
            case Orientation::bottomUp:
                source = { 0, h - n, w, n };
                break;
        }

        // The target is shifted by the same offset as the source and has the same size, so the
        // fill is uncovered in place and neither slides nor stretches.
        if (! source.isEmpty())
            g.drawImage (fillImage, x0 + source.getX(), y0 + source.getY(), source.getWidth(), source.getHeight(), source.getX(), source.getY(), source.getWidth(), source.getHeight());
    }

    if (showsText)
    {
        g.setFont (font);
        g.setColour (textColour);
        // The text may wrap to two lines, and the scale of 1.0 keeps it from being squeezed.
        g.drawFittedText (text, textRect, juce::Justification (justification), 2, 1.0f);
    }
}

void ZEBMeterComponent::applyScale (bool apply)
{
    applyScaleTo (*this, apply);
}
