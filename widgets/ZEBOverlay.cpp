/*
 * Fills a component either with a skin image and one line of text or with a flat colour. The
 * constructors settle which: a valid image makes paint() draw image and text, and one that isn't
 * valid makes it fill with panelColour. After that, setOverlayText() changes only the text and
 * asks for a repaint.
 */
#include "widgets/ZEBOverlay.h"

#include "widgets/FontHeight.h"

ZEBOverlay::ZEBOverlay (juce::Colour colour, int height, int width)
    : panelColour (colour)
{
    setSize (width, height);
}

ZEBOverlay::ZEBOverlay (const SkinManager* skinManager,
                        const juce::String& componentName,
                        const juce::Image& overlayImage,
                        int x,
                        int y,
                        const juce::String& fontName,
                        juce::Colour colour,
                        float fontSize,
                        juce::Rectangle<int> textArea,
                        int textJustification)
    : ZEBOverlay (makeOverlaySkinProperties (skinManager, componentName, overlayImage, { x, y }, fontName, colour, fontSize, textArea, textJustification))
{
}

ZEBOverlay::ZEBOverlay (const OverlaySkinProperties& p)
    : image (p.hasImage ? p.image : juce::Image()),
      font (p.font),
      textColour (p.textColour),
      panelColour (p.panelColour),
      textRect (p.textRect),
      justification (p.justification)
{
    // A record without an image sets only a size; name, font height and position are left alone,
    // and paint() takes the colour branch.
    if (! p.hasImage)
    {
        setSize (p.width, p.height);
        return;
    }

    setName (p.name);
    font.setHeight (clampFontHeight (p.fontSize));
    // An image that isn't valid gives a zero size, so the component covers nothing.
    setBounds (p.position.x, p.position.y, image.isValid() ? image.getWidth() : 0, image.isValid() ? image.getHeight() : 0);
}

void ZEBOverlay::setOverlayText (const juce::String& newText)
{
    text = newText;
    repaint();
}

void ZEBOverlay::paint (juce::Graphics& g)
{
    if (! image.isValid())
    {
        g.fillAll (panelColour);
        return;
    }

    g.setOpacity (1.0f);
    g.drawImageAt (image, 0, 0);
    g.setFont (font);
    g.setColour (textColour);
    g.drawText (text, textRect, juce::Justification (justification), false);
}
