#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class SkinManager;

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

/** A picture with words drawn into it (a plot's axis labels), and the areas
    of it that hold them. */
struct WordsInImage
{
    juce::String name;
    juce::Image image;
    std::vector<juce::Rectangle<int>> areas;
};

/** The skin's pictures that carry words. */
std::vector<WordsInImage> wordsInSkin (const SkinManager& skin);

/** One text as the finished picture shows it: a glyph a component drew, or
    one area of words in a picture it drew. Its colour and background are the
    picture's own pixels, with whatever was painted over the text (a dimming
    overlay, a component's fading) and under it applied. */
struct ShownText
{
    /** Where its ink lies, in the painted component's pixels. */
    juce::Rectangle<int> area;
    juce::Colour colour, background;
    double contrast = 1.0;
    /** The picture the words are in; empty for a glyph. */
    juce::String picture;
};

/** Paints the component with all it holds, as the screen would show it, and
    measures every text in it that shows: each glyph drawn, and the words in
    any of the given pictures it draws. A glyph's contrast is its middle one
    over its ink pixels: each pixel's colour with the glyph filled solid
    against the same pixel with no text drawn. */
std::vector<ShownText> textsShownBy (juce::Component& component, const std::vector<WordsInImage>& pictures = {});
} // namespace TextContrast
