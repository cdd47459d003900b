#pragma once

#include <juce_graphics/juce_graphics.h>

/** Text contrast measured from pixels, as the skin's legibility rule counts it
    (WCAG 2: relative luminance, ratio from 1 to 21). */
namespace TextContrast
{
/** The contrast of the text in an area of a picture: the area's most common
    colour is its background, and the pixel furthest from it the text where a
    stroke covers a pixel fully. */
double ofTextIn (const juce::Image& image, juce::Rectangle<int> area);
} // namespace TextContrast
