#include "widgets/ZEBOverlay.h"

#include "widgets/FontHeight.h"
#include "widgets/skin/SkinManager.h"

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
    : image (overlayImage),
      textColour (colour),
      textRect (textArea),
      justification (textJustification)
{
    setName (componentName);

    if (fontName.isNotEmpty() && skinManager != nullptr)
        if (auto typeface = skinManager->getTypeface (fontName))
            font = juce::Font (typeface);

    font.setHeight (clampFontHeight (fontSize));
    setBounds (x, y, image.isValid() ? image.getWidth() : 0, image.isValid() ? image.getHeight() : 0);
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
