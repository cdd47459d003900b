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

// Parts from top to bottom.
std::vector<Part> partsOf (const juce::Path& outline)
{
    auto contours = contoursOf (outline);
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

void moveTo (Part& part, float newTop, float newBottom)
{
    const auto height = part.bottom - part.top;
    const auto scale = height > 0.0f ? (newBottom - newTop) / height : 1.0f;
    part.outline.applyTransform (juce::AffineTransform::translation (0.0f, -part.top).scaled (1.0f, scale).translated (0.0f, newTop));
}
} // namespace

namespace GlyphSnapping
{
juce::Path snapStackedParts (const juce::Path& outline)
{
    auto parts = partsOf (outline);
    if (parts.size() < 2)
        return outline;

    const auto anchor = anchorOf (parts);

    // Upwards: each part ends at least one clear row above the one below it.
    auto lowestBottom = std::floor (parts[anchor].top) - 1.0f;
    for (auto i = anchor; i-- > 0;)
    {
        const auto bottom = std::min (toPixelEdge (parts[i].bottom), lowestBottom);
        const auto top = std::min (toPixelEdge (parts[i].top), bottom - 1.0f);
        moveTo (parts[i], top, bottom);
        lowestBottom = top - 1.0f;
    }

    // Downwards likewise.
    auto highestTop = std::ceil (parts[anchor].bottom) + 1.0f;
    for (auto i = anchor + 1; i < parts.size(); ++i)
    {
        const auto top = std::max (toPixelEdge (parts[i].top), highestTop);
        const auto bottom = std::max (toPixelEdge (parts[i].bottom), top + 1.0f);
        moveTo (parts[i], top, bottom);
        highestTop = bottom + 1.0f;
    }

    juce::Path snapped;
    for (auto& part : parts)
        snapped.addPath (part.outline);
    return snapped;
}

juce::EdgeTable* createEdgeTable (const juce::Path& outline, const juce::AffineTransform& transform, float fontHeight)
{
    const bool glyphCacheScale = transform.mat01 == 0.0f && transform.mat10 == 0.0f && transform.mat02 == 0.0f
                                 && transform.mat12 == 0.0f && transform.mat11 == fontHeight;
    if (! glyphCacheScale)
        return new juce::EdgeTable (outline.getBoundsTransformed (transform).getSmallestIntegerContainer().expanded (1, 0), outline, transform);

    auto inPixels = outline;
    inPixels.applyTransform (transform);
    const auto snapped = snapStackedParts (inPixels);
    return new juce::EdgeTable (snapped.getBounds().getSmallestIntegerContainer().expanded (1, 0), snapped, {});
}
} // namespace GlyphSnapping
