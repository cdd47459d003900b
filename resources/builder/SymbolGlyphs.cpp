/*
 * Draws three symbols as filled outlines scaled by a face's capital height. createSymbol derives
 * the stroke width from that height and picks a path function, which lays out centre lines;
 * stroked then turns those into the outline a glyph needs. As a stroke spreads half its width to
 * each side, the path functions inset lines by half a stroke where the ink must end on the
 * baseline.
 */
#include "resources/builder/SymbolGlyphs.h"

namespace
{
juce::Path stroked (const juce::Path& centreLine, float thickness)
{
    juce::Path outline;
    juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (outline, centreLine);
    return outline;
}

// An arrow pointing right into a box that is open on its left side.
juce::Path sendArrowPath (float cap, float stroke)
{
    const float left = 0.08f * cap;
    juce::Path lines;
    const float boxLeft = left + 0.45f * cap;
    const float boxRight = left + 1.05f * cap;
    // With a capital height of 1 and a stroke of 0.12, the lines run at -0.94 and -0.06, so the
    // ink spans -1 to 0, as a capital does.
    const float top = -cap + 0.5f * stroke, bottom = -0.5f * stroke;
    lines.startNewSubPath (boxLeft, top);
    lines.lineTo (boxRight, top);
    lines.lineTo (boxRight, bottom);
    lines.lineTo (boxLeft, bottom);

    const float mid = -0.5f * cap;
    const float tip = left + 0.78f * cap;
    lines.startNewSubPath (left, mid);
    lines.lineTo (tip, mid);
    lines.startNewSubPath (tip - 0.28f * cap, mid - 0.28f * cap);
    lines.lineTo (tip, mid);
    lines.lineTo (tip - 0.28f * cap, mid + 0.28f * cap);
    return stroked (lines, stroke);
}

// A square wave of two steps inside a rounded box.
juce::Path lumaspanMarkPath (float cap, float stroke)
{
    const float left = 0.08f * cap;
    const float size = 1.1f * cap;
    juce::Path box;
    // The inset keeps the ink inside a square of 1.1 capital heights resting on the baseline.
    box.addRoundedRectangle (left + 0.5f * stroke, -size + 0.5f * stroke, size - stroke, size - stroke, 0.22f * cap);

    juce::Path wave;
    const float x0 = left + 0.2f * size, x1 = left + 0.4f * size, x2 = left + 0.6f * size, x3 = left + 0.8f * size;
    const float high = -0.72f * size, low = -0.28f * size;
    wave.startNewSubPath (x0, low);
    wave.lineTo (x0 + 0.001f, high);
    wave.lineTo (x1, high);
    wave.lineTo (x1, low);
    wave.lineTo (x2, low);
    wave.lineTo (x2, high);
    wave.lineTo (x3, high);
    wave.lineTo (x3, low);

    auto outline = stroked (box, stroke);
    outline.addPath (stroked (wave, stroke));
    return outline;
}

juce::Path downArrowPath (float cap, float stroke)
{
    const float centre = 0.08f * cap + 0.4f * cap;
    juce::Path lines;
    lines.startNewSubPath (centre, -cap);
    lines.lineTo (centre, -0.5f * stroke);
    lines.startNewSubPath (centre - 0.35f * cap, -0.4f * cap);
    lines.lineTo (centre, -0.5f * stroke);
    lines.lineTo (centre + 0.35f * cap, -0.4f * cap);
    return stroked (lines, stroke);
}
} // namespace

namespace SymbolGlyphs
{
juce::Path createSymbol (juce::juce_wchar symbol, float capHeight, float& advance)
{
    const float stroke = 0.12f * capHeight;
    switch (symbol)
    {
        case sendArrow:
            // For a capital height of 1 the ink ends at 0.08 + 1.05 + 0.06 = 1.19, which leaves
            // 0.21 before the next character.
            advance = 1.4f * capHeight;
            return sendArrowPath (capHeight, stroke);
        case lumaspanMark:
            advance = 1.45f * capHeight;
            return lumaspanMarkPath (capHeight, stroke);
        case downArrow:
            advance = 1.05f * capHeight;
            return downArrowPath (capHeight, stroke);
        default:
            // An unknown symbol gives an empty outline that takes no width.
            advance = 0.0f;
            return {};
    }
}
} // namespace SymbolGlyphs
