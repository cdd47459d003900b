#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** Text contrast measured from pixels, as the skin's legibility rule counts it
    (WCAG 2: relative luminance, ratio from 1 to 21). */
namespace TextContrast
{
/** The ratio of two colours' relative luminances, from 1 to 21. */
double ratio (juce::Colour a, juce::Colour b);

/** The contrast of the text in an area of a picture: the area's most common
    colour is its background, and the pixel furthest from it the text where a
    stroke covers a pixel fully. */
double ofTextIn (const juce::Image& image, juce::Rectangle<int> area);

/** One glyph a component drew: where its ink lies (in the painted
    component's pixels), the colour it was filled with as the screen shows it
    (its alpha and any fading of the components under way applied), and the
    most common colour of that place when the same paint leaves the text out:
    what the glyph is drawn on. */
struct Glyph
{
    juce::Rectangle<int> area;
    juce::Colour colour, background;
    /** False when nothing of it shows: something painted later covers it. */
    bool seen = true;

    double contrast() const { return ratio (colour, background); }
};

/** Paints the component with all it holds, twice: once to note each glyph as
    it is drawn, once without the text. */
std::vector<Glyph> glyphsDrawnBy (juce::Component& component);
} // namespace TextContrast
