#pragma once

#include "widgets/skin/WidgetSkinProperties.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A passive panel drawn over other widgets: either a skin image with one
    line of text on it, or a plain colour. Message thread only. */
class ZEBOverlay : public juce::Component
{
public:
    /** A colour panel of width by height at the current position. */
    ZEBOverlay (juce::Colour panelColour, int height, int width);

    /** An image overlay or a colour panel, as the record says. An image
        overlay sits at its position, sized to the image, with a text line in
        the record's rectangle. */
    explicit ZEBOverlay (const OverlaySkinProperties& properties);

    /** An image overlay whose font is the skin's typeface of that name. */
    ZEBOverlay (const SkinManager* skinManager,
                const juce::String& componentName,
                const juce::Image& image,
                int x,
                int y,
                const juce::String& fontName,
                juce::Colour textColour,
                float fontSize,
                juce::Rectangle<int> textRect,
                int justification);

    void setOverlayText (const juce::String& text);
    const juce::String& getOverlayText() const noexcept { return text; }
    const juce::Font& getFont() const noexcept { return font; }

    void paint (juce::Graphics& g) override;

private:
    juce::Image image;
    juce::Font font;
    juce::Colour textColour;
    juce::Colour panelColour;
    juce::Rectangle<int> textRect;
    int justification = 0;
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEBOverlay)
};
