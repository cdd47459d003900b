#pragma once

#include <juce_graphics/juce_graphics.h>

/** Keeps the parts of a small glyph apart on screen.

    At the skin's text sizes the gap under the dot of an "i" (or an "!", a "j",
    the dots of an "ä") is about a pixel; drawn unhinted, anti-aliasing fills it
    and the letter reads as one stroke. The renderer puts every glyph's
    baseline on a pixel edge, so moving the glyph's stacked parts to pixel
    edges at the height it is drawn keeps them apart, as the font's own
    hinting would. */
namespace GlyphSnapping
{
/** A glyph outline in pixels (baseline at y = 0, y down) with each part that
    stands above or below another moved whole (an accent keeps its height and
    slant; squashed into one row an acute reads as a dot): the part resting on
    the baseline stays where it is, every other part's inner edge goes to the
    pixel edge nearest it and on, to leave one clear pixel row from its inner
    neighbour, unless that would lift it more than a row past the line's top
    row (or below its bottom row; the line runs from the ascent to the descent,
    in pixels). An outline of one part comes back as it was. */
juce::Path snapStackedParts (const juce::Path& outline, juce::Range<float> line);

/** The edge table of a glyph outline (in font units: height 1, the given
    ascent above the baseline) drawn at a font height with the given
    transform; the stacked parts are snapped when the transform is the plain
    scale the renderer's glyph cache uses, whose baseline falls on a pixel edge. */
juce::EdgeTable* createEdgeTable (const juce::Path& outline, const juce::AffineTransform& transform, float fontHeight, float ascent);
} // namespace GlyphSnapping
