#include "widgets/GlyphSnapping.h"

#include <algorithm>
#include <cmath>

namespace
{
// Contours of a glyph whose vertical spans overlap: one part of the letter.
struct Part
{
    juce::Path outline;
    float top = 0.0f, bottom = 0.0f;
};

std::vector<juce::Path> contoursOf (const juce::Path& outline)
{
    std::vector<juce::Path> contours;
    for (juce::Path::Iterator i (outline); i.next();)
    {
        if (i.elementType == juce::Path::Iterator::startNewSubPath || contours.empty())
            contours.emplace_back();
        auto& contour = contours.back();
        switch (i.elementType)
        {
            case juce::Path::Iterator::startNewSubPath:
                contour.startNewSubPath (i.x1, i.y1);
                break;
            case juce::Path::Iterator::lineTo:
                contour.lineTo (i.x1, i.y1);
                break;
            case juce::Path::Iterator::quadraticTo:
                contour.quadraticTo (i.x1, i.y1, i.x2, i.y2);
                break;
            case juce::Path::Iterator::cubicTo:
                contour.cubicTo (i.x1, i.y1, i.x2, i.y2, i.x3, i.y3);
                break;
            case juce::Path::Iterator::closePath:
                contour.closeSubPath();
                break;
        }
    }
    return contours;
}

// Parts from top to bottom. A contour without area (some faces carry a
// stray point) draws nothing and is no part.
std::vector<Part> partsOf (const juce::Path& outline)
{
    auto contours = contoursOf (outline);
    contours.erase (std::remove_if (contours.begin(), contours.end(), [] (const juce::Path& c)
                                    { return c.getBounds().isEmpty(); }),
                    contours.end());
    std::sort (contours.begin(), contours.end(), [] (const juce::Path& a, const juce::Path& b)
               { return a.getBounds().getY() < b.getBounds().getY(); });

    std::vector<Part> parts;
    for (auto& contour : contours)
    {
        const auto bounds = contour.getBounds();
        if (! parts.empty() && bounds.getY() <= parts.back().bottom)
        {
            parts.back().outline.addPath (contour);
            parts.back().bottom = std::max (parts.back().bottom, bounds.getBottom());
        }
        else
        {
            parts.push_back ({ contour, bounds.getY(), bounds.getBottom() });
        }
    }
    return parts;
}

// The part that rests on the baseline (or crosses it) stays put: text keeps its line.
size_t anchorOf (const std::vector<Part>& parts)
{
    const auto distanceToBaseline = [] (const Part& part)
    { return part.top <= 0.0f && part.bottom >= 0.0f ? 0.0f : std::min (std::abs (part.top), std::abs (part.bottom)); };
    size_t anchor = 0;
    for (size_t i = 1; i < parts.size(); ++i)
    {
        const auto distance = distanceToBaseline (parts[i]), best = distanceToBaseline (parts[anchor]);
        if (distance < best || (distance == best && parts[i].bottom - parts[i].top > parts[anchor].bottom - parts[anchor].top))
            anchor = i;
    }
    return anchor;
}

float toPixelEdge (float y)
{
    return std::floor (y + 0.5f);
}

void moveBy (Part& part, float distance)
{
    part.outline.applyTransform (juce::AffineTransform::translation (0.0f, distance));
    part.top += distance;
    part.bottom += distance;
}

// A part may be lifted into the pixel row beyond the line's top row (or
// bottom row), where a text box has room around its line, but no further:
// there it would crowd the next line or be cut off by the box.
bool staysNearLine (float edgeAfterMove, float lineEdge, bool upwards)
{
    return upwards ? edgeAfterMove >= std::floor (lineEdge) - 1.0f : edgeAfterMove <= std::ceil (lineEdge) + 1.0f;
}
} // namespace

namespace GlyphSnapping
{
juce::Path snapStackedParts (const juce::Path& outline, juce::Range<float> line)
{
    auto parts = partsOf (outline);
    if (parts.size() < 2)
        return outline;

    const auto anchor = anchorOf (parts);

    // Upwards: each part, moved whole, ends on a pixel edge, one clear row
    // above the part below it where that stays near the line, else on the
    // edge nearest where it was drawn, outside its neighbour's top row.
    for (auto i = anchor; i-- > 0;)
    {
        auto& part = parts[i];
        const auto neighbourTopRow = std::floor (parts[i + 1].top);
        const auto nearest = std::min (toPixelEdge (part.bottom), neighbourTopRow);
        const auto clear = std::min (nearest, neighbourTopRow - 1.0f);
        const auto distance = clear - part.bottom;
        moveBy (part, staysNearLine (part.top + distance, line.getStart(), true) ? distance : nearest - part.bottom);
    }

    // Downwards likewise.
    for (auto i = anchor + 1; i < parts.size(); ++i)
    {
        auto& part = parts[i];
        const auto neighbourBottomRow = std::ceil (parts[i - 1].bottom);
        const auto nearest = std::max (toPixelEdge (part.top), neighbourBottomRow);
        const auto clear = std::max (nearest, neighbourBottomRow + 1.0f);
        const auto distance = clear - part.top;
        moveBy (part, staysNearLine (part.bottom + distance, line.getEnd(), false) ? distance : nearest - part.top);
    }

    juce::Path snapped;
    for (auto& part : parts)
        snapped.addPath (part.outline);
    return snapped;
}

juce::EdgeTable* createEdgeTable (const juce::Path& outline, const juce::AffineTransform& transform, float fontHeight, float ascent)
{
    const bool glyphCacheScale = transform.mat01 == 0.0f && transform.mat10 == 0.0f && transform.mat02 == 0.0f
                                 && transform.mat12 == 0.0f && transform.mat11 == fontHeight;
    if (! glyphCacheScale)
        return new juce::EdgeTable (outline.getBoundsTransformed (transform).getSmallestIntegerContainer().expanded (1, 0), outline, transform);

    auto inPixels = outline;
    inPixels.applyTransform (transform);
    const auto snapped = snapStackedParts (inPixels, { -ascent * fontHeight, (1.0f - ascent) * fontHeight });
    return new juce::EdgeTable (snapped.getBounds().getSmallestIntegerContainer().expanded (1, 0), snapped, {});
}
} // namespace GlyphSnapping
